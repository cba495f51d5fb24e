# The release gate (src/release): the snapshot model, the compatibility check, the version
# policy and the notes, in one executable so that nlohmann-json's templates are compiled
# once; then quib-gen's release commands as a user runs them, the release check of this
# build's grammar against the newest kept release, and the release script in a scratch copy.
quib_add_test(release_test
  SOURCES release_snapshot_test.cpp release_compat_test.cpp release_version_test.cpp release_notes_test.cpp
  LIBS quib::release quib::cli)

# The grammar as built, held to the newest release kept in docs/releases: it fails,
# naming each breaking difference, until the project's major version is raised above it.
add_test(NAME release_check COMMAND quib-gen release-check ${PROJECT_SOURCE_DIR}/docs/releases)

# scripts/release.sh in a scratch copy of the repository, with this build's quib-gen.
add_test(NAME release_script
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGEN=$<TARGET_FILE:quib-gen>
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/release_script_work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/release_script.cmake)
