# Shared helpers for the project's targets.
include(GoogleTest)

# quib_add_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable, every test in it registered with CTest on its own.
function(quib_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
