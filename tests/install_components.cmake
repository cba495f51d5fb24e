# Installs the build (BUILD_DIR) once per install component, each into a scratch prefix
# under WORK_DIR, and once whole, and checks who gets what: each Debian package is made
# from its components, so a file in the wrong one lands in the wrong package.
#   dev        the library alone: libraries, headers, CMake and pkg-config files, its
#              copyright and changelog; exactly the files docs/library.md lists
#   quib-gen   quib-gen and its outputs
#   inspector  quib-parse and its outputs
#   quib-docs  quib's pages and completions, and nothing the others hold; installed only
#              when asked for by name, never by a plain install
# Which pages belong to which program is asked of quib-gen (GEN) itself, not of a
# pattern on their names: quib-parse.1 and quib-gen-man.1 are no pages of quib's.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR GEN LIBDIR ZSH_DIR LIBRARY_DOC BUILD_TYPE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_components.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

set(components dev quib-gen inspector quib-docs)
foreach(component IN LISTS components ITEMS all)
  set(args --prefix ${WORK_DIR}/${component})
  if(NOT component STREQUAL "all")
    list(APPEND args --component ${component})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} ${args} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE files_${component} LIST_DIRECTORIES false RELATIVE ${WORK_DIR}/${component}
       ${WORK_DIR}/${component}/*)
  list(SORT files_${component})
endforeach()

# Every installed file is in exactly one component; a file in none would be installed
# by a plain `cmake --install` and packaged by nobody. A plain install is every component
# but quib-docs, whose files would shadow those of the quib tool's own package.
set(union "")
foreach(component IN LISTS components)
  foreach(file IN LISTS files_${component})
    if(file IN_LIST union)
      message(SEND_ERROR "${file} is installed by two components")
    endif()
  endforeach()
  if(NOT component STREQUAL "quib-docs")
    list(APPEND union ${files_${component}})
  endif()
endforeach()
list(SORT union)
foreach(file IN LISTS files_all)
  if(NOT file IN_LIST union)
    message(SEND_ERROR "${file} is installed by a plain install but by no component other than quib-docs")
  endif()
endforeach()
foreach(file IN LISTS union)
  if(NOT file IN_LIST files_all)
    message(SEND_ERROR "${file} is installed by a component but not by a plain install")
  endif()
endforeach()

# The pages each program's own tree gives, as the build installs them.
foreach(program IN ITEMS quib quib-parse quib-gen)
  set(dir ${WORK_DIR}/pages/${program})
  execute_process(COMMAND ${GEN} man --program ${program} ${dir} --date 2026-01-01 OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB written RELATIVE ${dir} ${dir}/*.1)
  list(TRANSFORM written PREPEND share/man/man1/)
  list(TRANSFORM written APPEND .gz)
  list(SORT written)
  set(completions share/bash-completion/completions/${program} ${ZSH_DIR}/_${program}
                  share/fish/vendor_completions.d/${program}.fish
                  share/nushell/vendor/autoload/${program}.nu share/elvish/lib/${program}.elv)
  set(outputs_${program} ${written} ${completions})
endforeach()
list(LENGTH outputs_quib count)
if(count LESS 30)
  message(SEND_ERROR "quib-gen wrote only ${count} pages and completions for quib")
endif()

# One component's files that match REGEX, as a sorted list in OUT.
function(matching component regex out)
  set(result "")
  foreach(file IN LISTS files_${component})
    if(file MATCHES "${regex}")
      list(APPEND result ${file})
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(docs_or_completions "^share/(man/|bash-completion/|zsh/|fish/|nushell/|elvish/)")
set(component_quib quib-docs)
set(component_quib-parse inspector)
set(component_quib-gen quib-gen)
foreach(component IN LISTS components)
  matching(${component} "${docs_or_completions}" got)
  set(expected "")
  foreach(program IN ITEMS quib quib-parse quib-gen)
    if(component_${program} STREQUAL component)
      list(APPEND expected ${outputs_${program}})
    endif()
  endforeach()
  list(SORT expected)
  if(NOT got STREQUAL expected)
    string(REPLACE ";" "\n  " got_lines "${got}")
    string(REPLACE ";" "\n  " expected_lines "${expected}")
    message(SEND_ERROR "pages and completions of ${component}:\n  ${got_lines}\nexpected:\n  ${expected_lines}")
  endif()
endforeach()

# What the packages must never claim, by name, whatever quib-gen says: quib's own page,
# its commands' pages, its completions.
set(quib_owned "^share/(man/man1/quib\\.1|man/man1/quib-live-|bash-completion/completions/quib$|zsh/.*/_quib$|fish/.*/quib\\.fish$|nushell/.*/quib\\.nu$|elvish/lib/quib\\.elv$)")
foreach(component IN ITEMS all dev quib-gen inspector)
  matching(${component} "${quib_owned}" claimed)
  if(claimed)
    message(SEND_ERROR "${component} claims quib's own files: ${claimed}")
  endif()
endforeach()
matching(quib-docs "${quib_owned}" owned)
list(LENGTH owned count)
if(count LESS 5)
  message(SEND_ERROR "quib-docs lacks quib's page, live pages or completions: ${owned}")
endif()
# quib-docs is for the tool's packaging: its pages and completions and nothing else.
matching(quib-docs "${docs_or_completions}" docs)
if(NOT docs STREQUAL files_quib-docs)
  message(SEND_ERROR "quib-docs installs more than pages and completions: ${files_quib-docs}")
endif()

# The programs, and what one builds against, each in its own component only.
set(owner_bin/quib-gen quib-gen)
set(owner_bin/quib-parse inspector)
set(owner_${LIBDIR}/libquib_cli.a dev)
set(owner_${LIBDIR}/libquib_cmdline.a dev)
set(owner_${LIBDIR}/pkgconfig/quib-grammar.pc dev)
set(owner_${LIBDIR}/cmake/quibGrammar/quibGrammarConfig.cmake dev)
set(owner_share/doc/libquib-grammar-dev/copyright dev)
set(owner_share/doc/libquib-grammar-dev/changelog.gz dev)
set(owner_share/doc/quib-parse/copyright inspector)
set(owner_share/doc/quib-parse/changelog.gz inspector)
set(owner_share/doc/quib-parse/README.md inspector)
set(owner_share/lintian/overrides/quib-parse inspector)
foreach(file IN ITEMS bin/quib-gen bin/quib-parse ${LIBDIR}/libquib_cli.a ${LIBDIR}/libquib_cmdline.a
                      ${LIBDIR}/pkgconfig/quib-grammar.pc ${LIBDIR}/cmake/quibGrammar/quibGrammarConfig.cmake
                      share/doc/libquib-grammar-dev/copyright
                      share/doc/libquib-grammar-dev/changelog.gz share/doc/quib-parse/copyright
                      share/doc/quib-parse/changelog.gz share/doc/quib-parse/README.md
                      share/lintian/overrides/quib-parse)
  if(NOT file IN_LIST files_${owner_${file}})
    message(SEND_ERROR "${file} is not installed by ${owner_${file}}")
  endif()
endforeach()
foreach(tree IN ITEMS cli cmdline)
  matching(dev "^include/quib/${tree}/[^/]+\\.h$" headers)
  if(NOT headers)
    message(SEND_ERROR "dev installs no header under include/quib/${tree}")
  endif()
endforeach()
# Nothing in a generic top-level folder: every installed header is the project's own.
matching(all "^include/" installed_headers)
list(FILTER installed_headers EXCLUDE REGEX "^include/quib/")
if(installed_headers)
  message(SEND_ERROR "headers installed outside include/quib: ${installed_headers}")
endif()
foreach(component IN ITEMS quib-gen inspector quib-docs)
  matching(${component} "^(include/|${LIBDIR}/)" dev_files)
  if(dev_files)
    message(SEND_ERROR "${component} installs what only dev should: ${dev_files}")
  endif()
endforeach()

# The library-only install (component dev) is the files docs/library.md lists, no more
# and no fewer: its table of headers, the library's face (a header added or dropped
# changes what consumers may include), and its table of the other files, whose `lib/`
# is the build's CMAKE_INSTALL_LIBDIR and whose targets' `-release` file (the library
# preset's) is the build type's.
file(STRINGS ${LIBRARY_DOC} doc_rows REGEX "^\\| `(quib/[^`]+\\.h|lib/[^`]+|share/[^`]+)` \\|")
set(listed "")
foreach(row IN LISTS doc_rows)
  string(REGEX REPLACE "^\\| `([^`]+)` \\|.*" "\\1" file "${row}")
  if(file MATCHES "^quib/")
    set(file include/${file})
  endif()
  string(REGEX REPLACE "^lib/" "${LIBDIR}/" file "${file}")
  string(TOLOWER "${BUILD_TYPE}" build_type)
  string(REGEX REPLACE "Targets-release\\.cmake$" "Targets-${build_type}.cmake" file "${file}")
  list(APPEND listed ${file})
endforeach()
list(SORT listed)
if(NOT listed STREQUAL files_dev)
  set(unlisted ${files_dev})
  set(absent ${listed})
  if(listed AND files_dev)
    list(REMOVE_ITEM unlisted ${listed})
    list(REMOVE_ITEM absent ${files_dev})
  endif()
  string(REPLACE ";" "\n  " unlisted "${unlisted}")
  string(REPLACE ";" "\n  " absent "${absent}")
  message(SEND_ERROR "The library-only install (component dev) and ${LIBRARY_DOC} differ.\n"
                     "Installed but not listed:\n  ${unlisted}\nListed but not installed:\n  ${absent}")
endif()
