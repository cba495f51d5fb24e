// Answering a batch line by line.
#include "batch.h"

#include <string>
#include <string_view>

#include <quib/cli/facts.h>
#include <quib/cli/grammar.h>
#include <quib/cmdline/program.h>
#include "scripts/answer.h"
#include "scripts/json_form.h"
#include "scripts/script_check.h"

namespace quib_parse {

// The script library's answers and shell reader, which a batch line is answered with.
using quib::scripts::is_blank;
using quib::scripts::LineContext;
using quib::scripts::OptionWarning;
using quib::scripts::Outcome;
using quib::scripts::outcome_of;
using quib::scripts::read_words;
using quib::scripts::shell_problem_text;
using quib::scripts::ShellProblem;
using quib::scripts::split_shell_line;
using quib::scripts::swallowed_options;
using quib::scripts::write_json_answer;
using quib::scripts::write_json_bad_input;
using quib::scripts::write_json_string;
using quib::scripts::write_text_answer;
using quib::scripts::write_text_bad_input;

static_assert(max_line == 1048576, "page.h states the longest batch line");

namespace {

/// Counts what an answered parse was.
void count(BatchCounts& counts, const quib::cmdline::Result<quib::cli::Cli>& result) {
  if (outcome_of(result) == Outcome::Refusal) ++counts.refused;
  if (result.has_value() && result->command) {
    const quib::cli::CommandFacts facts = quib::cli::facts_of(*result->command);
    if (facts.hidden) ++counts.hidden;
    if (facts.deprecated) ++counts.deprecated;
  }
}

}  // namespace

void Batch::answer(std::string& out, std::string_view line) {
  ++counts_.lines;
  if (options_.shell) {
    answer_shell(out, line);
  } else {
    answer_json_array(out, line);
  }
}

void Batch::answer_too_long(std::string& out) {
  ++counts_.lines;
  ++counts_.answered;
  answer_unreadable(out, "the line is longer than " + std::to_string(max_line) + " bytes");
}

void Batch::answer_json_array(std::string& out, std::string_view line) {
  if (is_blank(line)) return;
  ++counts_.answered;
  words_.assign(1, "quib");
  if (const std::string problem = read_words(line, words_); !problem.empty()) {
    answer_unreadable(out, problem);
  } else {
    answer_words(out, {.number = counts_.lines});
  }
}

void Batch::answer_shell(std::string& out, std::string_view line) {
  split_shell_line(line, words_, shell_);
  if (shell_.problem != ShellProblem::None) {
    ++counts_.answered;
    answer_unreadable(out, shell_problem_text(line, shell_));
    return;
  }
  if (words_.empty()) return;  // a blank or comment line
  ++counts_.answered;
  // The words of a script's line begin with `quib` or leave it out; the parse wants the
  // program's name first, and indices count from it either way.
  if (words_.front() != "quib") {
    words_.insert(words_.begin(), "quib");
    for (std::size_t& i : shell_.expanding) ++i;
  }
  if (!shell_.expanding.empty()) ++counts_.expanding;
  answer_words(out, {.number = counts_.lines, .shell = true, .words = words_, .expanding = shell_.expanding});
}

void Batch::answer_unreadable(std::string& out, std::string_view problem) {
  ++counts_.unreadable;
  if (options_.json) {
    write_json_bad_input(out, problem, counts_.lines);
  } else {
    write_text_bad_input(out, problem, counts_.lines);
  }
  out += '\n';
}

void Batch::answer_words(std::string& out, const LineContext& context) {
  const auto result = quib::cli::parse_args(words_);
  count(counts_, result);
  // The warnings a script's check gives for the same words, so that a stand-in's log
  // read back says what --script says of the call.
  std::vector<OptionWarning> warnings;
  if (result.has_value() && result->command) {
    if (!tree_) tree_.emplace(quib::cli::root_command());
    warnings = swallowed_options(*tree_, words_, *result->command);
  }
  if (options_.json) {
    std::string more;
    if (!warnings.empty()) {
      more = R"(,"warnings":[)";
      for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0) more += ',';
        write_json_string(more, warnings[i].text);
      }
      more += ']';
    }
    LineContext with = context;
    with.more_json = more;
    write_json_answer(out, result, with);
  } else {
    write_text_answer(out, result, context);
    for (const OptionWarning& warning : warnings) {
      out += '\n';
      out += std::to_string(context.number);
      out += ": warning: ";
      quib::cmdline::append_one_line(out, warning.text);
    }
  }
  out += '\n';
}

std::string summary_line(const BatchCounts& counts) {
  std::string out = "quib-parse: ";
  const auto add = [&out](std::size_t n, std::string_view what) {
    out += std::to_string(n);
    out += ' ';
    out += what;
  };
  add(counts.lines, counts.lines == 1 ? "line read, " : "lines read, ");
  add(counts.answered, "answered: ");
  add(counts.refused, "refused, ");
  add(counts.unreadable, "unreadable, ");
  add(counts.expanding, "depending on the shell's expansion, ");
  add(counts.deprecated, "deprecated, ");
  add(counts.hidden, "hidden\n");
  return out;
}

}  // namespace quib_parse
