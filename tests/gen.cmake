# The generators other than the completions: manual pages and the Markdown reference;
# then quib-gen itself, the committed outputs kept current, and the installed tree. (The
# snapshot and the release gate are release.cmake's.)
quib_add_test(gen_test
  SOURCES gen_man_test.cpp gen_markdown_test.cpp
  LIBS quib::pages quib::cli quib_test_process)

# The committed reference, snapshot and tool schemas must be what quib-gen writes now; on a
# difference the test prints it (for the snapshot, the compatibility check's list too).
foreach(kind IN ITEMS markdown snapshot schema)
  if(kind STREQUAL "markdown")
    set(committed ${PROJECT_SOURCE_DIR}/docs/commands.md)
  elseif(kind STREQUAL "schema")
    set(committed ${PROJECT_SOURCE_DIR}/docs/tools.json)
  else()
    set(committed ${PROJECT_SOURCE_DIR}/docs/grammar.json)
  endif()
  add_test(NAME gen_docs_current_${kind}
           COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:quib-gen> -DKIND=${kind} -DCOMMITTED=${committed}
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/gen_docs_work
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/gen_docs_current.cmake)
endforeach()

# The records the reference names are the code's: each member it gives compiled as a
# check of its record's member and type, each record's facts matched to its section's
# words (tests/reference_records.sh). Not again under the sanitizers: it runs nothing
# of theirs.
if(NOT QUIB_SANITIZE)
  add_test(NAME reference_records
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/reference_records.sh ${PROJECT_SOURCE_DIR}/docs/commands.md
                   ${CMAKE_CURRENT_BINARY_DIR}/reference_records_work ${CMAKE_CXX_COMPILER}
                   ${PROJECT_SOURCE_DIR}/include $<TARGET_FILE:quib_cli> $<TARGET_FILE:quib_cmdline>)
endif()

# quib-gen compat's exit statuses: 0 with no breaking difference, 3 with one, 1 for a
# file that cannot be read or is no snapshot, 2 for a bad command line.
add_test(NAME gen_compat_tool
         COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:quib-gen> -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/gen_compat_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/gen_compat_tool.cmake)

# quib-gen's refusals of its own command line: statuses, messages, styles.
add_test(NAME gen_refusals
         COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:quib-gen> -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/gen_refusals_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/gen_refusals.cmake)

# `cmake --install` into a scratch prefix puts every output in its place, and man finds
# and renders the installed pages.
add_test(NAME gen_installed_tree
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DGEN_OUT=${QUIB_GEN_OUT}
                 -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/gen_install_prefix
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/gen_installed_tree.cmake)
set_tests_properties(gen_installed_tree PROPERTIES RUN_SERIAL TRUE)
