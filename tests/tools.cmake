# Styled and narrowed rendering in the engine; how the tools choose it for a stream; the
# tools themselves in a real pseudo-terminal and in pipes; their pages and completions
# installed.
# One executable for the four, with the writers' escapes of input that is not friendly.
quib_add_test(output_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_style_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_terminal_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostile_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_process_test.cpp
  LIBS quib::cli quib_test_process nlohmann_json::nlohmann_json)
add_dependencies(output_test quib-parse quib-gen quib_gen_outputs quib_example)
target_compile_definitions(output_test PRIVATE
  QUIB_PARSE_PATH="$<TARGET_FILE:quib-parse>"
  QUIB_GEN_PATH="$<TARGET_FILE:quib-gen>"
  QUIB_EXAMPLE_PATH="$<TARGET_FILE:quib_example>"
  QUIB_GEN_OUT="${QUIB_GEN_OUT}"
  QUIB_BINARY_DIR="${PROJECT_BINARY_DIR}"
  QUIB_CMAKE_COMMAND="${CMAKE_COMMAND}")
# The inspector and the worked example as a user runs them, stream by stream; the Windows
# build runs the same script under Wine (windows.cmake), so both give the same bytes.
add_test(NAME native_programs
         COMMAND ${CMAKE_COMMAND} -DQUIB_PARSE=$<TARGET_FILE:quib-parse> -DQUIB=$<TARGET_FILE:quib_example>
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/native_programs_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/native_programs.cmake)

# Standard output a pipe whose reader has gone: status 1 and one line, from either
# program, as for a full disk (the Windows build runs the same under Wine).
foreach(program IN ITEMS quib-parse quib_example)
  add_test(NAME closed_pipe_${program}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/closed_pipe.sh $<TARGET_FILE:${program}> --version)
  string(REPLACE "_example" "" name ${program})
  set_tests_properties(closed_pipe_${program} PROPERTIES
    PASS_REGULAR_EXPRESSION "^status 1\n${name}: cannot write standard output: Broken pipe\n$")
endforeach()
