// The consumer's own cli/commands.h: a program with a cli/ folder and a cli namespace of
// its own, as command-line programs often have. Nothing here is the library's.
#pragma once

#include <string>

namespace cli {

/// The program's own list command, unrelated to the grammar's record of the same name.
struct List {
  std::string what = "the program's own cli::List";
};

}  // namespace cli
