# Compresses every page in DIR beside itself (page.1 → page.1.gz), as installed manual
# pages are: -n leaves the name and time out of the header, so the output is reproducible.
file(GLOB pages "${DIR}/*.1")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nkf "${page}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${page}")
  endif()
endforeach()
