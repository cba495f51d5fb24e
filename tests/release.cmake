# Releases: the version step, the release check's decision and the release notes.
quib_add_test(gen_release_test SOURCES gen_release_test.cpp LIBS quib::cmdline_gen)
