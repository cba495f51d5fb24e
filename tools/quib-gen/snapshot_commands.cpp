#include "snapshot_commands.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/grammar.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/escape.h>
#include <quib/cmdline/program.h>
#include "release/compat.h"
#include "release/notes.h"
#include "release/version.h"
#include "version.h"

namespace quib_gen {
namespace {

static_assert(quib::release::max_snapshot_depth == 512, "page.h states the depth a snapshot may nest to");

namespace release = quib::release;
using release::Change;
using release::Snapshot;
using Json = nlohmann::ordered_json;

/// The release snapshots kept in `dir`, by version. Says why and returns nullopt when
/// the folder cannot be read or holds a snapshot not named after a version.
std::optional<std::map<release::Version, std::filesystem::path>> kept_releases(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator it(dir, error);
  if (error) {
    std::cerr << program_name << ": cannot read " << shown(dir) << ": " << error.message() << '\n';
    return std::nullopt;
  }
  std::map<release::Version, std::filesystem::path> out;
  for (const std::filesystem::directory_entry& entry : it) {
    if (entry.path().extension() != ".json") continue;  // a README beside them, say
    const auto version = release::parse_version(entry.path().stem().string());
    if (!version) {
      std::cerr << program_name << ": " << shown(entry.path())
                << " is not named after a version: release snapshots are MAJOR.MINOR.PATCH.json\n";
      return std::nullopt;
    }
    out.emplace(*version, entry.path());
  }
  return out;
}

/// Says on standard error what is wrong with the file at `path`, its name and the reason
/// with their controls escaped.
void complain(const std::filesystem::path& path, std::string_view what) {
  std::string line(program_name);
  line += ": ";
  line += shown(path);
  quib::cmdline::append_escaped(line, what, quib::cmdline::Escaping::Message);
  line += '\n';
  std::cerr << line;
}

/// The bytes of the regular file at `path`; nullopt (after saying why) for a folder, a
/// special file (a device, a pipe: it may never end) or a file that cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) {
    std::cerr << program_name << ": cannot read " << shown(path) << ": " << error.message() << '\n';
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    complain(path, " is a folder, not a snapshot file");
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    complain(path, " is not a regular file");
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    std::cerr << program_name << ": cannot read " << shown(path) << '\n';
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::string shown(const std::filesystem::path& path) {
  std::string out;
  quib::cmdline::append_escaped(out, path.string(), quib::cmdline::Escaping::Message);
  return out;
}

std::optional<Snapshot> read_snapshot(const std::filesystem::path& path, std::string_view which) {
  const std::optional<std::string> text = read_file(path);
  if (!text) return std::nullopt;
  try {
    return release::from_text(*text, which);
  } catch (const release::NotJson& error) {
    complain(path, std::string(" is not JSON: ") + error.what());
  } catch (const release::RefusedSnapshot& error) {
    complain(path, std::string(": ") + error.what());
  } catch (const std::invalid_argument& error) {
    complain(path, std::string(" is not a grammar snapshot: ") + error.what());
  }
  return std::nullopt;
}

bool sound(const quib::cmdline::Command& tree) {
  const std::vector<quib::cmdline::DeclarationFault> faults = quib::cmdline::declaration_faults(tree);
  for (const quib::cmdline::DeclarationFault& fault : faults) {
    std::cerr << program_name << ": the grammar of " << tree.name() << " has a declaration fault: " << fault.text()
              << '\n';
  }
  return faults.empty();
}

bool snapshot_holds(const quib::cmdline::Command& tree) {
  const std::vector<quib::cmdline::DeclarationFault> left_out = release::unrecorded(tree);
  for (const quib::cmdline::DeclarationFault& fault : left_out) {
    std::cerr << program_name << ": the grammar of " << tree.name()
              << " declares what a snapshot does not record: " << fault.text() << '\n';
  }
  return left_out.empty();
}

std::string snapshot_text(const quib::cmdline::Command& root) { return release::to_text(release::snapshot_of(root)); }

bool checked_version(std::string_view text) {
  if (release::parse_version(text)) return true;
  std::string line(program_name);
  line += ": \"";
  quib::cmdline::append_escaped(line, text, quib::cmdline::Escaping::Message);
  line += "\" is not a version: MAJOR.MINOR.PATCH, such as 2.4.1\n";
  std::cerr << line;
  return false;
}

int run_compat(quib::cmdline::Matches& matches) {
  const auto before = read_snapshot(*matches.take_one<std::filesystem::path>("before"), "older");
  if (!before) return exit_failure;
  const auto after = read_snapshot(*matches.take_one<std::filesystem::path>("after"), "newer");
  if (!after) return exit_failure;
  const std::vector<Change> changes = release::compare(*before, *after);
  bool breaking = false;
  std::string report;
  for (const Change& change : changes) {
    breaking = breaking || change.compat == release::Compat::Breaking;
    report += release::report_line(change) + '\n';
  }
  if (quib::cmdline::write_output(report, program_name) != 0) return exit_failure;
  return breaking ? exit_breaking : 0;
}

int run_changelog(quib::cmdline::Matches& matches) {
  const std::string date = matches.take_one<std::string>("date").value_or("");
  const bool debian = matches.take_one<bool>("debian").value_or(false);
  const auto before = read_snapshot(*matches.take_one<std::filesystem::path>("before"), "older");
  if (!before) return exit_failure;
  const auto after = read_snapshot(*matches.take_one<std::filesystem::path>("after"), "newer");
  if (!after) return exit_failure;
  const std::string notes = release::release_notes(
      *before, *after, date, debian ? release::NotesFormat::Debian : release::NotesFormat::Markdown);
  return quib::cmdline::write_output(notes, program_name) == 0 ? 0 : exit_failure;
}

int run_release_check(quib::cmdline::Matches& matches) {
  const auto dir = *matches.take_one<std::filesystem::path>("releases");
  const auto release = matches.take_one<std::string>("release");
  // Between releases the grammar is held at the project's version, which this build carries.
  const std::string version_text = release.value_or(std::string(quib_gen::version));
  if (!checked_version(version_text)) return exit_usage;
  const release::Version version = *release::parse_version(version_text);
  const auto kept = kept_releases(dir);
  if (!kept) return exit_failure;
  if (kept->empty()) {
    return quib::cmdline::write_output(std::string(program_name) + ": no release is kept in " + shown(dir) +
                                           " yet: nothing to hold the grammar to\n",
                                       program_name) == 0
               ? 0
               : exit_failure;
  }
  const auto& [released, path] = *kept->rbegin();
  const auto snapshot = read_snapshot(path, "released");
  if (!snapshot) return exit_failure;
  if (const auto& held = snapshot->root.version; held != released.text()) {
    complain(path, " holds the grammar of version " + (held ? Json(*held) : Json(nullptr)).dump() + ", not " +
                       released.text());
    return exit_failure;
  }
  const quib::cmdline::Command tree = quib::cli::root_command();
  if (!sound(tree) || !snapshot_holds(tree)) return exit_failure;
  // The version itself is what is being judged, not one of the changes.
  Snapshot now = release::snapshot_of(tree);
  if (now.root.version) now.root.version = released.text();
  const std::vector<Change> changes = release::compare(*snapshot, now);
  const auto hold = release ? release::Hold::Release : release::Hold::Development;
  if (const auto refusal = release::release_refusal(released, version, changes, hold)) {
    std::cerr << *refusal << std::flush;
    return exit_breaking;
  }
  std::string passed = std::string(program_name) + ": version " + version_text +
                       " passes the release check against release " + released.text();
  if (const auto step = release::needed_step(changes)) {
    passed += "; the changes since call for a " + std::string(release::step_name(*step)) + " step";
  }
  return quib::cmdline::write_output(passed + '\n', program_name) == 0 ? 0 : exit_failure;
}

}  // namespace quib_gen
