# The inspector: its JSON form and answers in-process, and the built quib-parse as a
# subprocess (single mode, --json, --batch, exit statuses, I/O failures).
# One executable, so nlohmann-json, which both read the answers with, is compiled once.
quib_add_test(inspector_test SOURCES json_form_test.cpp inspector_test.cpp script_reader_test.cpp LIBS quib_parse_lib quib_test_process
              nlohmann_json::nlohmann_json)
target_compile_definitions(inspector_test PRIVATE QUIB_PARSE_PATH="$<TARGET_FILE:quib-parse>"
                                                 QUIB_PROJECT_VERSION="${PROJECT_VERSION}"
                                                 QUIB_SESSION_HOOK="${CMAKE_CURRENT_SOURCE_DIR}/session_hook.sh")
add_dependencies(inspector_test quib-parse)

# The installed grammar: install this build into a scratch prefix once, then build and
# run a small consumer against that prefix alone, once through the CMake package
# (find_package) and once through pkg-config. Archives built with the sanitizers need
# their runtime at the consumer's link too.
find_program(QUIB_PKG_CONFIG NAMES pkgconf pkg-config REQUIRED)
set(consumer_flags "")
if(QUIB_SANITIZE)
  set(consumer_flags "-fsanitize=address,undefined")
endif()
set(consumer_prefix ${CMAKE_CURRENT_BINARY_DIR}/package_prefix)
add_test(NAME package_install
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${consumer_prefix}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/package_consumer/install.cmake)
set_tests_properties(package_install PROPERTIES FIXTURES_SETUP quib_installed)

add_test(NAME package_consumer
         COMMAND ${CMAKE_COMMAND} -DPREFIX=${consumer_prefix}
                 -DCONSUMER_DIR=${CMAKE_CURRENT_SOURCE_DIR}/package_consumer
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_consumer_work
                 "-DGENERATOR=${CMAKE_GENERATOR}" -DCXX_COMPILER=${CMAKE_CXX_COMPILER} -DVERSION=${PROJECT_VERSION}
                 -DCONSUMER_FLAGS=${consumer_flags}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/package_consumer/run.cmake)
add_test(NAME package_consumer_pkgconfig
         COMMAND ${CMAKE_COMMAND} -DPREFIX=${consumer_prefix} -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
                 -DCONSUMER_DIR=${CMAKE_CURRENT_SOURCE_DIR}/package_consumer
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_consumer_pkgconfig_work
                 -DCXX_COMPILER=${CMAKE_CXX_COMPILER} -DPKG_CONFIG=${QUIB_PKG_CONFIG}
                 -DCONSUMER_FLAGS=${consumer_flags}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/package_consumer/pkgconfig.cmake)
# The code of docs/library.md, built against the same prefix: its C++ blocks through pkg-config,
# its CMake block as a consumer's project, whose program it runs once. Not again under
# the sanitizers: they would make the same compiles slower, and the one call that program
# makes is run under them by the consumer tests above and the worked example's.
set(quib_consumer_tests package_consumer package_consumer_pkgconfig)
if(NOT QUIB_SANITIZE)
  list(APPEND quib_consumer_tests package_library_doc_examples)
  add_test(NAME package_library_doc_examples
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_consumer/doc_examples.sh ${PROJECT_SOURCE_DIR}/docs/library.md
                   ${consumer_prefix} ${CMAKE_INSTALL_LIBDIR} ${CMAKE_CURRENT_BINARY_DIR}/package_library_doc_work
                   ${CMAKE_CXX_COMPILER} ${QUIB_PKG_CONFIG} "${CMAKE_GENERATOR}" ${consumer_flags})
endif()
set_tests_properties(${quib_consumer_tests}
                     PROPERTIES FIXTURES_REQUIRED quib_installed TIMEOUT 600)

# The script check's SARIF report against the SARIF 2.1.0 schema (vendored with its
# licence under third_party/sarif), validated by Debian's python3-jsonschema, on the
# session hook and on a script of every kind of finding the check has.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(QUIB_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_test(NAME sarif_schema
           COMMAND ${QUIB_SYSTEM_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/sarif_check.py $<TARGET_FILE:quib-parse>
                   ${PROJECT_SOURCE_DIR}/third_party/sarif/sarif-schema-2.1.0.json
                   ${CMAKE_CURRENT_SOURCE_DIR}/session_hook.sh)
endif()
