# Edits of a snapshot's JSON shared by the scripts that run quib-gen and scripts/release.sh
# on snapshots edited by hand (included with `include()` from a `cmake -P` script).

# without_member(OUT JSON COMMAND ID): JSON with ID left out of the group of the top-level
# command at index COMMAND, as the grammar declares a group without the argument.
function(without_member out json command id)
  string(JSON type TYPE "${json}" root subcommands ${command} group)
  if(type STREQUAL "OBJECT")
    string(JSON count LENGTH "${json}" root subcommands ${command} group members)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON member GET "${json}" root subcommands ${command} group members ${i})
      if(member STREQUAL id)
        string(JSON json REMOVE "${json}" root subcommands ${command} group members ${i})
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${json}" PARENT_SCOPE)
endfunction()
