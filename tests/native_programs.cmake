# The inspector and the worked example run as a user runs them, each stream's bytes and
# the status compared: non-ASCII words and paths, reports and errors, a full output,
# styles, completion's reply, a batch read from standard input. The same expectations
# hold the Linux build and, under Wine (RUNNER), the Windows build, so the two give the
# same bytes.
#   cmake -DQUIB_PARSE=EXE -DQUIB=EXE [-DRUNNER=wine] -DWORK_DIR=DIR -P native_programs.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)

# run(NAME [ENV VAR=VALUE...] [INPUT FILE] [TO_FULL] COMMAND PROGRAM ARGS...
#     STATUS N [OUT TEXT | OUT_HAS TEXT | OUT_LACKS TEXT] [ERR TEXT | ERR_HAS TEXT])
# OUT and ERR are the stream's whole bytes; without ERR, standard error must be empty.
function(run name)
  cmake_parse_arguments(PARSE_ARGV 1 C "TO_FULL" "STATUS;OUT;OUT_HAS;OUT_LACKS;ERR;ERR_HAS;INPUT" "ENV;COMMAND")
  set(out_file ${WORK_DIR}/${name}.out)
  if(C_TO_FULL)
    set(out_file /dev/full)
  endif()
  set(input)
  if(C_INPUT)
    set(input INPUT_FILE ${C_INPUT})
  endif()
  # The surroundings a test must not inherit.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=NO_COLOR --unset=CLICOLOR_FORCE --unset=FORCE_COLOR --unset=COLUMNS
            --unset=QUIB_COMPLETE --unset=QUIB_MCP TERM=xterm-256color ${C_ENV} ${RUNNER} ${C_COMMAND}
    ${input} OUTPUT_FILE ${out_file} ERROR_FILE ${WORK_DIR}/${name}.err RESULT_VARIABLE status)
  set(out "")
  if(NOT C_TO_FULL)
    file(READ ${out_file} out)
  endif()
  file(READ ${WORK_DIR}/${name}.err err)
  set(wrong "")
  if(NOT status STREQUAL C_STATUS)
    string(APPEND wrong "  status ${status}, expected ${C_STATUS}\n")
  endif()
  if(DEFINED C_OUT AND NOT out STREQUAL C_OUT)
    string(APPEND wrong "  standard output is not the expected:\n[${C_OUT}]\n")
  endif()
  if(DEFINED C_OUT_HAS)
    string(FIND "${out}" "${C_OUT_HAS}" at)
    if(at EQUAL -1)
      string(APPEND wrong "  standard output lacks [${C_OUT_HAS}]\n")
    endif()
  endif()
  if(DEFINED C_OUT_LACKS)
    string(FIND "${out}" "${C_OUT_LACKS}" at)
    if(NOT at EQUAL -1)
      string(APPEND wrong "  standard output holds [${C_OUT_LACKS}]\n")
    endif()
  endif()
  if(DEFINED C_ERR_HAS)
    string(FIND "${err}" "${C_ERR_HAS}" at)
    if(at EQUAL -1)
      string(APPEND wrong "  standard error lacks [${C_ERR_HAS}]\n")
    endif()
  elseif(NOT err STREQUAL "${C_ERR}")
    string(APPEND wrong "  standard error is not the expected:\n[${C_ERR}]\n")
  endif()
  if(wrong)
    message(SEND_ERROR "${name}: ${C_COMMAND}\n${wrong}  standard output:\n[${out}]\n  standard error:\n[${err}]")
  endif()
endfunction()

string(ASCII 27 esc)
string(ASCII 26 ctrl_z)
set(warning "warning: 'quib signoff' is deprecated; use 'quib live signoff' instead\n")

# Non-ASCII words and a non-ASCII path reach the record exact, in every form.
run(parse_send COMMAND ${QUIB_PARSE} send lead "héllo wörld" STATUS 0
    OUT "Send { target: \"lead\", from: Some(\"héllo wörld\"), reply_to: None, deferred: false }\n")
run(parse_json COMMAND ${QUIB_PARSE} --json new-alarm a 10m --message-file "Grüße.txt" x STATUS 0
    OUT [=[{"ok":true,"text":"NewAlarm { self_id: \"a\", time_spec: \"10m\", message_file: Some(\"Grüße.txt\"), message: [\"x\"] }","record":{"variant":"NewAlarm","self_id":"a","time_spec":"10m","message_file":"Grüße.txt","message":["x"]},"args":["new-alarm","a","10m","--message-file","Grüße.txt","x"],"outcome":"record","status":0,"hidden":false,"deprecated":false}
]=])
run(example_send COMMAND ${QUIB} send "日本" "😀 é" STATUS 0
    OUT "Send { target: \"日本\", from: Some(\"😀 é\"), reply_to: None, deferred: false }\n")
run(example_path COMMAND ${QUIB} new-alarm a 10m --message-file "Grüße/日本.txt" x STATUS 0
    OUT "NewAlarm { self_id: \"a\", time_spec: \"10m\", message_file: Some(\"Grüße/日本.txt\"), message: [\"x\"] }\n")
# Quotes and backslashes come through as the words they were. (A CMake list holds no
# empty word, nor one ending in a backslash: the unit tests have those.)
run(example_quoted COMMAND ${QUIB} send "a \"b\" c" "C:\\dir\\x y\\\"z" STATUS 0
    OUT "Send { target: \"a \\\"b\\\" c\", from: Some(\"C:\\\\dir\\\\x y\\\\\\\"z\"), reply_to: None, deferred: false }\n")

# The worked example's statuses and streams: a report on standard output with status 0,
# an error on standard error with status 2, a command that runs.
run(example_help COMMAND ${QUIB} --help STATUS 0 OUT_HAS "Usage: quib [COMMAND]" OUT_LACKS "${esc}")
run(example_help_setup COMMAND ${QUIB} help setup STATUS 0 OUT_HAS "Usage: quib setup <ID> [MODE]")
run(example_version COMMAND ${QUIB} --version STATUS 0 OUT "quib 0.1.0-example\n")
run(example_bare COMMAND ${QUIB} STATUS 2 OUT "" ERR_HAS "Usage: quib [COMMAND]")
run(example_nosuch COMMAND ${QUIB} nosuch STATUS 2 OUT "" ERR_HAS "unrecognized subcommand 'nosuch'")
run(example_bad_value COMMAND ${QUIB} poll A --timeout soon STATUS 2 OUT "" ERR_HAS "invalid value 'soon'")
run(example_conflict COMMAND ${QUIB} list --all --offline STATUS 2 OUT "" ERR_HAS "cannot be used with")
run(example_refused COMMAND ${QUIB} setup bad/id STATUS 2 OUT "" ERR_HAS "invalid perch id 'bad/id'")
run(example_deprecated COMMAND ${QUIB} signoff waffle STATUS 0 OUT "live signoff: would sign off waffle\n"
    ERR "${warning}")
run(example_way_back COMMAND ${QUIB} live start waffle STATUS 0
    OUT "live start: would start quib _psyche-wrapper waffle 600 0 quib-waffle\n")
run(parse_error COMMAND ${QUIB_PARSE} nosuch STATUS 2 OUT "" ERR_HAS "unrecognized subcommand 'nosuch'")

# An output that cannot be written: status 1 and one line saying so.
set(full "cannot write standard output: No space left on device\n")
run(example_full_version TO_FULL COMMAND ${QUIB} --version STATUS 1 ERR "quib: ${full}")
run(example_full_run TO_FULL COMMAND ${QUIB} signoff waffle STATUS 1 ERR "${warning}quib: ${full}")
run(parse_full TO_FULL COMMAND ${QUIB_PARSE} send lead x STATUS 1 ERR "quib-parse: ${full}")

# Styles into a pipe only when forced, never with NO_COLOR; COLUMNS is for terminals.
run(example_forced ENV CLICOLOR_FORCE=1 COMMAND ${QUIB} --help STATUS 0 OUT_HAS "${esc}[")
run(example_no_color ENV CLICOLOR_FORCE=1 NO_COLOR=1 COMMAND ${QUIB} --help STATUS 0 OUT_LACKS "${esc}")
run(parse_color_always COMMAND ${QUIB_PARSE} --color always --help STATUS 0 OUT_HAS "${esc}[")
run(parse_color_never ENV CLICOLOR_FORCE=1 COMMAND ${QUIB_PARSE} --color never --help STATUS 0 OUT_LACKS "${esc}")
file(READ ${WORK_DIR}/example_help.out plain_help)
run(example_columns ENV COLUMNS=40 COMMAND ${QUIB} --help STATUS 0 OUT "${plain_help}")

# Completion: the engine's reply to the words a shell's script hands over.
run(example_complete ENV QUIB_COMPLETE=bash COMMAND ${QUIB} -- quib li STATUS 0
    OUT "quib-complete 1\nlist\tList active perches\nlive\tLive agent subcommands\nlist-working\tList active working perches\n:0\n")
# A value only the program knows, and a non-ASCII word at the cursor.
file(WRITE ${WORK_DIR}/perches.txt "héllo\nhalt\nother\n")
run(example_complete_value ENV QUIB_COMPLETE=bash QUIB_EXAMPLE_PERCHES=${WORK_DIR}/perches.txt
    COMMAND ${QUIB} -- quib send hé STATUS 0 OUT "quib-complete 1\nhéllo\tperch\n:4\n")
run(example_script ENV QUIB_COMPLETE=bash COMMAND ${QUIB} STATUS 0 OUT_HAS "# bash completion for quib.")
run(example_complete_live ENV QUIB_COMPLETE=bash COMMAND ${QUIB} -- quib live st STATUS 0 OUT_HAS "start\t")

# A batch is read as bytes: a carriage return and the character that ends a Windows
# text file stay what they are.
file(WRITE ${WORK_DIR}/batch.txt "send lead héllo\r\nring \"a${ctrl_z}b\"\nsend x \"Grüße\"\n")
run(parse_batch INPUT ${WORK_DIR}/batch.txt COMMAND ${QUIB_PARSE} --batch --shell STATUS 0
    OUT "1: Send { target: \"lead\", from: Some(\"héllo\\r\"), reply_to: None, deferred: false }
2: Ring { target: \"a\\u{1a}b\", from: None }
3: Send { target: \"x\", from: Some(\"Grüße\"), reply_to: None, deferred: false }
")

# Paths the environment names hold letters outside any ANSI code page: the worked
# example's perch file and the stand-in's log are found under them on Windows too.
set(far "${WORK_DIR}/Zoë 鸟")
file(MAKE_DIRECTORY "${far}")
file(WRITE "${far}/perches.txt" "héllo\n")
run(example_complete_far_file ENV QUIB_COMPLETE=bash "QUIB_EXAMPLE_PERCHES=${far}/perches.txt"
    COMMAND ${QUIB} -- quib send hé STATUS 0 OUT "quib-complete 1\nhéllo\tperch\n:4\n")
run(parse_stand_in_far_log ENV "QUIB_PARSE_LOG=${far}/calls.log" COMMAND ${QUIB_PARSE} --stand-in -- ring "鸟" STATUS 0
    OUT "")
if(EXISTS "${far}/calls.log")
  file(READ "${far}/calls.log" logged)
  if(NOT logged MATCHES "^\\{\"call\":\\[\"ring\",\"鸟\"\\]")
    message(SEND_ERROR "parse_stand_in_far_log: the log holds [${logged}]")
  endif()
else()
  message(SEND_ERROR "parse_stand_in_far_log: no log at ${far}/calls.log")
endif()

# An agent's session with the example: the messages are bytes both ways, a line ended by
# CR LF is read as its message, and every answer ends with a line feed alone.
file(WRITE ${WORK_DIR}/mcp.txt "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\r\n{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"send\",\"arguments\":{\"target\":\"日本\",\"from\":\"-é\"}}}\n")
run(example_mcp ENV QUIB_MCP=1 INPUT ${WORK_DIR}/mcp.txt COMMAND ${QUIB} STATUS 0
    OUT [=[{"jsonrpc":"2.0","id":1,"result":{}}
{"jsonrpc":"2.0","id":2,"result":{"content":[{"type":"text","text":"Send { target: \"日本\", from: Some(\"-é\"), reply_to: None, deferred: false }\nquib send 日本 -- -é"}],"structuredContent":{"text":"Send { target: \"日本\", from: Some(\"-é\"), reply_to: None, deferred: false }","args":["send","日本","--","-é"]},"isError":false}}
]=])
