# Which install component, and so which Debian package, gets each installed file.
add_test(NAME install_components
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DGEN=$<TARGET_FILE:quib-gen>
                 -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DZSH_DIR=${QUIB_ZSH_COMPLETIONS_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_components_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/install_components.cmake)
# Installing the build rewrites its install manifest, as the other installing tests do.
set_tests_properties(install_components PROPERTIES RUN_SERIAL TRUE)
