// quib-parse: parses one quib command line (or a batch of them) and shows the record or
// the refusal, as text or JSON.
//
// The inspector's own options are read only up to the first word that is not one of
// them, so a quib word such as `--help` after the first WORD belongs to quib; `--` ends
// them explicitly (`quib-parse -- --json` parses `quib --json`). The leading options are
// parsed with the engine's declaration (own_command.h), which also says where they end
// and renders the inspector's own help and version. Help and errors are styled and
// fitted to the width of a terminal (`--color WHEN` decides over the environment); the
// JSON and batch answers never are. Messages about the inspector's own command line (a repeated option,
// WORDs given with --batch) are plain text on standard error with status 2, even with
// --json: they are not answers about a quib command line.
//
// Exit status: 0 for a record, a help or version report, or a finished batch; 2 for a
// refused quib command line or a bad inspector command line; 1 when reading standard
// input or writing standard output fails, or when a checked batch (--check) had a line
// refused or unreadable.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cli/facts.h>
#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/escape.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/parse.h>
#include <quib/cmdline/program.h>
#include <quib/cmdline/terminal.h>
#include <algorithm>
#include <optional>
#include "batch.h"
#include "io.h"
#include "own_command.h"
#include "scripts/answer.h"
#include "scripts/script_check.h"
#include "scripts/version.h"

namespace {

using quib::cmdline::exit_failure;
using quib::cmdline::exit_usage;

/// Appends `text`, ending it with a line break if it has none.
void append_line(std::string& out, std::string_view text) {
  out += text;
  if (text.empty() || text.back() != '\n') out += '\n';
}

/// Reports a failed read or write on standard error; returns the failure status.
int report_io_failure(std::string_view what, int error) {
  quib_parse::Output err(quib::cmdline::standard_error);
  err.text() += "quib-parse: cannot ";
  err.text() += what;
  err.text() += ": ";
  err.text() += std::strerror(error);  // NOLINT(concurrency-mt-unsafe): one thread
  err.text() += '\n';
  err.flush();
  return exit_failure;
}

/// Parses one quib command line and shows the answer. The JSON answer is never styled:
/// it is read by programs; a deprecated command's warning is a field of it. Otherwise
/// the warning goes to standard error, as quib itself writes it.
int run_single(std::span<const std::string> quib_args, bool json, quib::cmdline::ColorChoice color) {
  const quib::cmdline::StreamOptions streams =
      json ? quib::cmdline::StreamOptions{} : quib::cmdline::stream_options(color);
  const auto result = quib::cli::parse_args(quib_args);
  quib_parse::Output out(quib::cmdline::standard_output);
  quib_parse::Output err(quib::cmdline::standard_error);
  if (json) {
    quib::scripts::write_json_answer(out.text(), result);
    out.text() += '\n';
  } else if (result.has_value()) {
    if (result->command) err.text() += quib::cli::deprecation_warning(*result->command, streams.err);
    quib::scripts::write_record_text(out.text(), *result);
    out.text() += '\n';
  } else {
    const quib::cmdline::ParseError& refusal = result.error();
    append_line(quib::cmdline::is_report(refusal.kind()) ? out.text() : err.text(),
                refusal.render(quib::cmdline::options_for(refusal.kind(), streams)));
  }
  err.flush();
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  return quib::scripts::exit_status(result);
}

/// Answers every command line of standard input, in order, each with its line number.
/// Checked, it exits 1 when a line was refused or could not be read, and sums up on
/// standard error either way.
int run_batch(quib_parse::BatchOptions options, bool check) {
  quib_parse::LineReader in(quib::cmdline::standard_input, quib_parse::max_line);
  quib_parse::Output out(quib::cmdline::standard_output);
  quib_parse::Batch batch(options);
  while (const auto line = in.next()) {
    if (in.too_long()) {
      batch.answer_too_long(out.text());
    } else {
      batch.answer(out.text(), *line);
    }
    if (!out.flush_if_full()) return report_io_failure("write standard output", out.error());
  }
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  if (in.error() != 0) return report_io_failure("read standard input", in.error());
  if (!check) return 0;
  quib_parse::Output err(quib::cmdline::standard_error);
  err.text() = quib_parse::summary_line(batch.counts());
  err.flush();
  return batch.counts().passed() ? 0 : exit_failure;
}

/// Checks each script given (`-` for standard input) and answers every quib call in it
/// at its file, line and column. Checked, the status tells a refused call from a script
/// that could not be read, and a summary goes to standard error.
int run_script(std::span<const std::string> files, quib::scripts::ScriptOptions options, bool check) {
  quib_parse::Output out(quib::cmdline::standard_output);
  bool write_failed = false;
  // Each answer is written once the output has grown large: memory holds one piece of
  // the answers, not all of a script's.
  quib::scripts::ScriptCheck checker(options, out.text(), [&out, &write_failed] {
    if (!out.flush_if_full()) write_failed = true;
  });
  std::string text;
  for (const std::string& file : files) {
    text.clear();
    const int error = file == "-"
                          ? quib_parse::read_all(quib::cmdline::standard_input, text, quib_parse::max_script_size)
                          : quib_parse::read_file(file, text, quib_parse::max_script_size);
    if (error == EFBIG) {
      checker.unreadable_file(file, "it holds more than 16 MiB, the most a script may hold to be checked");
    } else if (error != 0) {
      checker.unreadable_file(file, std::strerror(error));  // NOLINT(concurrency-mt-unsafe): one thread
    } else {
      checker.check(file, text);
    }
    if (write_failed) return report_io_failure("write standard output", out.error());
  }
  text = std::string();
  int status = check ? checker.counts().status(options.strict) : quib::cmdline::exit_success;
  // A file that could not be read is never a pass, checked or not.
  if (checker.counts().unreadable_files > 0) status = quib::scripts::check_unreadable;
  checker.finish(status);
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  // The summary line is for people, beside gcc-style answers; the other formats hold
  // their summary, or none, on standard output, and standard error stays empty.
  if (check && options.format == quib::scripts::ReportFormat::Gcc) {
    quib_parse::Output err(quib::cmdline::standard_error);
    err.text() = quib::scripts::script_summary_line(checker.counts());
    err.flush();
  }
  return status;
}

/// Stands in for quib on a test's PATH: parses the words a call received as quib would,
/// says what quib says of a refusal, a report or a deprecated command, carries nothing
/// out, appends the JSON answer to the log `QUIB_PARSE_LOG` names (when it names one),
/// and exits with the status quib's parse gives.
int run_stand_in(std::span<const std::string> quib_args, quib::cmdline::ColorChoice color) {
  const quib::cmdline::StreamOptions streams = quib::cmdline::stream_options(color);
  const auto result = quib::cli::parse_args(quib_args);
  quib_parse::Output out(quib::cmdline::standard_output);
  quib_parse::Output err(quib::cmdline::standard_error);
  if (result.has_value()) {
    if (result->command) err.text() += quib::cli::deprecation_warning(*result->command, streams.err);
  } else {
    const quib::cmdline::ParseError& refusal = result.error();
    append_line(quib::cmdline::is_report(refusal.kind()) ? out.text() : err.text(),
                refusal.render(quib::cmdline::options_for(refusal.kind(), streams)));
  }
  err.flush();
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  // quib reads a commune's body, an alarm's message and a hook's payload from standard
  // input, and no other command touches it: a writer feeding the call is read to its end
  // (no broken pipe under `set -o pipefail`), and a `while read` loop around any other
  // call keeps its lines.
  if (result.has_value() && result->command && quib::cli::reads_standard_input(*result->command)) {
    std::vector<char> buffer(std::size_t{1} << 16);
    std::size_t got = 0;
    while (quib::cmdline::read_some(quib::cmdline::standard_input, buffer, got) == 0 && got > 0) {
    }
  }
  // In UTF-8 on every system: a log under `C:\Users\Zoë` is found on Windows too.
  if (const auto log = quib::cmdline::environment_value("QUIB_PARSE_LOG"); log && !log->empty()) {
    std::string line;
    quib::scripts::write_stand_in_log_line(line, quib_args, result);
    if (const int error = quib_parse::append_to_file(*log, line); error != 0) {
      return report_io_failure("write the log QUIB_PARSE_LOG names", error);
    }
  }
  return quib::scripts::exit_status(result);
}

int run(std::span<const std::string> all_args) {
  // Split at the first word that is not one of the inspector's own options.
  const quib::cmdline::Command own_tree = quib_parse::own_command();
  std::vector<std::string> arranged(all_args.begin(), all_args.end());
  std::size_t own_end = quib_parse::own_options_end(own_tree, arranged);
  // A script's check takes its options wherever they stand before `--`, as compilers and
  // shellcheck do: `quib-parse --script hook.sh --check` checks. The FILEs follow them.
  if (std::find(arranged.begin() + 1, arranged.begin() + static_cast<std::ptrdiff_t>(own_end), "--script") !=
      arranged.begin() + static_cast<std::ptrdiff_t>(own_end)) {
    std::vector<std::string> options(arranged.begin(), arranged.begin() + static_cast<std::ptrdiff_t>(own_end));
    std::vector<std::string> files;
    for (std::size_t i = own_end; i < arranged.size(); ++i) {
      const std::string& word = arranged[i];
      if (word == "--") {
        files.insert(files.end(), arranged.begin() + static_cast<std::ptrdiff_t>(i) + 1, arranged.end());
        break;
      }
      if (word.size() > 1 && word[0] == '-') {
        options.push_back(word);
        // An option that takes a value and has none in its word takes the next.
        if ((word == "--format" || word == "--color") && i + 1 < arranged.size()) options.push_back(arranged[++i]);
      } else {
        files.push_back(word);
      }
    }
    own_end = options.size();
    arranged = std::move(options);
    arranged.emplace_back("--");
    arranged.insert(arranged.end(), files.begin(), files.end());
  }
  const std::span<const std::string> args(arranged);
  const auto first_word = args.begin() + static_cast<std::ptrdiff_t>(own_end);
  const std::span<const std::string> own(args.begin(), first_word);
  auto words_begin = first_word;
  if (words_begin != args.end() && *words_begin == "--") ++words_begin;

  // What goes with what is the declaration's (own_command.cpp); a refusal keeps the
  // line's --color, which printing it honours.
  auto matches = quib::cmdline::parse(own_tree, own);
  if (!matches) return quib::cmdline::print_refusal(matches.error());
  const bool json = matches->take_one<bool>("json").value_or(false);
  const bool batch = matches->take_one<bool>("batch").value_or(false);
  const bool shell = matches->take_one<bool>("shell").value_or(false);
  bool check = matches->take_one<bool>("check").value_or(false);
  const bool script = matches->take_one<bool>("script").value_or(false);
  const bool strict = matches->take_one<bool>("strict").value_or(false);
  const bool stand_in = matches->take_one<bool>("stand-in").value_or(false);
  const std::optional<std::string> format_word = matches->take_one<std::string>("format");
  const quib::cmdline::ColorChoice color =
      quib::cmdline::color_choice(*matches->take_one<std::string>("color")).value_or(quib::cmdline::ColorChoice::Auto);

  const auto misuse = [](std::string_view message) {
    quib_parse::Output err(quib::cmdline::standard_error);
    err.text() += "quib-parse: ";
    err.text() += message;
    err.text() += '\n';
    err.flush();
    return exit_usage;
  };
  // Only what the declaration cannot say is checked here: the words that follow.
  if (script) {
    if (words_begin == args.end()) return misuse("--script needs a FILE to read (- for standard input)");
    check = check || strict;
    const quib::scripts::ReportFormat format = quib::scripts::report_format(format_word.value_or(json ? "json" : "gcc"))
                                                   .value_or(quib::scripts::ReportFormat::Gcc);
    return run_script(std::span<const std::string>(words_begin, args.end()), {.format = format, .strict = strict},
                      check);
  }
  if (stand_in) {
    std::vector<std::string> quib_args{"quib"};
    quib_args.insert(quib_args.end(), words_begin, args.end());
    return run_stand_in(quib_args, color);
  }
  if (batch) {
    if (words_begin != args.end())
      return misuse("--batch reads its command lines from standard input; no WORD may follow it");
    return run_batch({.json = json, .shell = shell}, check);
  }
  std::vector<std::string> quib_args{"quib"};
  quib_args.insert(quib_args.end(), words_begin, args.end());
  return run_single(quib_args, json, color);
}

}  // namespace

int main(int argc, char** argv) {
  // QUIB_PARSE_COMPLETE set: answer completion for the inspector's own options.
  quib::cmdline::complete_if_requested(argc, argv, quib_parse::own_command);
  // A closed pipe should be a write error that we report, not a silent death. (Windows
  // has no such signal: the write itself fails.)
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // On Windows, the wide command line's words in UTF-8 rather than argv's code page.
  std::vector<std::string> args = quib::cmdline::command_line_words(argc, argv);
  if (args.empty()) args.emplace_back("quib-parse");  // started without even a program name
  return run(args);
}
