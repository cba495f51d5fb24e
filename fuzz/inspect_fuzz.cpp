// Fuzz target of the inspector's batch answering: any bytes as one input line (up to its
// first line feed, as the line reader gives it) get exactly one line of answer, or none
// for a blank line. With --json that line is one JSON object: `ok` with the record and its
// canonical words, which give the same answer again, or a refusal's kind (BadInput among
// them) and message. Without --json it is one line of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "answer.h"
#include "fuzz_check.h"

namespace {

/// The answer to `line` and whether it is exactly one line (or nothing for a blank one).
std::string answer(std::string_view line, bool json) {
  std::vector<std::string> scratch;
  std::string out;
  inspect::answer_batch_line(out, line, json, scratch);
  if (inspect::is_blank(line)) {
    if (!out.empty()) fuzz::fail("a blank line was answered", out);
    return out;
  }
  if (out.empty() || out.back() != '\n') fuzz::fail("an answer that is not one whole line", out);
  out.pop_back();
  fuzz::expect_one_line("an answer", out);
  return out;
}

void check_json(const std::string& text) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) fuzz::fail("an answer that is not a JSON object", text);
  if (!doc.contains("ok") || !doc["ok"].is_boolean()) fuzz::fail("an answer without a boolean \"ok\"", text);
  if (!doc["ok"].get<bool>()) {
    if (!doc.contains("kind") || !doc["kind"].is_string() || !doc.contains("message") || !doc["message"].is_string()) {
      fuzz::fail("a refusal without a kind and a message", text);
    }
    return;
  }
  if (!doc.contains("text") || !doc.contains("record") || !doc.contains("args") || !doc["args"].is_array()) {
    fuzz::fail("a record answer without text, record and args", text);
  }
  // The canonical words, sent as a batch line of their own, give the same answer.
  const std::string again = answer(doc["args"].dump(), true);
  if (again != text) fuzz::fail("the args of an answer give another answer", text + "\n" + again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  const std::string json = answer(line, true);
  if (!json.empty()) check_json(json);
  answer(line, false);
  return 0;
}
