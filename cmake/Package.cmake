# The Debian packages, one per audience, each made by CPack from one install component
# (cmake/Install.cmake):
#
#     bash scripts/package.sh       (configures build/package with Debian's multiarch
#                                    library folder, runs CPack there, checks, lintian)
#
#   libquib-grammar-dev  (dev, quib-gen)  to build against the grammar
#   quib-parse           (inspector)      to try quib command lines
#
# quib's own pages and completions (quib-docs) are in neither: they document a command
# these packages do not ship, and belong in the package of the quib tool itself.
# Depends are computed from the installed binaries by dpkg-shlibdeps (dpkg-dev).
set(CPACK_GENERATOR DEB)
# The source package, which both binary packages name as their Source.
set(CPACK_PACKAGE_NAME quib-grammar)
set(CPACK_PACKAGE_VENDOR "The quib grammar maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dev quib-gen inspector)
# One package per group, and a component in none is a package of its own: the library
# and quib-gen make one package, whose settings below are the group's (DEV).
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENT_DEV_GROUP dev)
set(CPACK_COMPONENT_QUIB-GEN_GROUP dev)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${CPACK_PACKAGE_NAME})
# Each description's first line is its synopsis; CPACK_PACKAGE_DESCRIPTION_SUMMARY stays
# unset, as CPack would put it above both.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libquib-grammar-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "command-line grammar of quib (development files)
The grammar of the quib command line (a tool that carries messages between
agent sessions through inboxes called perches) parses a command line into a
typed record. This package holds the grammar and its parser engine as static
C++20 libraries with their headers, a CMake package (quibGrammar) and a
pkg-config file (quib-grammar), and quib-gen, which writes completions, manual
pages, a reference and a snapshot from a command tree.")
set(CPACK_DEBIAN_INSPECTOR_PACKAGE_NAME quib-parse)
set(CPACK_DEBIAN_INSPECTOR_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_INSPECTOR_DESCRIPTION
    "inspector for quib command lines
The grammar of the quib command line (a tool that carries messages between
agent sessions through inboxes called perches) parses a command line into a
typed record. quib-parse parses a quib command line, or a batch of them, and
shows the record or the refusal, as text or JSON, without running anything.")
set(QUIB_PACKAGE_MAINTAINER "quib grammar maintainers <maintainers@users.noreply.c-seed-fd2870ae.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUIB_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # NAME_VERSION_ARCH.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/vendor-completions.cmake)

# What Debian asks of every package: its copyright, its changelog (gzip -9n, so that
# the same build gives the same bytes) and the overrides of lintian tags it means.
# The changelog is the source package's, kept in the repository (scripts/release.sh puts
# each release's notes at its top), so both packages carry the same one.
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
# A library-only build installs the library's two and packages nothing: its package
# would lack quib-gen under the name of the one that holds it.
set(quib_packaged DEV INSPECTOR)
if(QUIB_LIBRARY_ONLY)
  set(quib_packaged DEV)
endif()
foreach(component IN LISTS quib_packaged)
  string(TOLOWER ${component} name)
  install(FILES ${quib_debian_dir}/copyright ${quib_debian_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${component}_PACKAGE_NAME} COMPONENT ${name})
endforeach()
if(QUIB_LIBRARY_ONLY)
  return()
endif()
install(FILES ${quib_debian_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${CPACK_DEBIAN_INSPECTOR_PACKAGE_NAME} COMPONENT inspector)

include(CPack)
