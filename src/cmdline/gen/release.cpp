#include "release.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "markdown_text.h"

namespace cmdline::gen {
namespace {

using Json = nlohmann::ordered_json;

/// The lowest version above `from` that is a step of `step`.
Version raised(const Version& from, Step step) {
  switch (step) {
    case Step::Major:
      return {from.major + 1, 0, 0};
    case Step::Minor:
      return {from.major, from.minor + 1, 0};
    case Step::Patch:
      break;
  }
  return {from.major, from.minor, from.patch + 1};
}

/// The report lines of the changes that need `step` or more, each on its own indented line.
std::string listed(const std::vector<Change>& changes, Step step) {
  std::string out;
  for (const Change& change : changes) {
    if (change.step >= step) out += "  " + report_line(change) + '\n';
  }
  return out;
}

std::string breaking_refusal(const Version& released, const Version& version, const std::vector<Change>& changes,
                             std::string_view why) {
  return "The grammar breaks callers of release " + released.text() + ":\n" + listed(changes, Step::Major) +
         "Version " + version.text() + std::string(why) +
         " Either restore what those callers rely on, or raise the major version to " +
         raised(released, Step::Major).text() + ".\n";
}

// The release notes' groups, in the order they are written.
enum class Group : std::uint8_t { Breaking, Added, Changed, Deprecated, Removed };
constexpr std::array<std::pair<Group, std::string_view>, 5> groups{{
    {Group::Breaking, "Breaking"},
    {Group::Added, "Added"},
    {Group::Changed, "Changed"},
    {Group::Deprecated, "Deprecated"},
    {Group::Removed, "Removed"},
}};

// Every breaking difference is listed under Breaking, whatever it does: that is what a
// caller must read first. The others go by what they do.
Group group_of(const Change& change) {
  if (change.compat == Compat::Breaking) return Group::Breaking;
  switch (change.kind) {
    case Kind::Added:
      return Group::Added;
    case Kind::Hidden:
      return Group::Deprecated;
    case Kind::Removed:
      return Group::Removed;
    case Kind::Changed:
      break;
  }
  return Group::Changed;
}

std::string version_of(const Json& snapshot) {
  const Json& version = snapshot.at("root").at("version");
  return version.is_string() ? version.get<std::string>() : "unversioned";
}

/// `text` broken at spaces into lines of at most `width` columns (a longer word stands
/// alone), the first line opened by `first` and the others by `rest`.
std::string wrapped(std::string_view text, std::string_view first, std::string_view rest, std::size_t width) {
  std::string out;
  std::string line(first);
  bool empty = true;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!empty && line.size() + 1 + word.size() > width) {
      out += line + '\n';
      line = rest;
      empty = true;
    }
    if (!empty) line += ' ';
    line += word;
    empty = false;
  }
  return out + line + '\n';
}

std::string markdown_notes(const std::vector<Change>& changes, const std::string& since, const std::string& version,
                           std::string_view date) {
  std::string out = "## " + md::escaped(version, true);
  if (!date.empty()) out += " (" + md::escaped(date, true) + ')';
  out += "\n\n";
  if (changes.empty()) return out + "No command-line changes since " + md::escaped(since, true) + ".\n";
  out += "Command-line changes since " + md::escaped(since, true) + ".\n";
  for (const auto& [group, title] : groups) {
    std::string items;
    for (const Change& change : changes) {
      if (group_of(change) == group) {
        items += "- " + md::code(change.where) + ": " + md::escaped(change.what, true) + ".\n";
      }
    }
    if (!items.empty()) out += "\n### " + std::string(title) + "\n\n" + items;
  }
  return out;
}

std::string debian_notes(const std::vector<Change>& changes, const std::string& since) {
  constexpr std::size_t width = 80;
  if (changes.empty()) return wrapped("No command-line changes since " + since + '.', "  * ", "    ", width);
  std::string out = wrapped("Command-line changes since " + since + '.', "  * ", "    ", width);
  for (const auto& [group, title] : groups) {
    std::string items;
    for (const Change& change : changes) {
      if (group_of(change) == group) {
        // A line break in a changed text would end the entry; it reads as a space.
        std::string what = change.what;
        std::replace(what.begin(), what.end(), '\n', ' ');
        items += wrapped(change.where + ": " + what + '.', "    - ", "      ", width);
      }
    }
    if (!items.empty()) out += "  * " + std::string(title) + ":\n" + items;
  }
  return out;
}

}  // namespace

std::string Version::text() const {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
}

std::optional<Version> parse_version(std::string_view text) noexcept {
  std::array<std::uint64_t, 3> parts{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, parts.at(i));
    if (error != std::errc() || end == first) return std::nullopt;
    if (*first == '0' && end - first > 1) return std::nullopt;  // a leading zero
    at = static_cast<std::size_t>(end - text.data());
  }
  if (at != text.size()) return std::nullopt;
  return Version{parts[0], parts[1], parts[2]};
}

std::optional<Step> step_between(const Version& from, const Version& to) noexcept {
  if (to <= from) return std::nullopt;
  if (to.major != from.major) return Step::Major;
  if (to.minor != from.minor) return Step::Minor;
  return Step::Patch;
}

std::optional<Step> needed_step(const std::vector<Change>& changes) noexcept {
  std::optional<Step> step;
  for (const Change& change : changes) step = std::max(step.value_or(change.step), change.step);
  return step;
}

std::optional<std::string> release_refusal(const Version& released, const Version& version,
                                           const std::vector<Change>& changes, Hold hold) {
  const std::optional<Step> step = step_between(released, version);
  const std::optional<Step> needed = needed_step(changes);
  if (hold == Hold::Development) {
    if (version < released) {
      return "Version " + version.text() + " is lower than the last release, " + released.text() + ".\n";
    }
    if (needed == Step::Major && step != Step::Major) {
      return breaking_refusal(released, version, changes, " is not a major step above it.");
    }
    return std::nullopt;
  }
  if (!step) return "Version " + version.text() + " is not higher than the last release, " + released.text() + ".\n";
  if (!needed || *step >= *needed) return std::nullopt;
  if (*needed == Step::Major) {
    return breaking_refusal(released, version, changes,
                            " is a " + std::string(step_name(*step)) + " step; a release of these needs a major one.");
  }
  return "These changes since release " + released.text() + " call for a " + std::string(step_name(*needed)) +
         " step:\n" + listed(changes, *needed) + "Version " + version.text() + " is a " +
         std::string(step_name(*step)) + " step. Release them as " + raised(released, *needed).text() + " or higher.\n";
}

std::string release_notes(const Json& before, const Json& after, std::string_view date, NotesFormat format) {
  // Validates both, so that reading the versions below meets no surprise.
  static_cast<void>(compare_snapshots(before, after));
  const std::string since = version_of(before);
  const std::string version = version_of(after);
  // The release's own version heads the notes; it is not one of their entries (a version
  // removed altogether is).
  Json same_version = after;
  if (after["root"]["version"].is_string()) same_version["root"]["version"] = before["root"]["version"];
  const std::vector<Change> changes = compare_snapshots(before, same_version);
  return format == NotesFormat::Markdown ? markdown_notes(changes, since, version, date) : debian_notes(changes, since);
}

}  // namespace cmdline::gen
