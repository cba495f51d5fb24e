# The quib grammar's tests: the text form on its own, and the parse of every command
# family through the whole grammar.
quib_add_test(text_form_test SOURCES text_form_test.cpp LIBS quib::cli)
# The record and refusal tables' helpers, shared by the grammar and to_args tests.
add_library(grammar_test_support OBJECT grammar_test_support.cpp)
target_link_libraries(grammar_test_support PUBLIC quib::cli GTest::gtest)
quib_test_code(grammar_test_support)
quib_add_test(grammar_test
  SOURCES
    grammar_entry_test.cpp
    grammar_messaging_test.cpp
    grammar_workflow_test.cpp
    grammar_live_test.cpp
  LIBS grammar_test_support
)
# The version the root must report: the project's.
target_compile_definitions(grammar_test PRIVATE QUIB_PROJECT_VERSION="${PROJECT_VERSION}")
# The escape table built from ICU at build time, checked against ICU itself.
quib_add_test(escaped_code_points_test SOURCES escaped_code_points_test.cpp LIBS quib::cli ICU::uc)
quib_add_test(to_args_test SOURCES to_args_test.cpp LIBS grammar_test_support)
