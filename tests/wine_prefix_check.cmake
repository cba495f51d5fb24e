# The configure step's hold on the tests of a cross build: every test run under Wine
# requires the wine_prefix fixture (cmake/WinePrefix.cmake). Small projects, each with a
# subdirectory of tests, are configured with it; those whose tests all ask for the
# fixture configure, the others fail naming what lacks it.
#   cmake -DWINE_PREFIX_MODULE=cmake/WinePrefix.cmake -DWORK_DIR=DIR -P wine_prefix_check.cmake
cmake_minimum_required(VERSION 3.25)

# name | the subdirectory's lines | the message's part expected, or empty when it configures
set(cases
  "all_ask|add_test(NAME a COMMAND true)\nadd_test(NAME b COMMAND true)\nquib_requires_wine_prefix(a b)|"
  "one_per_call|add_test(NAME a COMMAND true)\nquib_requires_wine_prefix(a)\nadd_test(NAME b COMMAND true)\nquib_requires_wine_prefix(b)|"
  "added_after_the_call|add_test(NAME a COMMAND true)\nquib_requires_wine_prefix(a)\nadd_test(NAME late COMMAND true)|without the wine_prefix fixture in [^ ]*/sub: late\\."
  "fixtures_set_anew|add_test(NAME a COMMAND true)\nquib_requires_wine_prefix(a)\nset_tests_properties(a PROPERTIES FIXTURES_REQUIRED other)|without the wine_prefix fixture in [^ ]*/sub: a\\."
  "directory_never_asks|add_test(NAME x COMMAND true)\nadd_test(NAME y COMMAND true)|fixture \\([^ ]*/sub: x, y\\)"
)

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 lines)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 2)
    list(GET fields 2 expected)
  endif()
  string(REPLACE "\\n" "\n" lines "${lines}")

  set(project ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${project})
  file(WRITE ${project}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\nproject(check NONE)\nenable_testing()\n"
       "set(QUIB_WINE wine)\nset(QUIB_WINESERVER wineserver)\nset(QUIB_WINEPREFIX \${CMAKE_BINARY_DIR}/wine)\n"
       "include(${WINE_PREFIX_MODULE})\nadd_subdirectory(sub)\n")
  file(WRITE ${project}/sub/CMakeLists.txt "${lines}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps its messages; the expected parts are matched across the breaks.
  string(REGEX REPLACE "[ \n]+" " " err_words "${err}")

  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failures "${name}: expected to configure, failed:\n${err}\n")
    else()
      # The fixture is really there for CTest: every test of the subdirectory waits for it.
      execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${project}/build/sub/CTestTestfile.cmake OUTPUT_VARIABLE ctest_file)
      string(REGEX MATCHALL "FIXTURES_REQUIRED \"[^\"]*wine_prefix" asked "${ctest_file}")
      string(REGEX MATCHALL "add_test\\(" added "${ctest_file}")
      list(LENGTH asked asked_count)
      list(LENGTH added added_count)
      if(NOT asked_count EQUAL added_count OR added_count EQUAL 0)
        string(APPEND failures "${name}: ${asked_count} of ${added_count} tests require wine_prefix:\n${ctest_file}\n")
      endif()
    endif()
  elseif(status EQUAL 0)
    string(APPEND failures "${name}: configured, expected a failure matching '${expected}'\n")
  elseif(NOT err_words MATCHES "${expected}")
    string(APPEND failures "${name}: the failure does not match '${expected}':\n${err}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
