# quib-gen compat, run as a user runs it: the exit status and the report for snapshots
# with no difference, a compatible one, a breaking one, and for unusable input.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GEN} snapshot --output ${WORK_DIR}/now.json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quib-gen snapshot failed with status ${status}")
endif()
file(READ ${WORK_DIR}/now.json now)

include(${CMAKE_CURRENT_LIST_DIR}/snapshot_json.cmake)

# The first top-level command hidden: compatible. Its first argument removed: breaking.
string(JSON hidden SET "${now}" root subcommands 0 hidden true)
file(WRITE ${WORK_DIR}/hidden.json "${hidden}")
string(JSON first_word GET "${now}" root subcommands 0 word)
string(JSON first_id GET "${now}" root subcommands 0 args 0 id)
string(JSON removed REMOVE "${now}" root subcommands 0 args 0)
without_member(removed "${removed}" 0 ${first_id})
file(WRITE ${WORK_DIR}/removed.json "${removed}")
# The first command answers to the second one's word too: a tree with a declaration fault.
string(JSON second_word GET "${now}" root subcommands 1 word)
string(JSON alias_count LENGTH "${now}" root subcommands 0 aliases)
string(JSON faulty SET "${now}" root subcommands 0 aliases ${alias_count}
       "{\"word\": \"${second_word}\", \"hidden\": true}")
file(WRITE ${WORK_DIR}/faulty.json "${faulty}")
file(WRITE ${WORK_DIR}/not-json.json "{ this is not JSON")
file(WRITE ${WORK_DIR}/not-snapshot.json "{\"root\": 1}")

function(expect name want_status want_output)
  execute_process(COMMAND ${GEN} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL want_status)
    message(SEND_ERROR "${name}: status ${status}, expected ${want_status}\nstdout: ${out}\nstderr: ${err}")
  elseif(NOT "${out}${err}" MATCHES "${want_output}")
    message(SEND_ERROR "${name}: output does not match '${want_output}'\nstdout: ${out}\nstderr: ${err}")
  endif()
endfunction()

expect("same snapshot" 0 "^$" compat ${WORK_DIR}/now.json ${WORK_DIR}/now.json)
expect("command hidden" 0 "^compatible minor  quib ${first_word}: now hidden\n$"
       compat ${WORK_DIR}/now.json ${WORK_DIR}/hidden.json)
expect("argument removed" 3 "^breaking   major  quib ${first_word} <[A-Z_]+>: argument removed\n$"
       compat ${WORK_DIR}/now.json ${WORK_DIR}/removed.json)
expect("missing file" 1 "cannot read" compat ${WORK_DIR}/absent.json ${WORK_DIR}/now.json)
expect("not JSON" 1 "is not JSON" compat ${WORK_DIR}/now.json ${WORK_DIR}/not-json.json)
expect("not a snapshot" 1 "not a grammar snapshot" compat ${WORK_DIR}/not-snapshot.json ${WORK_DIR}/now.json)
expect("one snapshot only" 2 "AFTER" compat ${WORK_DIR}/now.json)
expect("a declaration fault" 1
       "faulty.json: the newer snapshot is of a grammar with a declaration fault: quib: the word '${second_word}' of command '${second_word}' is taken by the earlier command '${first_word}'\n$"
       compat ${WORK_DIR}/now.json ${WORK_DIR}/faulty.json)

# quib-gen changelog: the notes of the same difference, and the same refusals.
expect("notes of nothing" 0 "^## [0-9.]+ \\(2026-12-14\\)\n\nNo command-line changes since [0-9.]+\\.\n$"
       changelog ${WORK_DIR}/now.json ${WORK_DIR}/now.json --date 2026-12-14)
expect("notes of a removal" 0 "\n### Breaking\n\n- `quib ${first_word} <[A-Z_]+>`: argument removed\\.\n$"
       changelog ${WORK_DIR}/now.json ${WORK_DIR}/removed.json)
expect("Debian notes" 0 "^  \\* Command-line changes since [0-9.]+\\.\n  \\* Deprecated:\n    - quib ${first_word}: now hidden\\.\n$"
       changelog ${WORK_DIR}/now.json ${WORK_DIR}/hidden.json --debian)
expect("notes of no JSON" 1 "is not JSON" changelog ${WORK_DIR}/now.json ${WORK_DIR}/not-json.json)
expect("notes of no snapshot" 1 "not a grammar snapshot" changelog ${WORK_DIR}/not-snapshot.json ${WORK_DIR}/now.json)
# quib-gen release-check and the --release of the outputs refuse a malformed version.
expect("malformed release" 2 "\"1.2\" is not a version" release-check ${WORK_DIR} --release 1.2)
expect("malformed snapshot release" 2 "\"v2\" is not a version" snapshot --release v2)
expect("missing release folder" 1 "cannot read" release-check ${WORK_DIR}/absent)
# What is no file of a snapshot: one line and status 1, never an abort or an endless read.
expect("a folder" 1 "^quib-gen: [^\n]+ is a folder, not a snapshot file\n$" compat ${WORK_DIR}/now.json ${WORK_DIR})
expect("a device" 1 "^quib-gen: /dev/zero is not a regular file\n$" changelog /dev/zero ${WORK_DIR}/now.json)
file(MAKE_DIRECTORY ${WORK_DIR}/folder-release/9.0.0.json)
expect("a kept release that is a folder" 1 "9.0.0.json is a folder, not a snapshot file\n$"
       release-check ${WORK_DIR}/folder-release)

# Every command that writes to standard output exits 1 with a one-line reason when it
# cannot (a full disk: /dev/full), rather than 0 with its output lost.
string(JSON version GET "${now}" root version)
file(MAKE_DIRECTORY ${WORK_DIR}/releases)
file(COPY_FILE ${WORK_DIR}/now.json ${WORK_DIR}/releases/${version}.json)
foreach(command IN ITEMS "bash" "zsh" "fish" "markdown" "snapshot" "compat;${WORK_DIR}/now.json;${WORK_DIR}/hidden.json"
                         "changelog;${WORK_DIR}/now.json;${WORK_DIR}/hidden.json" "release-check;${WORK_DIR}/releases"
                         "--help" "--version")
  execute_process(COMMAND ${GEN} ${command} RESULT_VARIABLE status OUTPUT_FILE /dev/full ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES "^quib-gen: cannot write standard output: [^\n]+\n$")
    message(SEND_ERROR "quib-gen ${command} into a full disk: status ${status}, expected 1\nstderr: ${err}")
  endif()
endforeach()
