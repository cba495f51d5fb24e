# Checks that a committed output of quib-gen (KIND: markdown or snapshot, file COMMITTED)
# is what quib-gen writes now. On a difference it prints the difference and how to
# update the file: for the snapshot, first the compatibility check's list of changes
# from the committed grammar to the current one, then a unified diff of the text.
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${COMMITTED} NAME)
set(fresh ${WORK_DIR}/${name})
execute_process(COMMAND ${GEN} ${KIND} --output ${fresh} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quib-gen ${KIND} failed with status ${status}")
endif()
if(NOT EXISTS ${COMMITTED})
  message(FATAL_ERROR "${COMMITTED} is missing: run scripts/regen-docs.sh and commit it")
endif()
file(READ ${COMMITTED} before)
file(READ ${fresh} after)
if(before STREQUAL after)
  return()
endif()

# Printed as they come (stdout is passed through): message() would re-wrap the lines.
message(NOTICE "${COMMITTED} is out of date with the grammar.")
if(KIND STREQUAL "snapshot")
  message(NOTICE "Changes from the committed grammar to the current one:")
  execute_process(COMMAND ${GEN} compat ${COMMITTED} ${fresh})
  message(NOTICE "")
endif()
execute_process(COMMAND diff -u --label committed/${name} --label generated/${name} ${COMMITTED} ${fresh})
message(FATAL_ERROR "Run scripts/regen-docs.sh, review the difference and commit it.")
