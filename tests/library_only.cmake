# The library-only build as docs/library.md gives it (the `library` preset), configured
# into WORK_DIR from SOURCE_DIR with GoogleTest and Google Benchmark hidden from it: it
# configures, builds the two libraries and the build-time tools the engine's tables need
# and nothing else, and installs one component, dev, which install_components holds to
# the page's tables.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "library_only.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --preset library -B ${WORK_DIR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the library preset does not configure without GoogleTest and Google Benchmark:\n${out}${err}")
endif()

# What the build links, from Ninja's own list of the build's targets.
find_program(NINJA ninja REQUIRED)
execute_process(COMMAND ${NINJA} -C ${WORK_DIR} -t targets all OUTPUT_VARIABLE targets COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+: [A-Z_]*LINKER[^\n]*" linked "${targets}")
list(TRANSFORM linked REPLACE ":.*" "")
list(SORT linked)
set(expected src/cli/libquib_cli.a src/cmdline/libquib_cmdline.a tools/escape-table/escape_table_gen
             tools/escape-table/width_table_gen)
if(NOT linked STREQUAL expected)
  message(SEND_ERROR "the library preset builds ${linked}; expected ${expected}")
endif()

# The components its install scripts name (Ninja builds no list of them).
file(GLOB_RECURSE scripts ${WORK_DIR}/cmake_install.cmake)
set(components "")
foreach(script IN LISTS scripts)
  file(STRINGS ${script} lines REGEX "CMAKE_INSTALL_COMPONENT STREQUAL \"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "STREQUAL \"[^\"]+\"" named "${line}")
    list(TRANSFORM named REPLACE "STREQUAL \"([^\"]+)\"" "\\1")
    list(APPEND components ${named})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES components)
if(NOT components STREQUAL "dev")
  message(SEND_ERROR "the library preset installs the components '${components}', not dev alone")
endif()
