# expect_consumer_output(EXECUTABLE): runs a built consumer on one quib command line and
# fails unless it prints the record that line parses into; then on refused lines and a
# deprecated command, checking each stream and the status.
function(expect_consumer_output executable)
  set(expected "Live { command: Start { id: \"waffle\", period: Some(600) } }\n")
  execute_process(COMMAND ${executable} live start waffle --period 600 OUTPUT_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "consumer gave status ${status} and output:\n${output}\nexpected:\n${expected}")
  endif()
  # A refusal, printed and exited with by the one call: where each goes, with which
  # status ("-": the stream holds nothing).
  foreach(row "setup;2;-;error: the following required arguments were not provided:"
              "--help;0;Usage: quib [COMMAND];-"
              "signoff x;0;Signoff { id: \"x\", has_psyche: None };warning: 'quib signoff' is deprecated")
    list(GET row 0 line)
    list(GET row 1 want_status)
    list(GET row 2 want_out)
    list(GET row 3 want_err)
    separate_arguments(words UNIX_COMMAND "${line}")
    execute_process(COMMAND ${executable} ${words} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    set(out_at 0)
    set(err_at 0)
    if(NOT want_out STREQUAL "-")
      string(FIND "${out}" "${want_out}" out_at)
    endif()
    if(NOT want_err STREQUAL "-")
      string(FIND "${err}" "${want_err}" err_at)
    endif()
    if(NOT status EQUAL want_status OR (want_out STREQUAL "-" AND NOT out STREQUAL "")
       OR (want_err STREQUAL "-" AND NOT err STREQUAL "") OR out_at EQUAL -1 OR err_at EQUAL -1)
      message(FATAL_ERROR "consumer '${line}' gave status ${status}, output:\n${out}\nerrors:\n${err}")
    endif()
  endforeach()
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

# expect_own_names_output(EXECUTABLE): runs the consumer that has cli/ and cmdline/
# headers and namespaces of its own: its own List beside the grammar's record, another
# record, and completion turned on (a reply from its source, the script it prints);
# "-": no variable set.
function(expect_own_names_output executable)
  foreach(row "list --all;-;the program's own cli::List beside List { all: true, offline: false, here: false, verbose: false }\n"
              "whoami;-;Whoami\n"
              "-- quib send w;QUIB_COMPLETE=bash;quib-complete 1\nwaffle\tperch\n:4\n")
    list(GET row 0 line)
    list(GET row 1 env)
    list(GET row 2 expected)
    separate_arguments(words UNIX_COMMAND "${line}")
    set(command ${executable} ${words})
    if(NOT env STREQUAL "-")
      set(command ${CMAKE_COMMAND} -E env ${env} ${command})
    endif()
    execute_process(COMMAND ${command} OUTPUT_VARIABLE output RESULT_VARIABLE status)
    string(REPLACE "\\n" "\n" expected "${expected}")
    string(REPLACE "\\t" "\t" expected "${expected}")
    if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
      message(FATAL_ERROR "own_names '${line}' gave status ${status} and output:\n${output}\nexpected:\n${expected}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QUIB_COMPLETE=fish ${executable} OUTPUT_VARIABLE script
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT script MATCHES "^# fish completion for quib\\." OR NOT script MATCHES "complete -c 'quib'")
    message(FATAL_ERROR "QUIB_COMPLETE=fish own_names gave status ${status} and:\n${script}")
  endif()
  message(STATUS "the consumer with its own cli and cmdline parsed, dispatched and completed")
endfunction()
