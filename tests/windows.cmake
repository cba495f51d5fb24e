# The tests of a Windows build, run under Wine: the engine's and the grammar's unit tests,
# the parse-check suite, the in-process tests of the tools, the generators and the
# release gate, and the programs as a user runs them. The other tests start programs
# with posix_spawn, read them through a pseudo-terminal, run POSIX shells or mandoc, or
# need quib-gen, which a cross build does not build.
include(${CMAKE_CURRENT_LIST_DIR}/cmdline.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cli.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/suite.cmake)
# The inspector's JSON form, the Markdown reference, the release gate and the rendering
# for a stream, in-process: the parts of those modules' test executables that start no
# program and no shell (the script reader's tests compare with bash).
quib_add_test(inspector_test SOURCES json_form_test.cpp LIBS quib_parse_lib nlohmann_json::nlohmann_json)
quib_add_test(gen_test SOURCES gen_markdown_test.cpp LIBS quib::pages quib::cli)
quib_add_test(release_test
  SOURCES release_snapshot_test.cpp release_compat_test.cpp release_version_test.cpp release_notes_test.cpp
  LIBS quib::release quib::cli)
quib_add_test(output_test SOURCES cmdline_style_test.cpp tool_output_test.cpp LIBS quib::cli)

# The inspector and the worked example under Wine, held to the same bytes as the Linux
# build's (tools.cmake runs the same script there).
add_test(NAME native_programs
         COMMAND ${CMAKE_COMMAND} -DQUIB_PARSE=$<TARGET_FILE:quib-parse> -DQUIB=$<TARGET_FILE:quib_example>
                 -DRUNNER=${QUIB_WINE} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/native_programs_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/native_programs.cmake)
set_tests_properties(native_programs PROPERTIES ENVIRONMENT
                     "WINEPREFIX=${QUIB_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
quib_requires_wine_prefix(native_programs)

# Standard output a pipe whose reader has gone: status 1 and one line, from either program.
find_program(QUIB_SH sh REQUIRED)
foreach(program IN ITEMS quib-parse quib_example)
  add_test(NAME closed_pipe_${program}
           COMMAND ${QUIB_SH} ${CMAKE_CURRENT_SOURCE_DIR}/closed_pipe.sh $<TARGET_FILE:${program}> --version)
  string(REPLACE "_example" "" name ${program})
  set_tests_properties(closed_pipe_${program} PROPERTIES
    ENVIRONMENT "RUNNER=${QUIB_WINE};WINEPREFIX=${QUIB_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml="
    PASS_REGULAR_EXPRESSION "^status 1\n${name}: cannot write standard output: Broken pipe\n$")
  quib_requires_wine_prefix(closed_pipe_${program})
endforeach()

# A person at a terminal: each program in a pseudo-terminal of 60 columns, which under Wine
# is Wine's console: help at its width or COLUMNS, styled unless NO_COLOR says not.
find_program(QUIB_SCRIPT script REQUIRED)
foreach(program IN ITEMS quib-parse quib_example)
  add_test(NAME console_width_${program}
           COMMAND ${QUIB_SH} ${CMAKE_CURRENT_SOURCE_DIR}/console_width.sh $<TARGET_FILE:${program}>)
  set_tests_properties(console_width_${program} PROPERTIES
    ENVIRONMENT "RUNNER=${QUIB_WINE};WINEPREFIX=${QUIB_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
  quib_requires_wine_prefix(console_width_${program})
endforeach()
