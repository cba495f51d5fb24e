# The Debian package, made by CPack from whatever install() puts in place:
#
#     cpack --preset release        (or bash scripts/package.sh, which also runs lintian)
#
# Its Depends are computed from the installed binaries by dpkg-shlibdeps (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quib-grammar)
set(CPACK_PACKAGE_VENDOR "The quib grammar maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "command-line grammar of quib, with its inspector")
# The long description; CPack puts the summary above it as the synopsis line.
set(CPACK_PACKAGE_DESCRIPTION
    "The grammar of the quib command line (a tool that carries messages between
agent sessions through inboxes called perches) parses a command line into a
typed record. This package holds the grammar and its parser engine as static
C++20 libraries with their headers, a CMake package (quibGrammar) and a
pkg-config file (quib-grammar); the inspector quib-parse, which parses a quib
command line and shows the record or the refusal, as text or JSON; quib-gen,
which writes what is generated from a command tree; and that output: manual
pages and bash, zsh and fish completions for quib, quib-parse and quib-gen.")
set(QUIB_PACKAGE_MAINTAINER "quib grammar maintainers <maintainers@users.noreply.c-seed-fd2870ae.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUIB_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quib-grammar_VERSION_ARCH.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# What Debian asks of every package: its copyright, its changelog (gzip -9n, so that
# the same build gives the same bytes) and the overrides of lintian tags it means.
# The changelog is kept in the repository: scripts/release.sh puts each release's notes
# at its top.
set(quib_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
set(quib_debian_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${quib_debian_dir}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${quib_debian_dir}/changelog COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides.in ${quib_debian_dir}/lintian-overrides @ONLY)
find_program(QUIB_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${quib_debian_dir}/changelog.gz
                   COMMAND ${QUIB_GZIP} -9nf -k ${quib_debian_dir}/changelog
                   DEPENDS ${quib_debian_dir}/changelog
                   COMMENT "Compressing the package's changelog")
add_custom_target(quib_package_docs ALL DEPENDS ${quib_debian_dir}/changelog.gz)
install(FILES ${quib_debian_dir}/copyright ${quib_debian_dir}/changelog.gz DESTINATION ${quib_doc_dir})
install(FILES ${quib_debian_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME})

include(CPack)
