# Installs the build (BUILD_DIR) into a scratch PREFIX, whole and then quib's own pages
# and completions (component quib-docs, which a plain install leaves out), and checks
# that every output of quib-gen stands where its reader looks for it: the completions
# where bash-completion, zsh and fish load them, and one compressed, reproducible page
# per page written (GEN_OUT/man), which man finds by section and renders.
file(REMOVE_RECURSE ${PREFIX})
foreach(component IN ITEMS "" quib-docs)
  set(args "")
  if(component)
    set(args --component ${component})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} ${args}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${args} failed with status ${status}")
  endif()
endforeach()

foreach(file IN ITEMS bin/quib-gen share/bash-completion/completions/quib share/zsh/site-functions/_quib
                      share/fish/vendor_completions.d/quib.fish)
  if(NOT EXISTS ${PREFIX}/${file})
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()

file(GLOB written RELATIVE ${GEN_OUT}/man ${GEN_OUT}/man/*.1)
list(LENGTH written count)
if(count EQUAL 0)
  message(FATAL_ERROR "the build wrote no manual pages into ${GEN_OUT}/man")
endif()
file(GLOB installed RELATIVE ${PREFIX}/share/man/man1 ${PREFIX}/share/man/man1/*)
foreach(page IN LISTS written)
  set(gz ${PREFIX}/share/man/man1/${page}.gz)
  if(NOT EXISTS ${gz})
    message(SEND_ERROR "not installed: share/man/man1/${page}.gz")
    continue()
  endif()
  list(REMOVE_ITEM installed ${page}.gz)
  # gzip header bytes 4..7 hold a time stamp; a reproducible page carries none.
  file(READ ${gz} header LIMIT 8 HEX)
  string(SUBSTRING "${header}" 8 8 stamp)
  if(NOT stamp STREQUAL "00000000")
    message(SEND_ERROR "${page}.gz carries a time stamp (${stamp}): not reproducible")
  endif()
endforeach()
if(installed)
  message(SEND_ERROR "installed beside the pages written: ${installed}")
endif()

# Found by name through the manual path, and read straight from the compressed file.
set(ENV{MANWIDTH} 80)
set(ENV{LANG} C.UTF-8)
unset(ENV{MAN_KEEP_FORMATTING})
unset(ENV{MANPATH})
execute_process(COMMAND man -M ${PREFIX}/share/man quib-live-start RESULT_VARIABLE status OUTPUT_VARIABLE by_name
                ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT by_name MATCHES "quib live start" OR NOT by_name MATCHES "SYNOPSIS")
  message(SEND_ERROR "man -M ${PREFIX}/share/man quib-live-start (status ${status}):\n${by_name}${err}")
endif()
execute_process(COMMAND man -l ${PREFIX}/share/man/man1/quib.1.gz RESULT_VARIABLE status OUTPUT_VARIABLE by_file
                ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT by_file MATCHES "quib-live\\(1\\)" OR NOT by_file MATCHES "--version")
  message(SEND_ERROR "man -l quib.1.gz (status ${status}):\n${by_file}${err}")
endif()
