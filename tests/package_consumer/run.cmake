# Configures, builds and runs the consumer project in CONSUMER_DIR against the installed
# prefix PREFIX alone, in WORK_DIR. Run with cmake -P; CONSUMER_FLAGS are extra compile
# and link flags (the sanitizers); VERSION is the version the consumer asks for.
foreach(var PREFIX CONSUMER_DIR WORK_DIR GENERATOR CXX_COMPILER VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run.cmake needs -D${var}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${PREFIX}
                        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DQUIB_VERSION=${VERSION}
                        "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
                        "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} COMMAND_ERROR_IS_FATAL ANY)
expect_consumer_output(${build}/consumer)
expect_dispatch_output(${build}/dispatch)
expect_own_names_output(${build}/own_names)
