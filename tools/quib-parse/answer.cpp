#include "answer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/grammar.h"
#include "cli/main.h"
#include "cli/text_form.h"
#include "cli/to_args.h"
#include "cmdline/detail/utf8.h"
#include "cmdline/error.h"
#include "cmdline/program.h"
#include "json_form.h"

namespace inspect {

namespace {

/// Collects the strings of a one-level JSON array and stops at the first other value,
/// without building a document: a batch line costs one pass over its bytes.
class WordCollector {
 public:
  using Json = nlohmann::json;

  explicit WordCollector(std::vector<std::string>& words) : words_(words) {}

  [[nodiscard]] const std::string& problem() const noexcept { return problem_; }

  bool null() { return refuse("null"); }
  bool boolean(bool /*unused*/) { return refuse("a boolean"); }
  bool number_integer(Json::number_integer_t /*unused*/) { return refuse("a number"); }
  bool number_unsigned(Json::number_unsigned_t /*unused*/) { return refuse("a number"); }
  bool number_float(Json::number_float_t /*unused*/, const Json::string_t& /*unused*/) { return refuse("a number"); }
  bool binary(Json::binary_t& /*unused*/) { return refuse("binary data"); }
  bool string(Json::string_t& s) {
    if (depth_ != 1) return refuse("a string");
    words_.push_back(std::move(s));
    ++count_;
    return true;
  }
  bool start_object(std::size_t /*unused*/) { return refuse("an object"); }
  // Objects are refused at their start, so no key or object end is ever reached.
  bool key(Json::string_t& /*unused*/) { return false; }
  bool end_object() { return false; }
  bool start_array(std::size_t /*unused*/) {
    if (depth_ != 0) return refuse("an array");
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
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
      problem_ += " is ";
      problem_ += what;
      problem_ += ", not a string";
    }
    return false;
  }

  std::vector<std::string>& words_;
  std::string problem_;
  std::size_t count_ = 0;  // strings read so far
  int depth_ = 0;
};

}  // namespace

int exit_status(const cmdline::Result<cli::Cli>& result) noexcept {
  return result.has_value() ? cmdline::exit_success : cmdline::exit_status(result.error().kind());
}

void write_record_text(std::string& out, const cli::Cli& record) {
  if (record.command) cli::write_text_form(out, *record.command);
}

void write_json_answer(std::string& out, const cmdline::Result<cli::Cli>& result) {
  if (result.has_value()) {
    std::string text;
    write_record_text(text, *result);
    out += R"({"ok":true,"text":)";
    write_json_string(out, text);
    out += R"(,"record":)";
    write_json_form(out, result->command);
    out += R"(,"args":)";
    // A record that parse_args returned always has words; null stands for a record that
    // was built by hand and has none.
    const auto args = cli::to_args(*result);
    if (args) {
      out += '[';
      for (std::size_t i = 1; i < args->size(); ++i) {
        if (i > 1) out += ',';
        write_json_string(out, (*args)[i]);
      }
      out += ']';
    } else {
      out += "null";
    }
    if (result->command) {
      if (const std::string warning = cli::deprecation_warning(*result->command); !warning.empty()) {
        constexpr std::string_view label = "warning: ";
        std::string_view said = warning;
        said.remove_prefix(label.size());
        said.remove_suffix(1);  // the line break
        out += R"(,"warning":)";
        write_json_string(out, said);
      }
    }
    out += '}';
  } else {
    out += R"({"ok":false,"kind":)";
    write_json_string(out, cmdline::kind_name(result.error().kind()));
    out += R"(,"message":)";
    write_json_string(out, result.error().message());
    out += '}';
  }
}

void write_text_answer(std::string& out, const cmdline::Result<cli::Cli>& result) {
  if (result.has_value()) {
    write_record_text(out, *result);
  } else {
    out += result.error().text_form();
  }
}

void write_json_bad_input(std::string& out, std::string_view problem) {
  out += R"({"ok":false,"kind":)";
  write_json_string(out, bad_input_kind);
  out += R"(,"message":)";
  write_json_string(out, problem);
  out += '}';
}

void write_text_bad_input(std::string& out, std::string_view problem) {
  out += bad_input_kind;
  out += ": ";
  // The problem may quote the line's bytes, which need not be UTF-8: bad bytes become
  // U+FFFD, and line breaks are escaped as a refusal's one-line form does.
  std::string lossy;
  cmdline::detail::append_lossy(lossy, problem);
  cmdline::append_one_line(out, lossy);
}

void answer_batch_line(std::string& out, std::string_view line, bool json, std::vector<std::string>& args) {
  if (is_blank(line)) return;
  args.assign(1, "quib");
  if (const std::string problem = read_words(line, args); !problem.empty()) {
    if (json) {
      write_json_bad_input(out, problem);
    } else {
      write_text_bad_input(out, problem);
    }
  } else if (json) {
    write_json_answer(out, cli::parse_args(args));
  } else {
    write_text_answer(out, cli::parse_args(args));
  }
  out += '\n';
}

bool is_blank(std::string_view line) noexcept { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string read_words(std::string_view line, std::vector<std::string>& words) {
  WordCollector collector(words);
  if (nlohmann::json::sax_parse(line.data(), line.data() + line.size(), &collector)) return {};
  return collector.problem().empty() ? std::string("not a JSON array of strings") : collector.problem();
}

}  // namespace inspect
