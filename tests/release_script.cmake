# scripts/release.sh run in a scratch copy of the repository, with the quib-gen of this
# build (so nothing is rebuilt): each refusal says why, exits non-zero and leaves every
# file as it was; a good release writes the snapshot, the two changelogs and the version.
# SOURCE_DIR: the repository; GEN: quib-gen; WORK_DIR: a scratch folder.
file(REMOVE_RECURSE ${WORK_DIR})
set(repo ${WORK_DIR}/repo)
# Build folders, Git's data and the fuzz corpora play no part in a release.
file(COPY ${SOURCE_DIR}/ DESTINATION ${repo} PATTERN build EXCLUDE PATTERN .git EXCLUDE PATTERN corpus EXCLUDE)
set(ENV{QUIB_GEN} ${GEN})

# Whatever the repository's releases and pending changes, the scratch copy starts from
# one kept release, 1.10.23, holding this build's grammar: the versions below are then
# the test's own, and only the edits below make a difference.
set(kept ${repo}/docs/releases)
file(REMOVE_RECURSE ${kept})
file(MAKE_DIRECTORY ${kept})
execute_process(COMMAND ${GEN} snapshot --release 1.10.23 --output ${kept}/1.10.23.json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quib-gen snapshot failed with status ${status}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/snapshot_json.cmake)

# The contents of every file a release may write, by name.
function(fingerprint out)
  file(GLOB kept RELATIVE ${repo} ${repo}/docs/releases/*)
  set(text "")
  foreach(f CMakeLists.txt CHANGELOG.md cmake/debian/changelog tools/quib-gen/CMakeLists.txt docs/grammar.json
            docs/commands.md ${kept})
    file(SHA256 ${repo}/${f} hash)
    string(APPEND text "${f} ${hash}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# release(NAME STATUS OUTPUT_REGEX ARGS...): runs the script; a refusal must change nothing.
function(release name want_status want_output)
  fingerprint(before)
  execute_process(COMMAND bash ${repo}/scripts/release.sh ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL want_status)
    message(SEND_ERROR "${name}: status ${status}, expected ${want_status}\nstdout: ${out}\nstderr: ${err}")
  elseif(NOT "${out}${err}" MATCHES "${want_output}")
    message(SEND_ERROR "${name}: output does not match '${want_output}'\nstdout: ${out}\nstderr: ${err}")
  endif()
  if(NOT want_status EQUAL 0)
    fingerprint(after)
    if(NOT before STREQUAL after)
      message(SEND_ERROR "${name}: a refused release changed files:\nbefore:\n${before}after:\n${after}")
    endif()
  endif()
endfunction()

function(expect_text file want)
  file(READ ${repo}/${file} text)
  if(NOT text MATCHES "${want}")
    message(SEND_ERROR "${file} does not match '${want}':\n${text}")
  endif()
endfunction()

function(expect_version file want)
  file(READ ${repo}/${file} json)
  string(JSON version GET "${json}" root version)
  if(NOT version STREQUAL want)
    message(SEND_ERROR "${file}: version ${version}, expected ${want}")
  endif()
endfunction()

set(date --date 2026-12-20)

# Bad input: no version, a malformed version or date, kept releases that are unusable.
release("no version" 2 "usage: scripts/release.sh")
release("malformed version" 2 "\"1.11\" is not a version" ${date} 1.11)
release("malformed date" 2 "\"2026-13-01\" is not a date" --date 2026-13-01 1.11.0)
file(WRITE ${kept}/1.10.99.json "{ this is not JSON")
release("unreadable snapshot" 1 "1.10.99.json is not JSON" ${date} 1.11.0)
file(WRITE ${kept}/1.10.99.json "{\"snapshot_format\": 1, \"root\": 7}")
release("foreign snapshot" 1 "1.10.99.json is not a grammar snapshot" ${date} 1.11.0)
file(COPY_FILE ${kept}/1.10.23.json ${kept}/1.10.99.json)
release("snapshot of another version" 1 "1.10.99.json holds the grammar of version \"1.10.23\"" ${date} 1.11.0)
file(REMOVE ${kept}/1.10.99.json)
file(WRITE ${kept}/latest.json "{}")
release("snapshot not named after a version" 1 "latest.json is not named after a version" ${date} 1.11.0)
file(REMOVE ${kept}/latest.json)

# A version that is not higher than the last release.
release("same version" 3 "1.10.23 is not higher than the last release, 1.10.23" ${date} 1.10.23)
release("lower version" 3 "not higher than the last release" ${date} 1.9.40)

# A good release with nothing changed: a patch step.
release("patch release" 0 "1.10.24 written" ${date} 1.10.24)
expect_version(docs/releases/1.10.24.json 1.10.24)
expect_version(docs/grammar.json 1.10.24)
expect_text(docs/commands.md "Version: `1.10.24`")
expect_text(CMakeLists.txt "\nproject\\(quib_grammar VERSION 1\\.10\\.24 LANGUAGES CXX\\)\n")
expect_text(tools/quib-gen/CMakeLists.txt "\nset\\(QUIB_MAN_DATE \"2026-12-20\"\\)\n")
# The repository's own newest entries stay below the new one, whatever their versions.
expect_text(CHANGELOG.md "^# Changelog\n.*\n\n## 1\\.10\\.24 \\(2026-12-20\\)\n\nNo command-line changes since 1\\.10\\.23\\.\n\n## [0-9]")
expect_text(cmake/debian/changelog
            "^quib-grammar \\(1\\.10\\.24\\) unstable; urgency=medium\n\n  \\* No command-line changes since 1\\.10\\.23\\.\n\n -- quib grammar maintainers <[^>]+>  Sun, 20 Dec 2026 00:00:00 \\+0000\n\nquib-grammar \\([0-9]")

# The kept 1.10.24 said to lack `quib send --reply-to`: the grammar now adds it, a minor step.
file(READ ${kept}/1.10.24.json released)
# Where send and its --reply-to stand in the snapshot.
string(JSON commands LENGTH "${released}" root subcommands)
math(EXPR last "${commands} - 1")
foreach(i RANGE ${last})
  string(JSON word GET "${released}" root subcommands ${i} word)
  if(word STREQUAL "send")
    set(send ${i})
  endif()
endforeach()
string(JSON args LENGTH "${released}" root subcommands ${send} args)
math(EXPR last "${args} - 1")
foreach(i RANGE ${last})
  string(JSON long GET "${released}" root subcommands ${send} args ${i} long)
  if(long STREQUAL "reply-to")
    set(reply_to ${i})
  endif()
endforeach()
if(NOT DEFINED send OR NOT DEFINED reply_to)
  message(FATAL_ERROR "the grammar no longer has `quib send --reply-to`: choose another option for this test")
endif()
string(JSON reply_to_id GET "${released}" root subcommands ${send} args ${reply_to} id)
string(JSON without_option REMOVE "${released}" root subcommands ${send} args ${reply_to})
without_member(without_option "${without_option}" ${send} ${reply_to_id})
file(WRITE ${kept}/1.10.24.json "${without_option}")
release("addition with a patch step" 3 "call for a minor step:\n  compatible minor  quib send --reply-to: optional argument added\n.*Release them as 1\\.11\\.0 or higher" ${date} 1.10.25)

# The kept 1.10.24 said to have a `--colour` on the first command: the grammar now lacks
# it, a breaking change.
string(JSON first GET "${released}" root subcommands 0 word)
string(JSON colour GET "${released}" root subcommands ${send} args ${reply_to})
string(JSON colour SET "${colour}" id "\"colour\"")
string(JSON colour SET "${colour}" long "\"colour\"")
string(JSON setup_args LENGTH "${released}" root subcommands 0 args)
string(JSON with_colour SET "${released}" root subcommands 0 args ${setup_args} "${colour}")
file(WRITE ${kept}/1.10.24.json "${with_colour}")
release("breaking change with a minor step" 3 "breaking   major  quib ${first} --colour: argument removed\n.*restore what those callers rely on, or raise the major version to 2\\.0\\.0" ${date} 1.11.0)
release("breaking change with a major step" 0 "2.0.0 written" ${date} 2.0.0)
expect_version(docs/releases/2.0.0.json 2.0.0)
expect_text(CMakeLists.txt "\nproject\\(quib_grammar VERSION 2\\.0\\.0 LANGUAGES CXX\\)\n")
expect_text(CHANGELOG.md "\n## 2\\.0\\.0 \\(2026-12-20\\)\n\nCommand-line changes since 1\\.10\\.24\\.\n\n### Breaking\n\n- `quib ${first} --colour`: argument removed\\.\n\n## 1\\.10\\.24 ")
expect_text(cmake/debian/changelog "^quib-grammar \\(2\\.0\\.0\\) unstable; urgency=medium\n\n  \\* Command-line changes since 1\\.10\\.24\\.\n  \\* Breaking:\n    - quib ${first} --colour: argument removed\\.\n\n -- [^\n]+\n\nquib-grammar \\(1\\.10\\.24\\) ")
release("kept release not rewritten" 3 "2.0.0 is not higher than the last release, 2.0.0" ${date} 2.0.0)
