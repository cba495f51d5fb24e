# Tests of the command-line parser engine, one executable per module.
quib_add_test(cmdline_parse_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_parse_test.cpp LIBS quib::cmdline)
quib_add_test(cmdline_error_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_error_test.cpp LIBS quib::cmdline)
quib_add_test(cmdline_matches_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_matches_test.cpp LIBS quib::cmdline)
quib_add_test(cmdline_render_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_render_test.cpp LIBS quib::cmdline)
quib_add_test(cmdline_value_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_value_test.cpp LIBS quib::cmdline)
quib_add_test(cmdline_declaration_checks_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_declaration_checks_test.cpp LIBS quib::cmdline)
quib_add_test(cmdline_command_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cmdline_command_test.cpp LIBS quib::cmdline)
