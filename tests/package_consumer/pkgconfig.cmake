# Builds the consumer's main.cpp, and own_names.cpp with the program's own headers first,
# each with one compiler call whose flags come from `pkg-config --cflags --libs
# quib-grammar`, with pkg-config looking in the installed prefix PREFIX alone, then runs
# them. Run with cmake -P; CONSUMER_FLAGS are extra compile and link flags (the
# sanitizers).
foreach(var PREFIX LIBDIR CONSUMER_DIR WORK_DIR CXX_COMPILER PKG_CONFIG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pkgconfig.cmake needs -D${var}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(ENV{PKG_CONFIG_LIBDIR} ${PREFIX}/${LIBDIR}/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs quib-grammar OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "pkg-config --cflags --libs quib-grammar: ${flags}")
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CONSUMER_FLAGS}")

execute_process(COMMAND ${CXX_COMPILER} -std=c++20 ${extra} ${CONSUMER_DIR}/main.cpp -o ${WORK_DIR}/consumer ${flags}
                COMMAND_ERROR_IS_FATAL ANY)
expect_consumer_output(${WORK_DIR}/consumer)
# The program's own cli/ and cmdline/ headers come before the package's flags.
execute_process(COMMAND ${CXX_COMPILER} -std=c++20 ${extra} -I${CONSUMER_DIR}/own ${CONSUMER_DIR}/own_names.cpp
                        -o ${WORK_DIR}/own_names ${flags}
                COMMAND_ERROR_IS_FATAL ANY)
expect_own_names_output(${WORK_DIR}/own_names)
