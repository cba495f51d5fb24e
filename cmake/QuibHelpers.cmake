# Shared helpers for the project's targets.
include(GoogleTest)

# Test code is compiled without optimisation in every build: the code under test keeps
# the build type's level (-O3 in release), while the test tables, whose many
# instantiations of the record types cost most of the build's time at -O3, compile in
# about half the time. (-O1 would be as quick, but GCC 12 then reports false
# -Warray-bounds and -Wrestrict in std::string code inlined into the tests.)
set(QUIB_TEST_OPTIMIZATION "$<$<NOT:$<CONFIG:Debug>>:-O0>")

# quib_test_code(TARGET)
# Gives a target the settings of test code: the optimisation level above, and the
# precompiled header every test shares (GoogleTest and the public headers of the engine
# and the grammar, which every test file parses otherwise), and a unity build: a test
# executable's files are compiled as one, so the record types' instantiations that
# they share (std::variant's members over every command) are compiled once.
# The header is built once, by quib_test_pch, with exactly the same options; GCC
# quietly parses the headers as usual if a target's options ever differ.
function(quib_test_code target)
  if(NOT TARGET quib_test_pch)
    # The header is compiled as part of a target, and a target needs a source.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/quib_test_pch.cpp CONTENT "// Holds the tests' precompiled header.\n")
    add_library(quib_test_pch OBJECT ${PROJECT_BINARY_DIR}/quib_test_pch.cpp)
    target_link_libraries(quib_test_pch PRIVATE quib::cli GTest::gtest)
    target_compile_options(quib_test_pch PRIVATE ${QUIB_TEST_OPTIMIZATION})
    target_precompile_headers(quib_test_pch PRIVATE
      <gtest/gtest.h>
      <cli/commands.h>
      <cli/grammar.h>
      <cli/text_form.h>
      <cmdline/command.h>
      <cmdline/error.h>
      <cmdline/matches.h>
      <cmdline/parse.h>
    )
  endif()
  target_compile_options(${target} PRIVATE ${QUIB_TEST_OPTIMIZATION})
  target_precompile_headers(${target} REUSE_FROM quib_test_pch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# quib_add_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable, every test in it registered with CTest on its own.
function(quib_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  quib_test_code(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
