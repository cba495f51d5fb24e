# The tests of a Windows build, run under Wine: the engine's and the grammar's unit tests,
# the parse-check suite, and those of the tools that need no POSIX shell or process calls
# (the others start programs with posix_spawn or read them through a pseudo-terminal).
include(${CMAKE_CURRENT_LIST_DIR}/cmdline.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cli.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/suite.cmake)
