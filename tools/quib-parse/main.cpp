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

#include <csignal>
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
  inspect::Output err(quib::cmdline::standard_error);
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
  inspect::Output out(quib::cmdline::standard_output);
  inspect::Output err(quib::cmdline::standard_error);
  if (json) {
    inspect::write_json_answer(out.text(), result);
    out.text() += '\n';
  } else if (result.has_value()) {
    if (result->command) err.text() += quib::cli::deprecation_warning(*result->command, streams.err);
    inspect::write_record_text(out.text(), *result);
    out.text() += '\n';
  } else {
    const quib::cmdline::ParseError& refusal = result.error();
    append_line(quib::cmdline::is_report(refusal.kind()) ? out.text() : err.text(),
                refusal.render(quib::cmdline::options_for(refusal.kind(), streams)));
  }
  err.flush();
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  return inspect::exit_status(result);
}

/// Answers every command line of standard input, in order, each with its line number.
/// Checked, it exits 1 when a line was refused or could not be read, and sums up on
/// standard error either way.
int run_batch(inspect::BatchOptions options, bool check) {
  inspect::LineReader in(quib::cmdline::standard_input);
  inspect::Output out(quib::cmdline::standard_output);
  inspect::Batch batch(options);
  while (const auto line = in.next()) {
    batch.answer(out.text(), *line);
    if (!out.flush_if_full()) return report_io_failure("write standard output", out.error());
  }
  if (!out.flush()) return report_io_failure("write standard output", out.error());
  if (in.error() != 0) return report_io_failure("read standard input", in.error());
  if (!check) return 0;
  inspect::Output err(quib::cmdline::standard_error);
  err.text() = inspect::summary_line(batch.counts());
  err.flush();
  return batch.counts().passed() ? 0 : exit_failure;
}

int run(std::span<const std::string> args) {
  // Split at the first word that is not one of the inspector's own options.
  const quib::cmdline::Command own_tree = inspect::own_command();
  const auto first_word = args.begin() + static_cast<std::ptrdiff_t>(inspect::own_options_end(own_tree, args));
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
  const bool check = matches->take_one<bool>("check").value_or(false);
  if (const std::string word = *matches->take_one<std::string>("color"); !quib::cmdline::color_choice(word)) {
    quib::cmdline::ParseError error(quib::cmdline::ErrorKind::InvalidValue, quib::cmdline::bad_color_message(word));
    return quib::cmdline::print_refusal(error.complete(own_tree), color);
  }

  if (batch) {
    if (words_begin != args.end()) {
      inspect::Output err(quib::cmdline::standard_error);
      err.text() += "quib-parse: --batch reads its command lines from standard input; no WORD may follow it\n";
      err.flush();
      return exit_usage;
    }
    return run_batch({.json = json, .shell = shell}, check);
  }
  if (shell || check) {
    inspect::Output err(quib::cmdline::standard_error);
    err.text() += "quib-parse: --shell and --check are ways of reading a batch; give --batch too\n";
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
  quib::cmdline::complete_if_requested(argc, argv, inspect::own_command);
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
