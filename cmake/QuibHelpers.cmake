# Shared helpers for the project's targets.
include(GoogleTest)

# Test code is compiled without optimisation in every build: the code under test keeps
# its own level (-O2 in release, -O1 under the sanitizers), while the test tables, whose
# many instantiations of the record types cost most of the build's time optimised, compile
# in about half the time. (-O1 would be as quick, but GCC 12 then reports false
# -Warray-bounds and -Wrestrict in std::string code inlined into the tests.)
set(QUIB_TEST_OPTIMIZATION -O0)

# The grammar's public headers that a file of the project's own code parses at length:
# the precompiled header of the grammar's code (quib_grammar_code) and, with GoogleTest's,
# of the tests (quib_test_code).
set(QUIB_GRAMMAR_PCH_HEADERS
  <quib/cli/commands.h>
  <quib/cli/grammar.h>
  <quib/cli/text_form.h>
  <quib/cmdline/command.h>
  <quib/cmdline/error.h>
  <quib/cmdline/parse.h>
)

# quib_test_code(TARGET)
# Gives a target the settings of test code: the optimisation level above, and the
# precompiled header every test shares (GoogleTest and the public headers of the engine
# and the grammar, which every test file parses otherwise), and a unity build: a test
# executable's files are compiled as one, so the record types' instantiations that
# they share (std::variant's members over every command) are compiled once.
# The header is built once, by quib_test_pch, with the same options as the tests. A
# target with options of its own (another -O, -fsanitize) cannot reuse it: GCC then
# warns under -Winvalid-pch, which CMake adds, and -Werror makes that an error.
function(quib_test_code target)
  if(NOT TARGET quib_test_pch)
    # The header is compiled as part of a target, and a target needs a source.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/quib_test_pch.cpp CONTENT "// Holds the tests' precompiled header.\n")
    add_library(quib_test_pch OBJECT ${PROJECT_BINARY_DIR}/quib_test_pch.cpp)
    target_link_libraries(quib_test_pch PRIVATE quib::cli GTest::gtest)
    target_compile_options(quib_test_pch PRIVATE ${QUIB_TEST_OPTIMIZATION})
    target_precompile_headers(quib_test_pch PRIVATE <gtest/gtest.h> ${QUIB_GRAMMAR_PCH_HEADERS} <quib/cmdline/matches.h>)
  endif()
  target_compile_options(${target} PRIVATE ${QUIB_TEST_OPTIMIZATION})
  target_precompile_headers(${target} REUSE_FROM quib_test_pch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# quib_parse_path_code(TARGET [SOURCES...])
# The code every parse runs through (the engine, and the grammar's tree and extraction)
# is optimised at -O3 in the release build, whose other code is built at -O2: at -O2
# building the command tree for a parse takes about 40% more instructions (callgrind,
# quib-parse --batch on the suite's lines), and the rest gains nothing from -O3. With
# SOURCES, only those files of the target.
function(quib_parse_path_code target)
  if(ARGN)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O3>)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O3>)
  endif()
endfunction()

# quib_grammar_code(TARGET)
# Gives a target built with the project's own options (the grammar library, the suite,
# the inspector, benchmarks, fuzz replay) a precompiled header of the grammar's public
# headers, which each of their files would otherwise parse at length. Like the tests'
# header it is built once, by quib_grammar_pch, with the project's options, and suits
# only targets that add none that change code generation.
function(quib_grammar_code target)
  if(NOT TARGET quib_grammar_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/quib_grammar_pch.cpp CONTENT "// Holds the grammar's precompiled header.\n")
    add_library(quib_grammar_pch OBJECT ${PROJECT_BINARY_DIR}/quib_grammar_pch.cpp)
    # Include directories rather than a link to quib::cli, which itself uses this header.
    target_include_directories(quib_grammar_pch PRIVATE ${PROJECT_SOURCE_DIR}/include)
    target_compile_features(quib_grammar_pch PRIVATE cxx_std_20)
    target_precompile_headers(quib_grammar_pch PRIVATE ${QUIB_GRAMMAR_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM quib_grammar_pch)
endfunction()

# quib_register_gtest(TARGET)
# Every test of a GoogleTest executable registered with CTest on its own. In a cross
# build each run starts the target system's emulator (Wine), which costs more than most
# tests: there the executable is one CTest test, and GoogleTest's output names each case;
# it waits for Wine's prefix to be set up (cmake/CrossBuild.cmake).
function(quib_register_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    quib_requires_wine_prefix(${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# quib_add_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable, its tests registered with CTest (quib_register_gtest).
function(quib_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Tests may reach the engine's and the grammar's private headers.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE quib::cmdline_private quib::cli_private)
  quib_test_code(${name})
  quib_register_gtest(${name})
endfunction()

# quib_each_source_on_its_own(DIR)
# Turns the unity build off for every target of DIR and the folders under it, so that
# each source is compiled, and listed in compile_commands.json, on its own.
function(quib_each_source_on_its_own dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    quib_each_source_on_its_own(${subdir})
  endforeach()
endfunction()
