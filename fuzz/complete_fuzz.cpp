// Fuzz target of the completion engine. The input's first bytes declare a small command
// tree (random_tree.h), taken only when the declaration checks find no fault in it; the
// rest, split at NUL, is a line up to the cursor, its last word the one at the cursor.
// What is offered there agrees with the parser (complete_check.h), and the reply holds
// one line per candidate and the directive line.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/declaration_checks.h>
#include "complete_check.h"
#include "fuzz_check.h"
#include "random_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in({reinterpret_cast<const char*>(data), size});
  const quib::cmdline::Command root = fuzz::random_tree(in);
  if (!quib::cmdline::declaration_faults(root).empty()) return 0;
  std::vector<std::string> words = fuzz::words_of("prog", in.rest());
  const std::string current = words.back();
  words.pop_back();
  if (const std::string fault = fuzz::completion_disagreement(root, words, current); !fault.empty()) {
    std::string line;
    for (const std::string& w : words) line += w + " ";
    fuzz::fail(fault, line + "[" + current + "]");
  }
  const std::string reply = quib::cmdline::completion_reply(quib::cmdline::complete(root, words, current));
  if (!reply.starts_with(quib::cmdline::completion_format) || !reply.ends_with("\n") ||
      reply.substr(reply.rfind('\n', reply.size() - 2) + 1).front() != ':') {
    fuzz::fail("a reply without its format line or directive line", reply);
  }
  return 0;
}
