// Parses the quib command line given as arguments with the installed grammar, in the one
// call a program's main makes, and prints the record's text form. A refusal is printed
// where it belongs and ends the program (help and version: standard output, status 0;
// errors: standard error, status 2).
#include <cstdio>

#include <quib/cli/main.h>
#include <quib/cli/text_form.h>

int main(int argc, char** argv) {
  const quib::cli::Cli cli = quib::cli::parse_or_exit(argc, argv);
  std::puts(quib::cli::text_form(*cli.command).c_str());
  return 0;
}
