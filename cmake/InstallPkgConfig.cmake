# Run by `cmake --install` (cmake/Install.cmake sets QUIB_PC_DIR, where the file goes under
# the prefix, and QUIB_PC_FORMS, the build's folder of its forms): installs the
# pkg-config file whose prefix suits the prefix being installed to. /usr and /usr/local
# are written as they are; any other prefix gets the form that finds it from the file's
# own place.
string(REGEX REPLACE "(.)/+$" "\\1" quib_prefix "${CMAKE_INSTALL_PREFIX}")
if(quib_prefix STREQUAL "/usr" OR quib_prefix STREQUAL "/usr/local")
  string(SUBSTRING "${quib_prefix}" 1 -1 quib_pc_form)
else()
  set(quib_pc_form relocatable)
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUIB_PC_DIR}" TYPE FILE
     FILES "${QUIB_PC_FORMS}/${quib_pc_form}/quib-grammar.pc")
