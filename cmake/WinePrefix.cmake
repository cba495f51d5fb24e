# Included by the top-level directory of a cross build, whose tests run under Wine
# (QUIB_WINE, QUIB_WINEPREFIX: cmake/toolchains/mingw-w64-x86_64.cmake).
# Wine sets up its prefix on its first start, and programs that start it at once in a new
# prefix fail ("wine: chdir to /tmp/wine-.../server-...: No such file or directory"). So
# one test starts it first, as a fixture, and every test run under Wine requires it,
# wherever it is registered: quib_requires_wine_prefix(TESTS...) beside each add_test.
# With `ctest -j` on many processors a test that lacks it starts beside `wineboot` and
# fails at random, so the configure step holds every test to it (quib_check_wine_prefix).
add_test(NAME wine_prefix COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${QUIB_WINEPREFIX} WINEDEBUG=-all
                                  WINEDLLOVERRIDES=mscoree,mshtml= ${QUIB_WINE} wineboot --init)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)

# quib_requires_wine_prefix(TESTS...)
# The tests, all of the current directory, run only once Wine's prefix is set up. The
# first call in a directory also has that directory's tests checked at its end, when
# all of them are registered: a test's properties can only be read where it was added.
function(quib_requires_wine_prefix)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
  get_property(scheduled DIRECTORY PROPERTY QUIB_WINE_PREFIX_CHECK_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY QUIB_WINE_PREFIX_CHECK_SCHEDULED TRUE)
    cmake_language(DEFER CALL quib_check_directory_wine_prefix)
  endif()
endfunction()

# Fails when a test of the current directory does not require the fixture (one added
# after the call above, or whose FIXTURES_REQUIRED was set anew), and records the
# directory as checked.
function(quib_check_directory_wine_prefix)
  get_property(tests DIRECTORY PROPERTY TESTS)
  set(lacking "")
  foreach(test IN LISTS tests)
    get_test_property(${test} FIXTURES_REQUIRED required)
    if(NOT test STREQUAL "wine_prefix" AND NOT "wine_prefix" IN_LIST required)
      list(APPEND lacking ${test})
    endif()
  endforeach()
  if(lacking)
    list(JOIN lacking ", " lacking)
    message(FATAL_ERROR "Tests run under Wine without the wine_prefix fixture in ${CMAKE_CURRENT_SOURCE_DIR}: "
                        "${lacking}. Call quib_requires_wine_prefix() on them where they are added.")
  endif()
  set_property(GLOBAL APPEND PROPERTY QUIB_WINE_PREFIX_CHECKED ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# quib_check_wine_prefix()
# At the end of the top-level directory: every directory that holds a test (but the
# fixture's own) must have had its tests checked above, that is, must have asked for the
# fixture; a directory whose tests never did fails here, naming them.
function(quib_check_wine_prefix)
  get_property(checked GLOBAL PROPERTY QUIB_WINE_PREFIX_CHECKED)
  set(pending ${PROJECT_SOURCE_DIR})
  set(lacking "")
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
    list(REMOVE_ITEM tests wine_prefix)
    if(tests AND NOT dir IN_LIST checked)
      list(JOIN tests ", " tests)
      list(APPEND lacking "${dir}: ${tests}")
    endif()
  endwhile()
  if(lacking)
    list(JOIN lacking "; " lacking)
    message(FATAL_ERROR "Tests run under Wine without the wine_prefix fixture (${lacking}). "
                        "Call quib_requires_wine_prefix() on them where they are added.")
  endif()
endfunction()
cmake_language(DEFER CALL quib_check_wine_prefix)
