# Tests of the command-line parser engine: one file per module, one executable for all
# of them, so the engine's templates and GoogleTest's are compiled once (a unity build).
quib_add_test(cmdline_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_parse_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_error_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_matches_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_doc_model_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_value_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_declaration_checks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_complete_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_word_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/native_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_escape_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_display_width_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cmdline_agents_test.cpp
  LIBS quib::cmdline nlohmann_json::nlohmann_json)
# The escaped code points built from ICU at build time, checked against ICU itself, where
# the build machine's ICU is the target's too.
if(NOT CMAKE_CROSSCOMPILING)
  target_sources(cmdline_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/cmdline_escaped_code_points_test.cpp)
  target_link_libraries(cmdline_test PRIVATE ICU::uc)
endif()
