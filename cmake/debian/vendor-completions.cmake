# Run by CPack on the staged files of each package, before it packs them: Debian's zsh
# reads the completions of packages from /usr/share/zsh/vendor-completions, and
# /usr/share/zsh/site-functions (zsh's own default, where `cmake --install` puts them)
# is not on its fpath.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(file MATCHES "^(.*/usr/share/zsh)/site-functions/([^/]+)$")
    file(MAKE_DIRECTORY ${CMAKE_MATCH_1}/vendor-completions)
    file(RENAME ${file} ${CMAKE_MATCH_1}/vendor-completions/${CMAKE_MATCH_2})
  endif()
endforeach()
file(GLOB folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/share/zsh/site-functions"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/zsh/site-functions")
foreach(folder IN LISTS folders)
  file(GLOB left ${folder}/*)
  if(NOT left)
    file(REMOVE_RECURSE ${folder})
  endif()
endforeach()
