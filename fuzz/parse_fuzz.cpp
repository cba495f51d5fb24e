// Fuzz target: any bytes, split at NUL into words, parsed as a quib command line.
// A record must have a one-line text form; a refusal must carry a valid message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grammar.h"
#include "cli/text_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"quib"};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    words.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  const auto result = cli::parse_args(words);
  if (result.has_value()) {
    // A record from the parse entry always holds a command, and its text form is one line.
    if (!result->command) std::abort();
    if (cli::text_form(*result->command).find('\n') != std::string::npos) std::abort();
  } else {
    if (result.error().message().empty()) std::abort();
    if (result.error().text_form().find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
