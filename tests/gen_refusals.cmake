# quib-gen's refusals of its own command line, run as a user runs it: each status and
# the exact text on standard error, plain into a pipe, and styled only as --color (or,
# without it, the environment) says, wherever on the line the refused word stands.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
string(ASCII 27 esc)
set(hint "\n\nFor more information, try '--help'.\n")

# expect(NAME STATUS STDERR ENV... -- ARGS...): ENV are cmake -E env's arguments.
function(expect name want_status want_err)
  list(FIND ARGN "--" split)
  list(SUBLIST ARGN 0 ${split} env)
  math(EXPR first "${split} + 1")
  list(SUBLIST ARGN ${first} -1 args)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CLICOLOR_FORCE --unset=FORCE_COLOR --unset=NO_COLOR ${env}
                          ${GEN} ${args}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL want_status)
    message(SEND_ERROR "${name}: status ${status}, expected ${want_status}\nstdout: ${out}\nstderr: ${err}")
  elseif(NOT out STREQUAL "" OR NOT err STREQUAL want_err)
    message(SEND_ERROR "${name}: stderr differs\n--- got:\n${err}\n--- expected:\n${want_err}\n--- stdout:\n${out}")
  endif()
endfunction()

set(bad_color "error: invalid value 'blue' for '--color <WHEN>': expected auto, always or never\n\nUsage: quib-gen [OPTIONS] <COMMAND>${hint}")
expect("a colour that is none" 2 "${bad_color}" -- --color blue bash)
expect("a colour that is none, after =" 2 "${bad_color}" -- --color=blue bash)
expect("a colour that is none, no command" 2 "${bad_color}" -- --color=blue)
expect("a colour given twice" 2
       "error: the argument '--color <WHEN>' cannot be used multiple times\n\nUsage: quib-gen [OPTIONS] <COMMAND>${hint}"
       -- --color never --color never bash)

set(man_usage "\n\nUsage: quib-gen man [OPTIONS] <DIR>${hint}")
expect("man for no program of the project's" 2
       "error: invalid value 'nope' for '--program <PROGRAM>': expected quib, quib-parse or quib-gen${man_usage}"
       -- man --program nope pages)
expect("man for an empty name" 2
       "error: invalid value '' for '--program <PROGRAM>': expected quib, quib-parse or quib-gen${man_usage}"
       -- man --program= pages)
expect("man for a name mistyped after the folder" 2
       "error: invalid value 'quib-gn' for '--program <PROGRAM>': expected quib, quib-parse or quib-gen${man_usage}"
       -- man pages --program=quib-gn)
if(EXISTS ${WORK_DIR}/pages)
  message(SEND_ERROR "a refused man made its folder")
endif()

foreach(shell IN ITEMS bash zsh fish)
  expect("${shell} for an empty name" 2
         "error: invalid value '' for '--program <PROGRAM>': a program's name cannot be empty\n\nUsage: quib-gen ${shell} [OPTIONS]${hint}"
         -- ${shell} --program= --output script)
endforeach()
if(EXISTS ${WORK_DIR}/script)
  message(SEND_ERROR "a refused script was written")
endif()

# Styles: --color decides over the environment, wherever the refused word stands among
# the leading options; a plain pipe gets none.
set(styled_error "${esc}[1;31merror:${esc}[0m")
expect("styled before the refused word" 2
       "${styled_error} unexpected argument '--bogus' found\n\n${esc}[1;4mUsage:${esc}[0m ${esc}[1mquib-gen${esc}[0m [OPTIONS] <COMMAND>\n\nFor more information, try '${esc}[1m--help${esc}[0m'.\n"
       -- --color always --bogus)
expect("styled after the refused word" 2
       "${styled_error} unexpected argument '--bogus' found\n\n${esc}[1;4mUsage:${esc}[0m ${esc}[1mquib-gen${esc}[0m [OPTIONS] <COMMAND>\n\nFor more information, try '${esc}[1m--help${esc}[0m'.\n"
       -- --bogus --color=always)
expect("never over CLICOLOR_FORCE" 2
       "error: invalid value 'nope' for '--program <PROGRAM>': expected quib, quib-parse or quib-gen${man_usage}"
       CLICOLOR_FORCE=1 -- --color never man --program nope pages)
expect("CLICOLOR_FORCE without --color" 2
       "${styled_error} invalid value '' for '--program <PROGRAM>': a program's name cannot be empty\n\n${esc}[1;4mUsage:${esc}[0m ${esc}[1mquib-gen bash${esc}[0m [OPTIONS]\n\nFor more information, try '${esc}[1m--help${esc}[0m'.\n"
       CLICOLOR_FORCE=1 -- bash --program=)
# The first fault from the left refuses the line: a colour that is none, given first.
expect("a colour that is none, then another" 2 "${bad_color}" -- --color blue --color always bash)
