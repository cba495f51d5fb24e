# The parse-check suite's check helpers, tried on records built by hand.
quib_add_test(suite_checks_test SOURCES suite_checks_test.cpp LIBS quib::suite_checks)
