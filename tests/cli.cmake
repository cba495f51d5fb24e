# The quib grammar's tests, one executable: the text form and the field views on their
# own, the parse of every command family through the whole grammar and the way back.
# The record and refusal tables' helpers, shared by the grammar and to_args tests.
add_library(grammar_test_support OBJECT grammar_test_support.cpp)
target_link_libraries(grammar_test_support PUBLIC quib::cli GTest::gtest)
quib_test_code(grammar_test_support)
quib_add_test(cli_test
  SOURCES
    text_form_test.cpp
    fields_test.cpp
    grammar_entry_test.cpp
    grammar_messaging_test.cpp
    grammar_workflow_test.cpp
    grammar_live_test.cpp
    to_args_test.cpp
    program_test.cpp
    declare_test.cpp
    cli_agents_test.cpp
  LIBS grammar_test_support nlohmann_json::nlohmann_json
)
target_compile_definitions(cli_test PRIVATE QUIB_SUITE_LINES="${PROJECT_SOURCE_DIR}/bench/suite_lines.jsonl")
# The version the root must report: the project's.
target_compile_definitions(cli_test PRIVATE QUIB_PROJECT_VERSION="${PROJECT_VERSION}")
