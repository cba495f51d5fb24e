// Parses the quib command line given as arguments with the installed grammar and prints
// the record's text form (or the refusal's one-line form and status 2).
#include <cstdio>
#include <string>

#include "cli/grammar.h"
#include "cli/text_form.h"

int main(int argc, char** argv) {
  const auto result = cli::parse_args(argc, argv);
  if (!result.has_value()) {
    std::puts(result.error().text_form().c_str());
    return 2;
  }
  std::puts(result->command ? cli::text_form(*result->command).c_str() : "");
  return 0;
}
