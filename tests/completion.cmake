# Tests of the shell completions: the model the scripts are written from, and the
# scripts themselves completing one table of command lines in real bash, zsh and fish.
# The shells read the scripts this build wrote (QUIB_GEN_OUT) and the ones `cmake
# --install` puts in place; the test installs the build into a folder of its own.
find_file(QUIB_BASH_COMPLETION bash_completion PATHS /usr/share/bash-completion NO_DEFAULT_PATH
  DOC "bash-completion's main script, whose loader finds the installed completions")
if(NOT QUIB_BASH_COMPLETION)
  message(WARNING "bash-completion not found: scripts/deps.sh installs it; the completion test will fail")
  set(QUIB_BASH_COMPLETION /usr/share/bash-completion/bash_completion)
endif()
# The model and the scripts are tested by one executable.
quib_add_test(completion_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/completion_model_test.cpp ${CMAKE_CURRENT_LIST_DIR}/completion_test.cpp
  LIBS quib::cmdline_gen)
add_dependencies(completion_test quib_gen_outputs)
target_compile_definitions(completion_test PRIVATE
  QUIB_GEN_OUT="${QUIB_GEN_OUT}"
  QUIB_BINARY_DIR="${PROJECT_BINARY_DIR}"
  QUIB_CMAKE_COMMAND="${CMAKE_COMMAND}"
  QUIB_BASH_COMPLETION="${QUIB_BASH_COMPLETION}"
  QUIB_COMPLETION_DRIVERS="${CMAKE_CURRENT_LIST_DIR}/completion")
