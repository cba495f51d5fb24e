# Installs the grammar as the CMake package `quibGrammar`, so that another project can
# `find_package(quibGrammar)` and link `quib::cli` (which brings `quib::cmdline`).
#
# Each file belongs to one install component, one per audience; each Debian package is
# made from one or two of them (cmake/Package.cmake):
#   dev        the library alone: libraries, headers, CMake package, pkg-config file and
#              the library's copyright and changelog (`cmake --install DIR --component dev`,
#              or all a library-only build installs, QUIB_LIBRARY_ONLY)
#   quib-gen   quib-gen with its page and completions (tools/quib-gen); packaged with dev
#   inspector  quib-parse with its page and completions
#   quib-docs  quib's own pages and completions, for the package of the quib tool, which
#              ships the command they document (`cmake --install DIR --component quib-docs`)
# A plain `cmake --install` installs all but quib-docs, which is installed only when named.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(quib_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quibGrammar)

# Consumers write quib::cmdline, not quib::quib_cmdline.
set_target_properties(quib_cmdline PROPERTIES EXPORT_NAME cmdline)

install(TARGETS quib_cmdline quib_cli EXPORT quibGrammarTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT dev)
# The public headers are the folder include/quib as it stands, and nothing else: a
# consumer reaches them as <quib/cli/...> and <quib/cmdline/...> with the folder above
# quib/ as its include directory, so no folder or namespace of its own (cli/, cmdline/)
# can meet the library's. The private headers sit beside their sources in src/ and the
# generators and the release gate, build tools of this project, install nothing.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quib DESTINATION include COMPONENT dev)
install(EXPORT quibGrammarTargets NAMESPACE quib:: DESTINATION ${quib_package_dir} COMPONENT dev)

# The grammar's Unicode table is compiled in, so the package needs nothing of ICU.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/quibGrammarConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/quibGrammarConfig.cmake INSTALL_DESTINATION ${quib_package_dir})
# A minor version may change the grammar; patch versions keep it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quibGrammarConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quibGrammarConfig.cmake ${PROJECT_BINARY_DIR}/quibGrammarConfigVersion.cmake
        DESTINATION ${quib_package_dir} COMPONENT dev)

# The same libraries for builds that use pkg-config, in one of two forms chosen when the
# tree is installed (cmake/InstallPkgConfig.cmake), as only then is its prefix known
# (`--prefix`, CPack's /usr):
# - under /usr or /usr/local the prefix is written as it is, so pkg-config drops
#   `-I/usr/include` and `-L/usr/lib/...` as the system's own folders (and GCC ignores
#   `-I/usr/local/include` as one of its own) and the headers stay system headers, whose
#   warnings a consumer's -Wall -Wextra -Werror do not reach;
# - under any other prefix it is found from where the file lies (`${pcfiledir}/../..`),
#   so the installed tree still works after it is moved.
set(quib_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH quib_pc_up /prefix/${quib_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" quib_pc_up "${quib_pc_up}")
foreach(form IN ITEMS usr usr/local relocatable)
  if(form STREQUAL "relocatable")
    set(QUIB_PC_PREFIX "\${pcfiledir}/${quib_pc_up}")
  else()
    set(QUIB_PC_PREFIX /${form})
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/quib-grammar.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${form}/quib-grammar.pc
                 @ONLY)
endforeach()
install(CODE "set(QUIB_PC_DIR ${quib_pc_dir})\nset(QUIB_PC_FORMS ${PROJECT_BINARY_DIR}/pkgconfig)" COMPONENT dev)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallPkgConfig.cmake COMPONENT dev)

# The inspector, for trying the installed grammar by hand.
if(NOT TARGET quib-parse)
  return()
endif()
install(TARGETS quib-parse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT inspector)
# Its README is the one description of its answers (JSON fields, batch modes, statuses):
# it goes with the program, beside the package's copyright.
install(FILES ${PROJECT_SOURCE_DIR}/tools/quib-parse/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quib-parse
        COMPONENT inspector)
