# Releases: quib-gen's release commands as a user runs them; the release check of this
# build's grammar against the newest kept release; the release script in a scratch copy.
# (The version step, the check's decision and the notes in-process are gen_release_test.cpp,
# built into gen_test.)

# The grammar as built, held to the newest release kept in docs/releases: it fails,
# naming each breaking difference, until the project's major version is raised above it.
add_test(NAME release_check COMMAND quib-gen release-check ${PROJECT_SOURCE_DIR}/docs/releases)

# scripts/release.sh in a scratch copy of the repository, with this build's quib-gen.
add_test(NAME release_script
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGEN=$<TARGET_FILE:quib-gen>
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/release_script_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/release_script.cmake)
