#include "scripts/answer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/facts.h>
#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/escape.h>
#include <quib/cmdline/program.h>
#include "plain_text.h"
#include "scripts/json_form.h"

namespace quib::scripts {

using namespace std::string_view_literals;

namespace {

/// Collects the strings of a one-level JSON array and stops at the first other value,
/// without building a document: a batch line costs one pass over its bytes. A log line's
/// answer after its words is read through, not kept: the line must still be one JSON
/// document and nothing more.
class WordCollector {
 public:
  using Json = nlohmann::json;

  explicit WordCollector(std::vector<std::string>& words) : words_(words) {}

  [[nodiscard]] const std::string& problem() const noexcept { return problem_; }

  bool null() { return finished_ || refuse("null"); }
  bool boolean(bool /*unused*/) { return finished_ || refuse("a boolean"); }
  bool number_integer(Json::number_integer_t /*unused*/) { return finished_ || refuse("a number"); }
  bool number_unsigned(Json::number_unsigned_t /*unused*/) { return finished_ || refuse("a number"); }
  bool number_float(Json::number_float_t /*unused*/, const Json::string_t& /*unused*/) {
    return finished_ || refuse("a number");
  }
  bool binary(Json::binary_t& /*unused*/) { return refuse("binary data"); }
  bool string(Json::string_t& s) {
    if (finished_) return true;
    if (depth_ != 1) return refuse("a string");
    words_.push_back(std::move(s));
    ++count_;
    return true;
  }
  // The one object read is a stand-in's log line, whose first member "call" holds the
  // words; the rest of it is an answer, which reading stops before.
  bool start_object(std::size_t /*unused*/) {
    if (finished_) return true;
    if (depth_ != 0 || in_log_line_) return refuse("an object");
    in_log_line_ = true;
    return true;
  }
  bool key(Json::string_t& name) {
    if (finished_) return true;
    if (!in_log_line_ || !awaiting_call_ || name != "call") return refuse("an object");
    awaiting_call_ = false;
    return true;
  }
  bool end_object() { return finished_ || refuse("an object"); }
  bool start_array(std::size_t /*unused*/) {
    if (finished_) return true;
    if (depth_ != 0 || (in_log_line_ && awaiting_call_)) return refuse("an array");
    ++depth_;
    return true;
  }
  bool end_array() {
    if (finished_) return true;
    --depth_;
    if (in_log_line_) finished_ = true;
    return true;
  }
  bool parse_error(std::size_t /*unused*/, const std::string& /*unused*/, const Json::exception& error) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
    std::string_view what = error.what();
    if (const auto tag_end = what.find("] "); what.starts_with('[') && tag_end != std::string_view::npos) {
      what.remove_prefix(tag_end + 2);
    }
    problem_ = "not JSON: ";
    problem_ += what;
    return false;
  }

 private:
  bool refuse(std::string_view what) {
    if (depth_ == 0) {
      problem_ = "expected a JSON array of strings, got ";
      problem_ += what;
    } else {
      problem_ = "element ";
      problem_ += std::to_string(count_ + 1);
      problem_ += " is "sv;
      problem_ += what;
      problem_ += ", not a string"sv;
    }
    return false;
  }

  std::vector<std::string>& words_;
  std::string problem_;
  std::size_t count_ = 0;  // strings read so far
  int depth_ = 0;
  bool in_log_line_ = false;
  bool awaiting_call_ = true;
  bool finished_ = false;
};

}  // namespace

int exit_status(const quib::cmdline::Result<quib::cli::Cli>& result) noexcept {
  return result.has_value() ? quib::cmdline::exit_success : quib::cmdline::exit_status(result.error().kind());
}

void write_record_text(std::string& out, const quib::cli::Cli& record) {
  if (record.command) quib::cli::write_text_form(out, *record.command);
}

Outcome outcome_of(const quib::cmdline::Result<quib::cli::Cli>& result) noexcept {
  if (result.has_value()) return Outcome::Record;
  return quib::cmdline::is_report(result.error().kind()) ? Outcome::Report : Outcome::Refusal;
}

std::string_view outcome_name(Outcome outcome) noexcept {
  switch (outcome) {
    case Outcome::Record:
      return "record";
    case Outcome::Report:
      return "report";
    case Outcome::Refusal:
      return "refusal";
    case Outcome::Unreadable:
      return "unreadable";
  }
  return "unknown";
}

namespace {

/// Opens an answer's object, with the batch line's number first.
void open_answer(std::string& out, std::size_t number, const LineContext* place = nullptr) {
  out += '{';
  if (place != nullptr && place->script) {
    out += R"("file":)"sv;
    write_json_string(out, place->file);
    out += R"(,"line":)"sv;
    detail::append_number(out, place->line);
    out += R"(,"column":)"sv;
    detail::append_number(out, place->column);
    out += ',';
  } else if (number != 0) {
    out += R"("line":)"sv;
    detail::append_number(out, number);
    out += ',';
  }
}

void write_string_array(std::string& out, std::span<const std::string> values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, values[i]);
  }
  out += ']';
}

/// The deprecation warning quib writes, without its label and line break; empty for a
/// command that is not deprecated.
std::string deprecation_note(const quib::cli::Commands& command) {
  std::string warning = quib::cli::deprecation_warning(command);
  if (warning.empty()) return warning;
  constexpr std::string_view label = "warning: ";
  warning.erase(0, label.size());
  warning.pop_back();  // the line break
  return warning;
}

void write_outcome(std::string& out, const quib::cmdline::Result<quib::cli::Cli>& result) {
  out += R"(,"outcome":")"sv;
  out += outcome_name(outcome_of(result));
  out += R"(","status":)"sv;
  detail::append_number(out, static_cast<std::size_t>(exit_status(result)));
}

void write_expansion(std::string& out, const LineContext& line) {
  if (!line.shell) return;
  out += R"(,"expansion":[)"sv;
  for (std::size_t i = 0; i < line.expanding.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, line.words[line.expanding[i]]);
  }
  out += ']';
}

}  // namespace

void write_json_answer(std::string& out, const quib::cmdline::Result<quib::cli::Cli>& result, const LineContext& line) {
  open_answer(out, line.number, &line);
  if (result.has_value()) {
    std::string text;
    text.reserve(128);  // most records' text form, without growing it piece by piece
    write_record_text(text, *result);
    out += R"("ok":true,"text":)"sv;
    write_json_string(out, text);
    out += R"(,"record":)"sv;
    write_json_form(out, result->command);
    out += R"(,"args":)"sv;
    // A record that parse_args returned always has words; null stands for a record that
    // was built by hand and has none.
    const auto args = quib::cli::to_args(*result);
    if (args) {
      write_string_array(out, std::span<const std::string>(*args).subspan(1));
    } else {
      out += "null"sv;
    }
    const std::string deprecated = result->command ? deprecation_note(*result->command) : std::string();
    if (!deprecated.empty()) {
      out += R"(,"warning":)"sv;
      write_json_string(out, deprecated);
    }
    write_outcome(out, result);
    const bool hidden = result->command && quib::cli::facts_of(*result->command).hidden;
    out += hidden ? R"(,"hidden":true)" : R"(,"hidden":false)";
    out += deprecated.empty() ? R"(,"deprecated":false)" : R"(,"deprecated":true)";
  } else {
    // The refusal's facts are the engine's, as every JSON answer of a refusal writes them.
    const quib::cmdline::ParseError& error = result.error();
    out += R"("ok":false)"sv;
    quib::cmdline::append_refusal_text(out, error);
    write_outcome(out, result);
    quib::cmdline::append_refusal_place(out, error);
  }
  write_expansion(out, line);
  out += line.more_json;
  out += '}';
}

void write_text_answer(std::string& out, const quib::cmdline::Result<quib::cli::Cli>& result, const LineContext& line) {
  const auto write_prefix = [&out, &line] {
    if (line.script) {
      append_script_place(out, line.file, line.line, line.column);
    } else if (line.number != 0) {
      detail::append_number(out, line.number);
      out += ": "sv;
    }
  };
  if (line.script && line.answer_line != 0) {
    append_script_place(out, line.file, line.answer_line, line.answer_column);
  } else {
    write_prefix();
  }
  if (result.has_value()) {
    write_record_text(out, *result);
  } else {
    out += result.error().text_form();
  }
  // One note line for what a reader of the script should know beyond the answer.
  std::string note;
  const auto add = [&note, &line](std::string_view part) {
    if (note.empty()) note.reserve(line.shell_note.size() + 96);
    note += note.empty() ? "note: " : "; ";
    note += part;
  };
  if (result.has_value() && result->command) {
    const quib::cli::CommandFacts facts = quib::cli::facts_of(*result->command);
    if (facts.hidden) {
      std::string said = "'";
      said += quib::cli::program_name;
      said += ' ';
      said += facts.words;
      said += "' is a hidden command, left out of help"sv;
      add(said);
    }
    if (facts.deprecated) add(deprecation_note(*result->command));
  }
  if (line.script) {
    if (!line.shell_note.empty()) add(line.shell_note);
  } else if (!line.expanding.empty()) {
    std::string said = "depends on the shell's expansion of ";
    for (std::size_t i = 0; i < line.expanding.size(); ++i) {
      if (i > 0) said += ", "sv;
      quib::cmdline::append_quoted(said, line.words[line.expanding[i]]);
    }
    said += ", read as written"sv;
    add(said);
  }
  if (!note.empty()) {
    out += '\n';
    write_prefix();
    detail::append_escaped(out, note, quib::cmdline::Escaping::OneLine);
  }
}

void write_stand_in_log_line(std::string& out, std::span<const std::string> quib_args,
                             const quib::cmdline::Result<quib::cli::Cli>& result) {
  out += R"({"call":)"sv;
  write_string_array(out, quib_args.subspan(std::min<std::size_t>(1, quib_args.size())));
  std::string answer;
  write_json_answer(answer, result);
  answer.front() = ',';
  out += answer;
  out += '\n';
}

std::string script_place(std::string_view file, std::size_t line, std::size_t column) {
  std::string place;
  append_script_place(place, file, line, column);
  return place;
}

void append_script_place(std::string& out, std::string_view file, std::size_t line, std::size_t column) {
  detail::append_escaped(out, file, quib::cmdline::Escaping::Message);
  out += ':';
  detail::append_number(out, line);
  out += ':';
  detail::append_number(out, column);
  out += ": "sv;
}

void write_json_bad_input(std::string& out, std::string_view problem, std::size_t number) {
  open_answer(out, number);
  out += R"("ok":false,"kind":)"sv;
  write_json_string(out, bad_input_kind);
  out += R"(,"message":)"sv;
  write_json_string(out, problem);
  out += R"(,"outcome":")"sv;
  out += outcome_name(Outcome::Unreadable);
  out += R"("})"sv;
}

void write_text_bad_input(std::string& out, std::string_view problem, std::size_t number) {
  if (number != 0) {
    out += std::to_string(number);
    out += ": "sv;
  }
  out += bad_input_kind;
  out += ": "sv;
  // The problem may quote the line's bytes, which need not be UTF-8 and may hold
  // controls: it is kept on one line as a refusal's one-line form is.
  quib::cmdline::append_escaped(out, problem, quib::cmdline::Escaping::OneLine);
}

bool is_blank(std::string_view line) noexcept { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string read_words(std::string_view line, std::vector<std::string>& words) {
  // JSON holds no NUL anywhere, and the reader would take one for the end of the line.
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
    return "not JSON: a NUL byte at byte " + std::to_string(nul + 1);
  }
  WordCollector collector(words);
  if (nlohmann::json::sax_parse(line.begin(), line.end(), &collector)) return {};
  return collector.problem().empty() ? std::string("not a JSON array of strings") : collector.problem();
}

}  // namespace quib::scripts
