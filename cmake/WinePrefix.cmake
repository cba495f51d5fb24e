# Included by the top-level directory of a cross build, whose tests run under Wine
# (QUIB_WINE, QUIB_WINEPREFIX: cmake/toolchains/mingw-w64-x86_64.cmake).
# Wine sets up its prefix on its first start, and programs that start it at once in a new
# prefix fail ("wine: chdir to /tmp/wine-.../server-...: No such file or directory"). So
# one test starts it first, as a fixture, and every test run under Wine requires it,
# wherever it is registered: quib_requires_wine_prefix(TESTS...) beside each add_test.
# With `ctest -j` on many processors a test that lacks it starts beside `wineboot` and
# fails at random, so the configure step holds every test to it (quib_check_wine_prefix).
#
# The fixture also keeps one Wine server up for all the tests, with the services Wine
# starts beside it, their output away from CTest's: a test that starts the server itself
# hands its output pipe to them, and CTest waits for that pipe to close until the server
# has ended, some seconds after the test's own program has (engine_fuzz_replay: 7 s for
# half a second's work). A server already up for the build's prefix is stopped first
# (a second one would not start: `wineserver -p` exits with 2). The server ends 30 s
# after its last program, or when the fixture's last test, wine_prefix_end, stops it.
# The boot's output goes to a log beside the prefix, printed when the boot fails.
find_program(QUIB_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine REQUIRED)
add_test(NAME wine_prefix
         COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${QUIB_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
                 sh -c [=[mkdir -p "$WINEPREFIX" && { { "$0" -k; "$0" -w; "$0" -p30 && "$1" wineboot --init; } </dev/null >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; exit 1; }; }]=]
                 ${QUIB_WINESERVER} ${QUIB_WINE})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)
# A server that has ended already leaves nothing to stop (wineserver -k then exits with 1).
add_test(NAME wine_prefix_end COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${QUIB_WINEPREFIX}
                                      sh -c [=["$0" -k 2>/dev/null; exit 0]=] ${QUIB_WINESERVER})
set_tests_properties(wine_prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix)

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
    if(NOT test MATCHES "^wine_prefix(_end)?$" AND NOT "wine_prefix" IN_LIST required)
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
    list(REMOVE_ITEM tests wine_prefix wine_prefix_end)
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
