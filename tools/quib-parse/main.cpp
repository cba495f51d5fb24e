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

#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/parse.h>
#include <quib/cmdline/program.h>
#include <quib/cmdline/terminal.h>
#include "answer.h"
#include "batch.h"
#include "io.h"
#include "own_command.h"
#include "script_check.h"
#include "version.h"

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
    quib_parse::write_json_answer(out.text(), result);
    out.text() += '\n';
  } else if (result.has_value()) {
    if (result->command) err.text() += quib::cli::deprecation_warning(*result->command, streams.err);
    quib_parse::write_record_text(out.text(), *result);
    out.text() += '\n';
  } else {
    const quib::cmdline::ParseError& refusal = result.error();
    append_line(quib::cmdline::is_report(refusal.kind()) ? out.text() : err.text(),
                refusal.render(quib::cmdline::options_for(refusal.kind(), streams)));
  }
  err.flush();
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  return quib_parse::exit_status(result);
}

/// Answers every command line of standard input, in order, each with its line number.
/// Checked, it exits 1 when a line was refused or could not be read, and sums up on
/// standard error either way.
int run_batch(quib_parse::BatchOptions options, bool check) {
  quib_parse::LineReader in(quib::cmdline::standard_input);
  quib_parse::Output out(quib::cmdline::standard_output);
  quib_parse::Batch batch(options);
  while (const auto line = in.next()) {
    batch.answer(out.text(), *line);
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
int run_script(std::span<const std::string> files, quib_parse::ScriptOptions options, bool check) {
  quib_parse::Output out(quib::cmdline::standard_output);
  quib_parse::ScriptCheck checker(options);
  std::string text;
  for (const std::string& file : files) {
    int error = 0;
    if (file == "-") {
      text.clear();
      error = quib_parse::read_all(quib::cmdline::standard_input, text);
    } else {
      error = quib_parse::read_file(file, text);
    }
    if (error != 0) {
      checker.unreadable_file(out.text(), file, std::strerror(error));  // NOLINT(concurrency-mt-unsafe): one thread
    } else {
      checker.check(out.text(), file, text);
    }
    if (!out.flush_if_full()) return report_io_failure("write standard output", out.error());
  }
  const int status = check ? checker.counts().status(options.strict) : quib::cmdline::exit_success;
  if (options.json) checker.write_json_summary(out.text(), status);
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  if (check) {
    quib_parse::Output err(quib::cmdline::standard_error);
    err.text() = quib_parse::script_summary_line(checker.counts());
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
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else could set it
  if (const char* log = std::getenv("QUIB_PARSE_LOG"); log != nullptr && *log != '\0') {
    std::string line;
    quib_parse::write_stand_in_log_line(line, quib_args, result);
    if (const int error = quib_parse::append_to_file(log, line); error != 0) {
      return report_io_failure("write the log QUIB_PARSE_LOG names", error);
    }
  }
  return quib_parse::exit_status(result);
}

int run(std::span<const std::string> args) {
  // Split at the first word that is not one of the inspector's own options.
  const quib::cmdline::Command own_tree = quib_parse::own_command();
  const auto first_word = args.begin() + static_cast<std::ptrdiff_t>(quib_parse::own_options_end(own_tree, args));
  const std::span<const std::string> own(args.begin(), first_word);
  auto words_begin = first_word;
  if (words_begin != args.end() && *words_begin == "--") ++words_begin;

  // A refused line has no matches to read the choice from, so it is read from the words
  // first; a word that is no choice renders as auto, and is refused below.
  const auto color_word = quib::cmdline::leading_color_word(own);
  const quib::cmdline::ColorChoice color =
      quib::cmdline::color_choice(color_word.value_or("auto")).value_or(quib::cmdline::ColorChoice::Auto);
  auto matches = quib::cmdline::parse(own_tree, own);
  if (!matches) return quib::cmdline::print_refusal(matches.error(), color);
  const bool json = matches->take_one<bool>("json").value_or(false);
  const bool batch = matches->take_one<bool>("batch").value_or(false);
  const bool shell = matches->take_one<bool>("shell").value_or(false);
  bool check = matches->take_one<bool>("check").value_or(false);
  const bool script = matches->take_one<bool>("script").value_or(false);
  const bool strict = matches->take_one<bool>("strict").value_or(false);
  const bool stand_in = matches->take_one<bool>("stand-in").value_or(false);
  if (const std::string word = *matches->take_one<std::string>("color"); !quib::cmdline::color_choice(word)) {
    quib::cmdline::ParseError error(quib::cmdline::ErrorKind::InvalidValue, quib::cmdline::bad_color_message(word));
    return quib::cmdline::print_refusal(error.complete(own_tree), color);
  }

  const auto misuse = [](std::string_view message) {
    quib_parse::Output err(quib::cmdline::standard_error);
    err.text() += "quib-parse: ";
    err.text() += message;
    err.text() += '\n';
    err.flush();
    return exit_usage;
  };
  if (int(batch) + int(script) + int(stand_in) > 1)
    return misuse("--batch, --script and --stand-in are ways of their own; give one");
  if (script) {
    if (shell) return misuse("--shell reads a batch line by line; --script reads whole scripts without it");
    if (words_begin == args.end()) return misuse("--script needs a FILE to read (- for standard input)");
    check = check || strict;
    return run_script(std::span<const std::string>(words_begin, args.end()), {.json = json, .strict = strict}, check);
  }
  if (strict) return misuse("--strict makes a script's warnings fail its check; give --script too");
  if (stand_in) {
    if (json || shell || check)
      return misuse("--stand-in answers as quib does; --json, --shell and --check are not for it");
    std::vector<std::string> quib_args{"quib"};
    quib_args.insert(quib_args.end(), words_begin, args.end());
    return run_stand_in(quib_args, color);
  }
  if (batch) {
    if (words_begin != args.end()) {
      quib_parse::Output err(quib::cmdline::standard_error);
      err.text() += "quib-parse: --batch reads its command lines from standard input; no WORD may follow it\n";
      err.flush();
      return exit_usage;
    }
    return run_batch({.json = json, .shell = shell}, check);
  }
  if (shell || check) {
    quib_parse::Output err(quib::cmdline::standard_error);
    err.text() +=
        "quib-parse: --shell and --check are ways of reading a batch; give --batch too (--check: or --script)\n";
    err.flush();
    return exit_usage;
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
