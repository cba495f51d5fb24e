# Installs the grammar as the CMake package `quibGrammar`, so that another project can
# `find_package(quibGrammar)` and link `quib::cli` (which brings `quib::cmdline`).
#
# Each file belongs to one install component, one per audience, and each Debian package
# is made from one component (cmake/Package.cmake):
#   dev        libraries, headers, CMake package, pkg-config file, quib-gen with its page
#              and completions (tools/quib-gen)
#   inspector  quib-parse with its page and completions
#   quib-docs  quib's own pages and completions, for the package of the quib tool, which
#              ships the command they document (`cmake --install DIR --component quib-docs`)
# A plain `cmake --install` installs all three.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(quib_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quibGrammar)
# Where the headers go; the targets' INSTALL_INTERFACE and the pkg-config file name it too.
set(quib_include_dir include/quib)

# Consumers write quib::cmdline, not quib::quib_cmdline.
set_target_properties(quib_cmdline PROPERTIES EXPORT_NAME cmdline)

install(TARGETS quib_cmdline quib_cli EXPORT quibGrammarTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT dev)
# Every header goes under the project's own folder, `include/quib`, never into a
# generic top-level one such as `include/cli`. The targets (and pkg-config) name
# `include/quib` as the include directory, and the headers include each other as
# "cmdline/..." and "cli/..." as they do in the source tree, so a consumer's include
# lines are the same as the project's own. The generators' headers stay out: their library is a build tool of this project and
# is not installed, so its headers would promise what no installed file provides. So do
# the engine's internal ones (the documentation model), which no public header includes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/cmdline/ DESTINATION ${quib_include_dir}/cmdline COMPONENT dev
        FILES_MATCHING PATTERN "*.h" PATTERN "gen" EXCLUDE PATTERN "internal" EXCLUDE)
# The command descriptions and the machinery that declares them are the grammar's own:
# a consumer uses the records, the parse entry, the text form and the field views.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/cli/ DESTINATION ${quib_include_dir}/cli COMPONENT dev
        FILES_MATCHING PATTERN "*.h" PATTERN "internal" EXCLUDE)
install(EXPORT quibGrammarTargets NAMESPACE quib:: DESTINATION ${quib_package_dir} COMPONENT dev)

# The grammar's Unicode table is compiled in, so the package needs nothing of ICU.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/quibGrammarConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/quibGrammarConfig.cmake INSTALL_DESTINATION ${quib_package_dir})
# A minor version may change the grammar; patch versions keep it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quibGrammarConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quibGrammarConfig.cmake ${PROJECT_BINARY_DIR}/quibGrammarConfigVersion.cmake
        DESTINATION ${quib_package_dir} COMPONENT dev)

# The same libraries for builds that use pkg-config. The prefix is found from where the
# file lies, so the tree can be installed under any prefix (and packaged) as it is.
set(quib_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH QUIB_PC_PREFIX_FROM_PCDIR /prefix/${quib_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" QUIB_PC_PREFIX_FROM_PCDIR "${QUIB_PC_PREFIX_FROM_PCDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quib-grammar.pc.in ${PROJECT_BINARY_DIR}/quib-grammar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quib-grammar.pc DESTINATION ${quib_pc_dir} COMPONENT dev)

# The inspector, for trying the installed grammar by hand.
install(TARGETS quib-parse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT inspector)
# Its README is the one description of its answers (JSON fields, batch modes, statuses):
# it goes with the program, beside the package's copyright.
install(FILES ${PROJECT_SOURCE_DIR}/tools/quib-parse/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quib-parse
        COMPONENT inspector)
