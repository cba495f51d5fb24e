# Which install component, and so which Debian package, gets each installed file.
add_test(NAME install_components
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DGEN=$<TARGET_FILE:quib-gen>
                 -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DZSH_DIR=${QUIB_ZSH_COMPLETIONS_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_components_work
                 -DLIBRARY_DOC=${PROJECT_SOURCE_DIR}/docs/library.md -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/install_components.cmake)
# The library-only build (the library preset): configured without the test frameworks,
# it builds the two libraries alone and installs component dev alone.
add_test(NAME library_only
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/library_only_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/library_only.cmake)

# The pkg-config file each prefix gets, and a moved tree's.
find_program(QUIB_PKG_CONFIG NAMES pkgconf pkg-config REQUIRED)
add_test(NAME pkgconfig_forms
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
                 -DPKG_CONFIG=${QUIB_PKG_CONFIG} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/pkgconfig_forms_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/pkgconfig_forms.cmake)
# After a package build has configured its own tree, this build installs where
# docs/library.md says (scripts/package.sh --configure-only: the configure is where the
# locations once leaked into build/release's cache).
add_test(NAME package_locations
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_locations.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/package_locations_work ${QUIB_PKG_CONFIG})
# Installing the build rewrites its install manifest, as the other installing tests do.
set_tests_properties(install_components pkgconfig_forms package_locations PROPERTIES RUN_SERIAL TRUE)

# Below C++20 each installed header stops a consumer with one error naming the flag.
add_test(NAME cxx_standard_check
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cxx_standard_check.sh ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR}/include
                 ${CMAKE_CURRENT_BINARY_DIR}/cxx_standard_check_work)

# Each installed header compiles on its own, with nothing but the installed include
# folder on the path: a file that includes only it gets all it needs. One generated file
# per header, compiled with the build's warnings, linked into nothing; not again under
# the sanitizers, where nothing of it runs.
if(NOT QUIB_SANITIZE)
  file(GLOB_RECURSE quib_public_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/include
       ${PROJECT_SOURCE_DIR}/include/quib/*.h)
  set(quib_header_units "")
  foreach(header IN LISTS quib_public_headers)
    string(MAKE_C_IDENTIFIER "${header}" unit)
    set(unit_file ${CMAKE_CURRENT_BINARY_DIR}/public_headers_alone/${unit}.cpp)
    file(CONFIGURE OUTPUT ${unit_file} CONTENT "#include <${header}>\n")
    list(APPEND quib_header_units ${unit_file})
  endforeach()
  add_library(public_headers_alone OBJECT ${quib_header_units})
  target_include_directories(public_headers_alone PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_compile_features(public_headers_alone PRIVATE cxx_std_20)
endif()
