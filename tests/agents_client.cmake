# An agent's session with the worked example through the protocol's own TypeScript SDK
# client and Ajv (pinned in tests/mcp_client, installed by scripts/deps.sh): the calls
# made back from the suite's records are written by records_to_calls first.
add_executable(records_to_calls ${CMAKE_CURRENT_LIST_DIR}/mcp_client/records_to_calls.cpp)
target_link_libraries(records_to_calls PRIVATE quib::cli nlohmann_json::nlohmann_json)
find_program(QUIB_NODE node)
if(QUIB_NODE)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/mcp_client_work)
  add_test(NAME mcp_sdk_client
           COMMAND bash -c "mkdir -p '${work}' && '$<TARGET_FILE:records_to_calls>' '${PROJECT_SOURCE_DIR}/bench/suite_lines.jsonl' > '${work}/calls.jsonl' && '${QUIB_NODE}' '${CMAKE_CURRENT_LIST_DIR}/mcp_client/client_test.mjs' '$<TARGET_FILE:quib_example>' '${PROJECT_SOURCE_DIR}/docs/tools.json' '${work}/calls.jsonl'")
endif()
