// quib-gen: writes what readers and shells see of the quib command line, all of it from
// the tree the parser itself uses (`cli::root_command()`): completion scripts, manual
// pages, the Markdown reference and the grammar snapshot; compares two snapshots, writes
// release notes from their difference and holds the grammar to the newest kept release.
//
// Exit status: 0 on success (for `compat`: no breaking difference); 1 when a file cannot
// be read or written, or is no snapshot; 2 for a bad command line; 3 when `compat` finds a
// breaking difference or `release-check` refuses the version.

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grammar.h"
#include "cmdline/command.h"
#include "cmdline/gen/completion.h"
#include "cmdline/gen/man.h"
#include "cmdline/gen/markdown.h"
#include "cmdline/gen/snapshot.h"
#include "cmdline/parse.h"
#include "releases.h"
#include "version.h"

namespace {

using quib_gen::exit_io;
using quib_gen::exit_usage;

using cmdline::Arg;
using cmdline::ValueType;

constexpr std::array<Arg, 1> output_args{
    Arg("output")
        .long_name("output")
        .short_name('o')
        .value_name("FILE")
        .value_type(ValueType::Path)
        .help("Write to FILE instead of standard output"),
};
constexpr std::array<Arg, 2> man_args{
    Arg("dir").value_name("DIR").required().value_type(ValueType::Path).help("Folder to write the pages into"),
    Arg("date").long_name("date").value_name("DATE").help("Date for the pages' title lines, such as 2026-12-14"),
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

/// The generator's own command line.
cmdline::Command own_command() {
  cmdline::Command command("quib-gen");
  command.about("Write quib's completions, manual pages, reference and grammar snapshot")
      .version(quib_gen::version)
      .subcommand_required()
      .help_when_bare()
      .reserve(0, 9);
  command.add_subcommand("bash").about("Write the bash completion script").args(output_args);
  command.add_subcommand("zsh").about("Write the zsh completion function").args(output_args);
  command.add_subcommand("fish").about("Write the fish completions").args(output_args);
  command.add_subcommand("man").about("Write a manual page for quib and for each of its commands").args(man_args);
  command.add_subcommand("markdown").about("Write the command reference in Markdown").args(release_output_args);
  command.add_subcommand("snapshot").about("Write the grammar snapshot as JSON").args(release_output_args);
  command.add_subcommand("compat")
      .about("Compare two grammar snapshots: each difference, breaking or compatible, and the release step it needs")
      .args(compat_args);
  command.add_subcommand("changelog")
      .about("Write the release notes of the command-line changes between two snapshots")
      .args(changelog_args);
  command.add_subcommand("release-check")
      .about("Hold this grammar to the newest kept release: a breaking change needs a major version step")
      .args(release_check_args);
  return command;
}

/// Writes `text` to `path`, or to standard output when there is none.
int write_out(const std::optional<std::filesystem::path>& path, const std::string& text) {
  if (!path) {
    std::cout << text << std::flush;
    return std::cout ? 0 : exit_io;
  }
  std::ofstream file(*path, std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::cerr << "quib-gen: cannot write " << path->string() << '\n';
    return exit_io;
  }
  return 0;
}

int run_man(cmdline::Matches& matches) {
  const auto dir = *matches.take_one<std::filesystem::path>("dir");
  const std::string date = matches.take_one<std::string>("date").value_or("");
  const std::string source = std::string("quib ") + std::string(cli::root_command().get_version());
  const cmdline::gen::ManOptions options{.date = date, .source = source, .manual = "User Commands"};
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const cmdline::gen::ManPage& page : cmdline::gen::man_pages(cli::root_command(), options)) {
    if (const int status = write_out(dir / page.file_name, page.text); status != 0) return status;
  }
  return 0;
}

int run(std::span<const std::string> args) {
  auto parsed = cmdline::parse(own_command(), args);
  if (!parsed) {
    const auto kind = parsed.error().kind();
    const bool report = kind == cmdline::ErrorKind::DisplayHelp || kind == cmdline::ErrorKind::DisplayVersion;
    (report ? std::cout : std::cerr) << parsed.error().message();
    return report ? 0 : exit_usage;
  }
  auto [name, matches] = *parsed->take_subcommand();
  if (name == "man") return run_man(matches);
  if (name == "compat") return quib_gen::run_compat(matches);
  if (name == "changelog") return quib_gen::run_changelog(matches);
  if (name == "release-check") return quib_gen::run_release_check(matches);

  cmdline::Command root = cli::root_command();
  // A release's outputs are written before its build carries the version (the version
  // must outlive `root`, which keeps only a view of it).
  std::optional<std::string> release;
  if (name == "snapshot" || name == "markdown") release = matches.take_one<std::string>("release");
  if (release) {
    if (!quib_gen::checked_version(*release)) return exit_usage;
    root.version(*release);
  }
  std::string text;
  if (name == "bash") text = cmdline::gen::bash_completion(root);
  if (name == "zsh") text = cmdline::gen::zsh_completion(root);
  if (name == "fish") text = cmdline::gen::fish_completion(root);
  if (name == "markdown") text = cmdline::gen::markdown_reference(root);
  if (name == "snapshot") text = cmdline::gen::snapshot_text(root);
  return write_out(matches.take_one<std::filesystem::path>("output"), text);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.emplace_back("quib-gen");
  return run(args);
}
