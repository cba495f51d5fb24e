# What a cross build (the `windows` preset) takes from the build machine instead of the
# target's tree, which holds no ICU, nlohmann-json or GoogleTest.

# escape_table_gen and width_table_gen run during the build, so they are built for the
# build machine with the build machine's compiler and ICU, as a project of their own.
include(ExternalProject)
set(quib_host_tools ${PROJECT_BINARY_DIR}/host-tools)
ExternalProject_Add(quib_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/escape-table
  BINARY_DIR ${quib_host_tools}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  BUILD_BYPRODUCTS ${quib_host_tools}/escape_table_gen ${quib_host_tools}/width_table_gen)
set(QUIB_ESCAPE_TABLE_GEN ${quib_host_tools}/escape_table_gen)
set(QUIB_ESCAPE_TABLE_GEN_DEPENDS quib_host_tools ${quib_host_tools}/escape_table_gen)
set(QUIB_WIDTH_TABLE_GEN ${quib_host_tools}/width_table_gen)
set(QUIB_WIDTH_TABLE_GEN_DEPENDS quib_host_tools ${quib_host_tools}/width_table_gen)

# nlohmann-json is headers only and the same for every target: the build machine's copy,
# seen through a folder that holds nothing else, so that no other header of the build
# machine's /usr/include can stand in for the target's.
find_path(QUIB_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(quib_nlohmann_view ${PROJECT_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${quib_nlohmann_view})
file(CREATE_LINK ${QUIB_NLOHMANN_INCLUDE}/nlohmann ${quib_nlohmann_view}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${quib_nlohmann_view})

# GoogleTest built from the sources Debian ships (package googletest), for the target;
# its targets are GTest::gtest and GTest::gtest_main, as find_package(GTest) names them.
set(QUIB_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# GoogleTest's own code is not held to this project's warnings.
get_directory_property(quib_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${QUIB_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${quib_compile_options}")
# Compiled unoptimised, like the tests themselves: the framework's speed is not what they
# measure, and at -O2 its one source is the longest compile of the Windows build.
target_compile_options(gtest PRIVATE ${QUIB_TEST_OPTIMIZATION})
target_compile_options(gtest_main PRIVATE ${QUIB_TEST_OPTIMIZATION})

# Wine's prefix, set up by one test before the others run.
include(${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
