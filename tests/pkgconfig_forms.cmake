# The pkg-config file as each prefix gets it: the library (component dev) of the build
# BUILD_DIR is installed under WORK_DIR, staged with DESTDIR as a package build stages
# it, and the installed quib-grammar.pc is read by pkg-config (PKG_CONFIG) alone.
# Under /usr and /usr/local the prefix is written as it is, so that pkg-config drops the
# system's folders from the flags; under any other it is found from the file's place,
# and the tree still works once moved.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR LIBDIR PKG_CONFIG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pkgconfig_forms.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

# Installs component dev with --prefix PREFIX under DESTDIR STAGE (empty: none).
function(install_dev prefix stage)
  set(env "")
  if(stage)
    set(env ${CMAKE_COMMAND} -E env DESTDIR=${stage})
  endif()
  execute_process(COMMAND ${env} ${CMAKE_COMMAND} --install ${BUILD_DIR} --component dev --prefix ${prefix}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# pkg-config's answer for the .pc under PREFIX_DIR (as found on disk) in OUT.
function(flags_of prefix_dir option out)
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix_dir}/${LIBDIR}/pkgconfig)
  unset(ENV{PKG_CONFIG_PATH})
  unset(ENV{PKG_CONFIG_SYSROOT_DIR})
  execute_process(COMMAND ${PKG_CONFIG} ${option} quib-grammar OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

file(RELATIVE_PATH up /prefix/${LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" up "${up}")
# name | --prefix | the .pc's prefix line | pkg-config --cflags | pkg-config --libs
set(cases
  "usr|/usr|prefix=/usr||-lquib_cli -lquib_cmdline"
  "usr_slash|/usr/|prefix=/usr||-lquib_cli -lquib_cmdline"
  "usr_local|/usr/local|prefix=/usr/local|-I/usr/local/include|-L/usr/local/${LIBDIR} -lquib_cli -lquib_cmdline"
  "opt|/opt/quib|prefix=\${pcfiledir}/${up}|-I${WORK_DIR}/opt/opt/quib/${LIBDIR}/pkgconfig/${up}/include|-L${WORK_DIR}/opt/opt/quib/${LIBDIR}/pkgconfig/${up}/${LIBDIR} -lquib_cli -lquib_cmdline"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 prefix)
  list(GET fields 2 want_line)
  list(GET fields 3 want_cflags)
  list(GET fields 4 want_libs)
  set(stage ${WORK_DIR}/${name})
  install_dev(${prefix} ${stage})
  string(REGEX REPLACE "/+$" "" prefix_dir "${stage}${prefix}")
  file(STRINGS ${prefix_dir}/${LIBDIR}/pkgconfig/quib-grammar.pc line REGEX "^prefix=")
  flags_of(${prefix_dir} --cflags cflags)
  flags_of(${prefix_dir} --libs libs)
  if(NOT line STREQUAL want_line OR NOT cflags STREQUAL want_cflags OR NOT libs STREQUAL want_libs)
    message(SEND_ERROR "--prefix ${prefix}: '${line}', --cflags '${cflags}', --libs '${libs}'; expected "
                       "'${want_line}', '${want_cflags}', '${want_libs}'")
  endif()
endforeach()

# A tree installed under a prefix of its own, then moved: its flags follow it.
set(first ${WORK_DIR}/first)
set(moved ${WORK_DIR}/moved/elsewhere)
install_dev(${first} "")
file(MAKE_DIRECTORY ${WORK_DIR}/moved)
file(RENAME ${first} ${moved})
flags_of(${moved} --cflags cflags)
flags_of(${moved} --libs libs)
string(REGEX REPLACE "^-I" "" include_dir "${cflags}")
string(REGEX MATCH "^-L[^ ]+" lib_flag "${libs}")
string(REGEX REPLACE "^-L" "" lib_dir "${lib_flag}")
if(NOT include_dir MATCHES "^${moved}/" OR NOT EXISTS ${include_dir}/quib/cli/grammar.h
   OR NOT lib_dir MATCHES "^${moved}/" OR NOT EXISTS ${lib_dir}/libquib_cli.a)
  message(SEND_ERROR "the tree moved to ${moved} gives --cflags '${cflags}', --libs '${libs}'")
endif()
