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

# The server's variable is out of the environment when the handler runs; without it the
# program goes on to its own work (status 3 here).
add_executable(mcp_env_probe ${CMAKE_CURRENT_LIST_DIR}/mcp_client/env_probe.cpp)
target_link_libraries(mcp_env_probe PRIVATE quib::cmdline)
set(probe_call [=[{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"env"}}]=])
add_test(NAME mcp_variable_removed
         COMMAND bash -c "printf '%s\\n' '${probe_call}' | PROBE_MCP=1 '$<TARGET_FILE:mcp_env_probe>'")
set_tests_properties(mcp_variable_removed PROPERTIES
                     PASS_REGULAR_EXPRESSION "\"text\":\"unset\"" FAIL_REGULAR_EXPRESSION "\"text\":\"set\"")
add_test(NAME mcp_variable_unset_goes_on COMMAND bash -c "'$<TARGET_FILE:mcp_env_probe>' < /dev/null; test $? -eq 3")
