// Fuzz target of the inspector's batch answering: any bytes as the first line of a batch
// (up to its first line feed, as the line reader gives it), read as a JSON array of words
// and as a shell line, get exactly one answer, or none for a line the batch skips (blank,
// or a shell comment). With --json that answer is one JSON object on one line, carrying
// line number 1 and its outcome: `ok` with the record and its canonical words, which give
// the same answer again, or a refusal's kind (BadInput among them) and message. Without
// --json it is one line of valid UTF-8 after "1: ", and perhaps one note line after it.
// All the bytes, read as a script, get one JSON object per call or unreadable part, each
// at a place inside the script, and a summary last whose counts agree with them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch.h"
#include "fuzz_check.h"
#include "scripts/answer.h"
#include "scripts/script_check.h"

namespace {

/// The answer to `line` as a batch's first line, checked to be whole lines of the right
/// shape; empty for a skipped line.
std::string answer(std::string_view line, quib_parse::BatchOptions options) {
  quib_parse::Batch batch(options);
  std::string out;
  batch.answer(out, line);
  if (batch.counts().answered == 0) {
    if (!out.empty()) fuzz::fail("a skipped line was answered", out);
    if (!options.shell && !quib::scripts::is_blank(line)) fuzz::fail("a line that is not blank was skipped", out);
    return out;
  }
  if (!options.shell && quib::scripts::is_blank(line)) fuzz::fail("a blank line was answered", out);
  if (out.empty() || out.back() != '\n') fuzz::fail("an answer that is not whole lines", out);
  out.pop_back();
  if (options.json) {
    fuzz::expect_one_line("an answer", out);
    return out;
  }
  const std::size_t second = out.find('\n');
  const std::string first_line = out.substr(0, second);
  fuzz::expect_one_line("an answer", first_line);
  if (!first_line.starts_with("1: ")) fuzz::fail("an answer without its line number", out);
  if (second != std::string::npos) {
    const std::string note = out.substr(second + 1);
    fuzz::expect_one_line("a note", note);
    if (!note.starts_with("1: note: ")) fuzz::fail("a second line that is not a note", out);
  }
  return out;
}

void check_json(const std::string& text, bool shell) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) fuzz::fail("an answer that is not a JSON object", text);
  if (!doc.contains("line") || doc["line"] != 1) fuzz::fail("an answer without its line number", text);
  if (!doc.contains("ok") || !doc["ok"].is_boolean()) fuzz::fail("an answer without a boolean \"ok\"", text);
  if (!doc.contains("outcome") || !doc["outcome"].is_string()) fuzz::fail("an answer without an outcome", text);
  const std::string outcome = doc["outcome"].get<std::string>();
  if (!doc["ok"].get<bool>()) {
    if (!doc.contains("kind") || !doc["kind"].is_string() || !doc.contains("message") || !doc["message"].is_string()) {
      fuzz::fail("a refusal without a kind and a message", text);
    }
    const bool unreadable = doc["kind"] == quib::scripts::bad_input_kind;
    if (unreadable != (outcome == "unreadable")) fuzz::fail("an unreadable line's kind and outcome disagree", text);
    if (!unreadable && doc["status"] != (outcome == "report" ? 0 : 2)) {
      fuzz::fail("a refusal's outcome and status disagree", text);
    }
    return;
  }
  if (outcome != "record" || doc["status"] != 0) fuzz::fail("a record whose outcome or status is not a record's", text);
  if (!doc.contains("text") || !doc.contains("record") || !doc.contains("args") || !doc["args"].is_array()) {
    fuzz::fail("a record answer without text, record and args", text);
  }
  if (shell) return;
  // The canonical words, sent as a batch line of their own, give the same answer.
  const std::string again = answer(doc["args"].dump(), {.json = true});
  if (again != text) fuzz::fail("the args of an answer give another answer", text + "\n" + again);
}

/// Checks `script` in SARIF and holds the report to one JSON document with a result per
/// finding and each result's place in the script.
void check_sarif(std::string_view script, std::size_t lines) {
  std::string out;
  quib::scripts::ScriptCheck checker({.format = quib::scripts::ReportFormat::Sarif}, out, [] {});
  checker.check("-", script);
  checker.finish(checker.counts().status(false));
  const auto doc = nlohmann::json::parse(out, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) fuzz::fail("a SARIF report that is not one JSON object", out);
  for (const auto& result : doc["runs"][0]["results"]) {
    const auto& region = result["locations"][0]["physicalLocation"]["region"];
    if (!region["startLine"].is_number() || region["startLine"] < 1 || region["startLine"] > lines ||
        region["startColumn"] < 1) {
      fuzz::fail("a SARIF result without its place in the script", result.dump());
    }
  }
}

/// Checks `script` with --json and holds the answers to their shape and the summary.
void check_script(std::string_view script) {
  std::string out;
  quib::scripts::ScriptCheck checker({.format = quib::scripts::ReportFormat::Json}, out, [] {});
  checker.check("-", script);
  checker.finish(checker.counts().status(false));
  std::size_t lines = 1;
  for (const char c : script) lines += c == '\n' ? 1 : 0;
  check_sarif(script, lines);
  std::size_t calls = 0;
  std::size_t unreadable = 0;
  std::size_t begin = 0;
  while (begin < out.size()) {
    const std::size_t end = out.find('\n', begin);
    if (end == std::string::npos) fuzz::fail("a script answer that is not whole lines", out);
    const std::string text = out.substr(begin, end - begin);
    begin = end + 1;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) fuzz::fail("a script answer that is not a JSON object", text);
    if (begin == out.size()) {
      if (!doc.contains("summary") || doc["summary"]["calls"] != calls || doc["summary"]["unreadable"] != unreadable) {
        fuzz::fail("a summary that does not count the answers", out);
      }
      return;
    }
    if (doc["file"] != "-" || !doc["line"].is_number() || !doc["column"].is_number() || doc["line"] < 1 ||
        doc["line"] > lines || doc["column"] < 1) {
      fuzz::fail("a script answer without its place in the script", text);
    }
    if (doc.contains("word_line") && (doc["word_line"] < doc["line"] || doc["word_line"] > lines)) {
      fuzz::fail("a finding placed before its call or past the script's end", text);
    }
    if (doc["outcome"] == "unreadable") {
      ++unreadable;
    } else if (doc["outcome"] != "unseen" && doc["outcome"] != "misread") {
      ++calls;
    }
  }
  fuzz::fail("a script check without its summary", out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  for (const bool shell : {false, true}) {
    const std::string json = answer(line, {.json = true, .shell = shell});
    if (!json.empty()) check_json(json, shell);
    answer(line, {.json = false, .shell = shell});
  }
  check_script(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
