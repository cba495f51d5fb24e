# The inspector: its JSON form and answers in-process, and the built quib-parse as a
# subprocess (single mode, --json, --batch, exit statuses, I/O failures).
quib_add_test(json_form_test SOURCES json_form_test.cpp LIBS quib_inspect)

quib_add_test(inspector_test SOURCES inspector_test.cpp LIBS nlohmann_json::nlohmann_json)
target_compile_definitions(inspector_test PRIVATE QUIB_PARSE_PATH="$<TARGET_FILE:quib-parse>")
add_dependencies(inspector_test quib-parse)

# The CMake package: install this build into a scratch prefix, then configure, build and
# run a small consumer project that finds it with find_package. Archives built with the
# sanitizers need their runtime at the consumer's link too.
set(consumer_flags "")
if(QUIB_SANITIZE)
  set(consumer_flags "-fsanitize=address,undefined")
endif()
add_test(NAME package_consumer
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DCONSUMER_DIR=${CMAKE_CURRENT_SOURCE_DIR}/package_consumer
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_consumer_work
                 "-DGENERATOR=${CMAKE_GENERATOR}" -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
                 -DCONSUMER_FLAGS=${consumer_flags}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/package_consumer/run.cmake)
set_tests_properties(package_consumer PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
