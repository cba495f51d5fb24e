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

# expect_dispatch_output(EXECUTABLE): runs the dispatching consumer on one line of the
# live group and one top-level line, and fails unless each reached its own handler.
function(expect_dispatch_output executable)
  foreach(row "live start waffle;live: Start" "setup perch;setup: perch" "whoami;other: Whoami")
    list(GET row 0 line)
    list(GET row 1 expected)
    separate_arguments(words UNIX_COMMAND "${line}")
    execute_process(COMMAND ${executable} ${words} OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT output STREQUAL "${expected}\n")
      message(FATAL_ERROR "dispatch of '${line}' gave status ${status} and output:\n${output}\nexpected: ${expected}")
    endif()
  endforeach()
  message(STATUS "the dispatching consumer reached each handler")
endfunction()
