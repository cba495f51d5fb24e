#include "releases.h"

#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "cli/grammar.h"
#include "cmdline/gen/compat.h"
#include "cmdline/gen/release.h"
#include "cmdline/gen/snapshot.h"
#include "version.h"

namespace quib_gen {
namespace {

using cmdline::gen::Change;
using Json = nlohmann::ordered_json;

/// The release snapshots kept in `dir`, by version. Says why and returns nullopt when
/// the folder cannot be read or holds a snapshot not named after a version.
std::optional<std::map<cmdline::gen::Version, std::filesystem::path>> kept_releases(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator it(dir, error);
  if (error) {
    std::cerr << "quib-gen: cannot read " << dir.string() << ": " << error.message() << '\n';
    return std::nullopt;
  }
  std::map<cmdline::gen::Version, std::filesystem::path> out;
  for (const std::filesystem::directory_entry& entry : it) {
    if (entry.path().extension() != ".json") continue;  // a README beside them, say
    const auto version = cmdline::gen::parse_version(entry.path().stem().string());
    if (!version) {
      std::cerr << "quib-gen: " << entry.path().string()
                << " is not named after a version: release snapshots are MAJOR.MINOR.PATCH.json\n";
      return std::nullopt;
    }
    out.emplace(*version, entry.path());
  }
  return out;
}

}  // namespace

std::optional<Json> read_snapshot(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "quib-gen: cannot read " << path.string() << '\n';
    return std::nullopt;
  }
  auto json = Json::parse(file, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    std::cerr << "quib-gen: " << path.string() << " is not JSON\n";
    return std::nullopt;
  }
  return json;
}

bool checked_version(std::string_view text) {
  if (cmdline::gen::parse_version(text)) return true;
  std::cerr << "quib-gen: \"" << text << "\" is not a version: MAJOR.MINOR.PATCH, such as 2.4.1\n";
  return false;
}

int run_compat(cmdline::Matches& matches) {
  const auto before = read_snapshot(*matches.take_one<std::filesystem::path>("before"));
  const auto after = read_snapshot(*matches.take_one<std::filesystem::path>("after"));
  if (!before || !after) return exit_io;
  std::vector<Change> changes;
  try {
    changes = cmdline::gen::compare_snapshots(*before, *after);
  } catch (const std::invalid_argument& error) {
    std::cerr << "quib-gen: not a grammar snapshot: " << error.what() << '\n';
    return exit_io;
  }
  bool breaking = false;
  for (const Change& change : changes) {
    breaking = breaking || change.compat == cmdline::gen::Compat::Breaking;
    std::cout << cmdline::gen::report_line(change) << '\n';
  }
  std::cout << std::flush;
  return breaking ? exit_breaking : 0;
}

int run_changelog(cmdline::Matches& matches) {
  const auto before = read_snapshot(*matches.take_one<std::filesystem::path>("before"));
  const auto after = read_snapshot(*matches.take_one<std::filesystem::path>("after"));
  const std::string date = matches.take_one<std::string>("date").value_or("");
  const bool debian = matches.take_one<bool>("debian").value_or(false);
  if (!before || !after) return exit_io;
  std::string notes;
  try {
    notes = cmdline::gen::release_notes(
        *before, *after, date, debian ? cmdline::gen::NotesFormat::Debian : cmdline::gen::NotesFormat::Markdown);
  } catch (const std::invalid_argument& error) {
    std::cerr << "quib-gen: not a grammar snapshot: " << error.what() << '\n';
    return exit_io;
  }
  std::cout << notes << std::flush;
  return std::cout ? 0 : exit_io;
}

int run_release_check(cmdline::Matches& matches) {
  const auto dir = *matches.take_one<std::filesystem::path>("releases");
  const auto release = matches.take_one<std::string>("release");
  // Between releases the grammar is held at the project's version, which this build carries.
  const std::string version_text = release.value_or(std::string(quib_gen::version));
  if (!checked_version(version_text)) return exit_usage;
  const cmdline::gen::Version version = *cmdline::gen::parse_version(version_text);
  const auto kept = kept_releases(dir);
  if (!kept) return exit_io;
  if (kept->empty()) {
    std::cout << "quib-gen: no release is kept in " << dir.string() << " yet: nothing to hold the grammar to\n";
    return 0;
  }
  const auto& [released, path] = *kept->rbegin();
  const auto snapshot = read_snapshot(path);
  if (!snapshot) return exit_io;
  // The version itself is what is being judged, not one of the changes.
  Json now = cmdline::gen::snapshot(cli::root_command());
  if (now["root"]["version"].is_string()) now["root"]["version"] = released.text();
  std::vector<Change> changes;
  try {
    changes = cmdline::gen::compare_snapshots(*snapshot, now);
  } catch (const std::invalid_argument& error) {
    std::cerr << "quib-gen: " << path.string() << " is not a grammar snapshot: " << error.what() << '\n';
    return exit_io;
  }
  if (const Json& held = (*snapshot)["root"]["version"]; held != released.text()) {
    std::cerr << "quib-gen: " << path.string() << " holds the grammar of version " << held.dump() << ", not "
              << released.text() << '\n';
    return exit_io;
  }
  const auto hold = release ? cmdline::gen::Hold::Release : cmdline::gen::Hold::Development;
  if (const auto refusal = cmdline::gen::release_refusal(released, version, changes, hold)) {
    std::cerr << *refusal << std::flush;
    return exit_breaking;
  }
  std::cout << "quib-gen: version " << version_text << " passes the release check against release " << released.text();
  if (const auto step = cmdline::gen::needed_step(changes)) {
    std::cout << "; the changes since call for a " << cmdline::gen::step_name(*step) << " step";
  }
  std::cout << '\n' << std::flush;
  return 0;
}

}  // namespace quib_gen
