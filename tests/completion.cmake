# Tests of the shell completions: the scripts completing one table of command lines in
# real bash, zsh and fish, each script asking the program itself.
# The shells read the scripts this build wrote (QUIB_GEN_OUT) and the ones `cmake
# --install` puts in place; the test installs the build into a folder of its own.
find_file(QUIB_BASH_COMPLETION bash_completion PATHS /usr/share/bash-completion NO_DEFAULT_PATH
  DOC "bash-completion's main script, whose loader finds the installed completions")
if(NOT QUIB_BASH_COMPLETION)
  message(WARNING "bash-completion not found: scripts/deps.sh installs it; the completion test will fail")
  set(QUIB_BASH_COMPLETION /usr/share/bash-completion/bash_completion)
endif()
# nushell, which Debian lacks, from the npm folder scripts/deps.sh installs.
set(QUIB_NU_PROGRAM ${CMAKE_CURRENT_LIST_DIR}/completion/nushell/node_modules/@nushell/linux-x64/bin/nu
    CACHE FILEPATH "The nu program the completion tests run")
# The test's own program, which answers completion for a tree of awkward texts and values.
add_executable(completion_odd ${CMAKE_CURRENT_LIST_DIR}/completion/odd_main.cpp)
target_include_directories(completion_odd PRIVATE ${CMAKE_CURRENT_LIST_DIR}/completion)
target_link_libraries(completion_odd PRIVATE quib::cmdline quib_test_process)
# The worked example's value sources come along, so that its registry is held to the grammar.
quib_add_test(completion_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/completion_test.cpp ${PROJECT_SOURCE_DIR}/examples/quib/value_sources.cpp
  LIBS quib::cli quib_test_process)
target_include_directories(completion_test PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/examples/quib)
add_dependencies(completion_test quib_gen_outputs completion_odd quib_example quib-parse quib-gen)
target_compile_definitions(completion_test PRIVATE
  QUIB_EXAMPLE_PROGRAM="$<TARGET_FILE:quib_example>"
  QUIB_PARSE_PROGRAM="$<TARGET_FILE:quib-parse>"
  QUIB_GEN_PROGRAM="$<TARGET_FILE:quib-gen>"
  QUIB_ODD_PROGRAM="$<TARGET_FILE:completion_odd>"
  QUIB_GEN_OUT="${QUIB_GEN_OUT}"
  QUIB_BINARY_DIR="${PROJECT_BINARY_DIR}"
  QUIB_CMAKE_COMMAND="${CMAKE_COMMAND}"
  QUIB_BASH_COMPLETION="${QUIB_BASH_COMPLETION}"
  QUIB_COMPLETION_DRIVERS="${CMAKE_CURRENT_LIST_DIR}/completion"
  QUIB_NU_PROGRAM="${QUIB_NU_PROGRAM}"
  QUIB_COMPLETION_DOC="${PROJECT_SOURCE_DIR}/docs/completion.md")
if(QUIB_SANITIZE)
  target_compile_definitions(completion_test PRIVATE QUIB_SANITIZE_BUILD)
endif()
