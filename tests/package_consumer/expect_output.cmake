# expect_consumer_output(EXECUTABLE): runs a built consumer on one quib command line and
# fails unless it prints the record that line parses into.
function(expect_consumer_output executable)
  set(expected "Live { command: Start { id: \"waffle\", period: Some(600) } }\n")
  execute_process(COMMAND ${executable} live start waffle --period 600 OUTPUT_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "consumer gave status ${status} and output:\n${output}\nexpected:\n${expected}")
  endif()
  message(STATUS "consumer parsed with the installed grammar: ${output}")
endfunction()
