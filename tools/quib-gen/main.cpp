// quib-gen: writes what readers and shells see of the quib command line, all of it from
// the tree the parser itself uses (`quib::cli::root_command()`): completion scripts, manual
// pages, the Markdown reference and the grammar snapshot; compares two snapshots, writes
// release notes from their difference and holds the grammar to the newest kept release.
// The completions and pages of the project's own tools come from their own trees
// (`--program`), the very ones they parse their command lines with.
//
// Exit status: 0 on success (for `compat`: no breaking difference); 1 when a file cannot
// be read or written, the pages' folder cannot be made, a file is no snapshot, or a tree
// (of the program written for, or of a snapshot) has a declaration fault or, to be
// snapshotted, declares what a snapshot does not record; 2 for a bad command line; 3 when `compat` finds a breaking
// difference or `release-check` refuses the version.
//
// Each command is declared and dispatched from one table (`subcommands`): a word the
// parse accepts always has its entry, and what an entry writes is named beside its word.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/parse.h>
#include <quib/cmdline/program.h>
#include <quib/cmdline/terminal.h>
#include "own_command.h"
#include "page.h"
#include "pages/man.h"
#include "pages/markdown.h"
#include "records.h"
#include "snapshot_commands.h"
#include "version.h"

namespace {

using quib_gen::exit_failure;
using quib_gen::exit_usage;
using quib_gen::program_name;

using quib::cmdline::Arg;
using quib::cmdline::ValueType;

constexpr Arg output_arg = Arg("output")
                               .long_name("output")
                               .short_name('o')
                               .value_name("FILE")
                               .value_type(ValueType::Path)
                               .help("Write to FILE instead of standard output");
/// The programs whose trees quib-gen knows: its own, the inspector's and quib's.
constexpr std::array<std::string_view, 3> program_words{quib::cli::program_name, "quib-parse", program_name};
constexpr Arg program_arg = Arg("program")
                                .long_name("program")
                                .value_name("PROGRAM")
                                .default_value(quib::cli::program_name)
                                .allowed_values(program_words)
                                .help("Write for PROGRAM: quib, or the project's own quib-parse or quib-gen");
std::string_view a_name(std::string_view name) noexcept {
  return name.empty() ? "a program's name cannot be empty" : std::string_view();
}
// A script needs nothing of a program but its name, so it is written for any name.
constexpr std::array<Arg, 2> completion_args{
    output_arg,
    Arg("program")
        .long_name("program")
        .value_name("PROGRAM")
        .default_value(quib::cli::program_name)
        .value_rule(a_name)
        .help("Write for the program called PROGRAM: quib, or any other name"),
};
constexpr std::array<Arg, 1> output_args{output_arg};
constexpr std::array<Arg, 3> man_args{
    Arg("dir").value_name("DIR").required().value_type(ValueType::Path).help("Folder to write the pages into"),
    Arg("date").long_name("date").value_name("DATE").help("Date for the pages' title lines, such as 2026-12-14"),
    program_arg,
};
constexpr Arg release_arg = Arg("release").long_name("release").value_name("VERSION").help(
    "Write the grammar as released under VERSION, before the build carries it");
constexpr std::array<Arg, 2> release_output_args{output_args[0], release_arg};
constexpr std::array<Arg, 2> compat_args{
    Arg("before").value_name("BEFORE").required().value_type(ValueType::Path).help("The older snapshot"),
    Arg("after").value_name("AFTER").required().value_type(ValueType::Path).help("The newer snapshot"),
};
constexpr std::array<Arg, 4> changelog_args{
    compat_args[0],
    compat_args[1],
    Arg("date").long_name("date").value_name("DATE").help("Release date for the heading, such as 2026-12-14"),
    Arg("debian")
        .long_name("debian")
        .value_type(ValueType::Flag)
        .help("Write the change lines of a Debian changelog entry instead of Markdown"),
};
constexpr std::array<Arg, 2> release_check_args{
    Arg("releases")
        .value_name("RELEASES")
        .required()
        .value_type(ValueType::Path)
        .help("Folder of the kept release snapshots, VERSION.json"),
    Arg("release").long_name("release").value_name("VERSION").help(
        "Check VERSION as the next release: higher than the last, by the step the changes need"),
};

/// One run of a command of quib-gen: the values given, judged by the parser already.
struct Invocation {
  quib::cmdline::Matches& matches;
};

/// A command of quib-gen: declared and dispatched from this one entry.
struct Subcommand {
  std::string_view word;
  std::string_view about;
  std::span<const Arg> args;
  int (*run)(const Invocation&);
};

/// A generator that writes one text from a tree.
using TextOf = std::string (*)(const quib::cmdline::Command&);

template <int (*write)(const Invocation&, const quib::cmdline::Command&)>
int for_program(const Invocation& call);
template <quib::cmdline::Shell shell>
int write_script(const Invocation& call);
template <TextOf text_of>
int for_quib(const Invocation& call);
template <TextOf text_of>
int write_text(const Invocation& call, const quib::cmdline::Command& root);
int write_pages(const Invocation& call, const quib::cmdline::Command& tree);

/// The reference, with the record each command parses into.
std::string reference_text(const quib::cmdline::Command& root) {
  return quib::pages::markdown_reference(root, quib_gen::quib_records());
}

/// The tools an agent is offered, one property a line, for a reader and a diff.
std::string schema_text(const quib::cmdline::Command& root) {
  return nlohmann::ordered_json::parse(quib::cmdline::tools_json(root)).dump(2) + '\n';
}

constexpr std::array<Subcommand, 13> subcommands{{
    {"bash", "Write the bash completion script", completion_args, write_script<quib::cmdline::Shell::Bash>},
    {"zsh", "Write the zsh completion function", completion_args, write_script<quib::cmdline::Shell::Zsh>},
    {"fish", "Write the fish completions", completion_args, write_script<quib::cmdline::Shell::Fish>},
    {"nu", "Write the nushell completions", completion_args, write_script<quib::cmdline::Shell::Nu>},
    {"elvish", "Write the elvish completions", completion_args, write_script<quib::cmdline::Shell::Elvish>},
    {"xonsh", "Write the xonsh completer", completion_args, write_script<quib::cmdline::Shell::Xonsh>},
    {"man", "Write a manual page for the program and for each of its commands", man_args, for_program<write_pages>},
    {"markdown", "Write the command reference in Markdown", release_output_args, for_quib<reference_text>},
    {"snapshot", "Write the grammar snapshot as JSON", release_output_args, for_quib<quib_gen::snapshot_text>},
    {"schema",
     "Write the tools an agent is offered, the tools array of a tools/list answer: one per visible command that "
     "is not a group, its input schema in JSON Schema 2020-12",
     release_output_args, for_quib<schema_text>},
    {"compat", "Compare two grammar snapshots: each difference, breaking or compatible, and the release step it needs",
     compat_args, [](const Invocation& call) { return quib_gen::run_compat(call.matches); }},
    {"changelog", "Write the release notes of the command-line changes between two snapshots", changelog_args,
     [](const Invocation& call) { return quib_gen::run_changelog(call.matches); }},
    {"release-check", "Hold this grammar to the newest kept release: a breaking change needs a major version step",
     release_check_args, [](const Invocation& call) { return quib_gen::run_release_check(call.matches); }},
}};

/// The generator's own command line.
quib::cmdline::Command own_command() {
  quib::cmdline::Command command(program_name);
  command.about("Write quib's completions, manual pages, reference and grammar snapshot")
      .version(quib_gen::version)
      .sections(quib_gen::page::sections)
      .subcommand_required()
      .help_when_bare()
      .reserve(1, subcommands.size())
      .arg(quib::cmdline::color_arg());
  for (const Subcommand& sub : subcommands) command.add_subcommand(sub.word).about(sub.about).args(sub.args);
  return command;
}

/// Writes `text` to `path`, or to standard output when there is none.
int write_out(const std::optional<std::filesystem::path>& path, const std::string& text) {
  if (!path) return quib::cmdline::write_output(text, program_name);
  std::ofstream file(*path, std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::cerr << program_name << ": cannot write " << quib_gen::shown(*path) << '\n';
    return exit_failure;
  }
  return 0;
}

/// The tree of a program this project installs, by one of `program_words`.
quib::cmdline::Command program_tree(std::string_view name) {
  if (name == quib::cli::program_name) return quib::cli::root_command();
  if (name == "quib-parse") return quib_parse::own_command();
  if (name == program_name) return own_command();
  throw std::logic_error(std::string(program_name) + ": no tree for the program " + std::string(name));
}

/// Writes the text `text_of` makes of `root` to `--output`, or to standard output.
template <TextOf text_of>
int write_text(const Invocation& call, const quib::cmdline::Command& root) {
  return write_out(call.matches.take_one<std::filesystem::path>("output"), text_of(root));
}

/// Writes the manual pages of `tree` into the folder given, made first if need be.
int write_pages(const Invocation& call, const quib::cmdline::Command& tree) {
  const auto dir = *call.matches.take_one<std::filesystem::path>("dir");
  const std::string date = call.matches.take_one<std::string>("date").value_or("");
  const std::string source = std::string(tree.name()) + " " + std::string(tree.get_version());
  const quib::pages::ManOptions options{.date = date, .source = source, .manual = "User Commands"};
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::cerr << program_name << ": cannot create " << quib_gen::shown(dir) << ": " << error.message() << '\n';
    return exit_failure;
  }
  for (const quib::pages::ManPage& page : quib::pages::man_pages(tree, options)) {
    if (const int status = write_out(dir / page.file_name, page.text); status != 0) return status;
  }
  return 0;
}

/// bash, zsh, fish, nu, elvish, xonsh: the script for the program `--program` names, whatever the name; the
/// same bytes the program prints itself with its completion variable set and no words.
template <quib::cmdline::Shell shell>
int write_script(const Invocation& call) {
  const std::string program = *call.matches.take_one<std::string>("program");
  return write_out(call.matches.take_one<std::filesystem::path>("output"),
                   quib::cmdline::completion_script(shell, program));
}

/// man: `write` for the program `--program` names, one of the project's own.
template <int (*write)(const Invocation&, const quib::cmdline::Command&)>
int for_program(const Invocation& call) {
  const quib::cmdline::Command root = program_tree(*call.matches.take_one<std::string>("program"));
  if (!quib_gen::sound(root)) return exit_failure;
  return write(call, root);
}

/// markdown, snapshot: quib's alone (they declare no --program), as built or as the
/// release `--release` names, written before its build carries the version.
template <TextOf text_of>
int for_quib(const Invocation& call) {
  // The version must outlive `root`, which keeps only a view of it.
  const std::optional<std::string> release = call.matches.take_one<std::string>("release");
  quib::cmdline::Command root = quib::cli::root_command();
  if (release) {
    if (!quib_gen::checked_version(*release)) return exit_usage;
    root.version(*release);
  }
  if (!quib_gen::sound(root)) return exit_failure;
  if constexpr (text_of == &quib_gen::snapshot_text) {
    if (!quib_gen::snapshot_holds(root)) return exit_failure;
  }
  return write_text<text_of>(call, root);
}

int run(std::span<const std::string> args) {
  // The parser judges every word, --color's too, and a refusal is styled as its line chose.
  auto parsed = quib::cmdline::parse(own_command(), args);
  if (!parsed) return quib::cmdline::print_refusal(parsed.error());
  // The parse chose one of the declared commands, each of which is an entry of the table.
  auto [word, matches] = *parsed->take_subcommand();
  for (const Subcommand& sub : subcommands) {
    if (sub.word == word) return sub.run({matches});
  }
  throw std::logic_error(std::string(program_name) + ": the command " + std::string(word) +
                         " has no entry in the table");
}

}  // namespace

int main(int argc, char** argv) {
  // QUIB_GEN_COMPLETE set: answer completion for quib-gen's own tree.
  quib::cmdline::complete_if_requested(argc, argv, own_command);
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.emplace_back(program_name);
  return run(args);
}
