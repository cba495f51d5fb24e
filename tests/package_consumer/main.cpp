// Parses the quib command line given as arguments with the installed grammar, in the one
// call a program's main makes, and prints the record's text form. A refusal is printed
// where it belongs and ends the program (help and version: standard output, status 0;
// errors: standard error, status 2).
#include <cstdio>

#include "cli/main.h"
#include "cli/text_form.h"

int main(int argc, char** argv) {
  const cli::Cli cli = cli::parse_or_exit(argc, argv);
  std::puts(cli::text_form(*cli.command).c_str());
  return 0;
}
