// quib-parse: parses one quib command line (or a batch of them) and shows the record or
// the refusal, as text or JSON.
//
// The inspector's own options are read only up to the first word that is not one of
// them, so a quib word such as `--help` after the first WORD belongs to quib; `--` ends
// them explicitly (`quib-parse -- --json` parses `quib --json`). The leading options are
// parsed with the engine's declaration below, which also renders the inspector's own help
// and version. Messages about the inspector's own command line (a repeated option, WORDs
// given with --batch) are plain text on standard error with status 2, even with --json:
// they are not answers about a quib command line.
//
// Exit status: 0 for a record, a help or version report, or a finished batch; 2 for a
// refused quib command line or a bad inspector command line; 1 when reading standard
// input or writing standard output fails.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "answer.h"
#include "cli/grammar.h"
#include "cmdline/command.h"
#include "cmdline/parse.h"
#include "io.h"
#include "version.h"

namespace {

constexpr int exit_failure = 1;
constexpr int exit_refused = 2;

/// The words that are the inspector's own: the declared flags and the engine's help and version flags.
constexpr std::array<std::string_view, 6> own_options{"--json", "--batch", "-h", "--help", "-V", "--version"};

/// The inspector's own command line.
cmdline::Command own_command() {
  using cmdline::Arg;
  using cmdline::ValueType;
  cmdline::Command command("quib-parse");
  command.about("Parse a quib command line and show the record or the refusal")
      .version(inspect::version)
      .reserve(3, 0)
      .arg(Arg("json")
               .long_name("json")
               .value_type(ValueType::Flag)
               .help("Answer with one JSON object per command line"))
      .arg(Arg("batch")
               .long_name("batch")
               .value_type(ValueType::Flag)
               .help("Read command lines from standard input, one JSON array of WORDs per line"))
      .arg(Arg("words").value_name("WORD").multiple_values().trailing().help(
          "The words after `quib`; the inspector's options end at the first of them"));
  return command;
}

/// Appends `text`, ending it with a line break if it has none.
void append_line(std::string& out, std::string_view text) {
  out += text;
  if (text.empty() || text.back() != '\n') out += '\n';
}

/// Reports a failed read or write on standard error; returns the failure status.
int report_io_failure(std::string_view what, int error) {
  inspect::Output err(STDERR_FILENO);
  err.text() += "quib-parse: cannot ";
  err.text() += what;
  err.text() += ": ";
  err.text() += std::strerror(error);  // NOLINT(concurrency-mt-unsafe): one thread
  err.text() += '\n';
  err.flush();
  return exit_failure;
}

/// Parses one quib command line and shows the answer.
int run_single(std::span<const std::string> quib_args, bool json) {
  const auto result = cli::parse_args(quib_args);
  inspect::Output out(STDOUT_FILENO);
  inspect::Output err(STDERR_FILENO);
  if (json) {
    inspect::write_json_answer(out.text(), result);
    out.text() += '\n';
  } else if (result.has_value()) {
    inspect::write_record_text(out.text(), *result);
    out.text() += '\n';
  } else {
    append_line(inspect::is_report(result.error().kind()) ? out.text() : err.text(), result.error().message());
  }
  err.flush();
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  return inspect::exit_status(result);
}

/// Answers every command line of standard input, one line out for each line in.
int run_batch(bool json) {
  inspect::LineReader in(STDIN_FILENO);
  inspect::Output out(STDOUT_FILENO);
  std::vector<std::string> args;
  while (const auto line = in.next()) {
    inspect::answer_batch_line(out.text(), *line, json, args);
    if (!out.flush_if_full()) return report_io_failure("write standard output", out.error());
  }
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  if (in.error() != 0) return report_io_failure("read standard input", in.error());
  return 0;
}

int run(std::span<const std::string> args) {
  // Split at the first word that is not one of the inspector's own options.
  const auto is_own = [](const std::string& word) {
    return std::find(own_options.begin(), own_options.end(), word) != own_options.end();
  };
  const auto first_word = std::find_if_not(args.begin() + 1, args.end(), is_own);
  const std::span<const std::string> own(args.begin(), first_word);
  auto words_begin = first_word;
  if (words_begin != args.end() && *words_begin == "--") ++words_begin;

  auto matches = cmdline::parse(own_command(), own);
  if (!matches) {
    const auto& error = matches.error();
    const bool report = inspect::is_report(error.kind());
    inspect::Output sink(report ? STDOUT_FILENO : STDERR_FILENO);
    append_line(sink.text(), error.message());
    if (!sink.flush() && report) return report_io_failure("write standard output", sink.error());
    return report ? 0 : exit_refused;
  }
  const bool json = matches->take_one<bool>("json").value_or(false);
  const bool batch = matches->take_one<bool>("batch").value_or(false);

  if (batch) {
    if (words_begin != args.end()) {
      inspect::Output err(STDERR_FILENO);
      err.text() += "quib-parse: --batch reads its command lines from standard input; no WORD may follow it\n";
      err.flush();
      return exit_refused;
    }
    return run_batch(json);
  }
  std::vector<std::string> quib_args{"quib"};
  quib_args.insert(quib_args.end(), words_begin, args.end());
  return run_single(quib_args, json);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe should be a write error that we report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.emplace_back("quib-parse");  // started without even a program name
  return run(args);
}
