#include "release/notes.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <quib/cmdline/escape.h>
#include "markdown/text.h"
#include "release/compat.h"

namespace quib::release {
namespace {

namespace md = markdown;

/// A word or text of a snapshot file, with its controls escaped: `lines` keeps its line
/// breaks, for a format that has a way of its own to write them.
std::string shown(std::string_view text, bool lines = false) {
  std::string out;
  cmdline::append_escaped(out, text, lines ? cmdline::Escaping::Lines : cmdline::Escaping::Message);
  return out;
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
    case Kind::Deprecated:
      return Group::Deprecated;
    case Kind::Removed:
      return Group::Removed;
    case Kind::Changed:
      break;
  }
  return Group::Changed;
}

std::string version_of(const Snapshot& snapshot) { return shown(snapshot.root.version.value_or("unversioned")); }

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
  if (!date.empty()) out += " (" + md::escaped(shown(date), true) + ')';
  out += "\n\n";
  if (changes.empty()) return out + "No command-line changes since " + md::escaped(since, true) + ".\n";
  out += "Command-line changes since " + md::escaped(since, true) + ".\n";
  for (const auto& [group, title] : groups) {
    std::string items;
    for (const Change& change : changes) {
      if (group_of(change) == group) {
        items += "- " + md::code(shown(change.where)) + ": " + md::escaped(shown(change.what, true), true) + ".\n";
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
        items += wrapped(shown(change.where) + ": " + shown(what) + '.', "    - ", "      ", width);
      }
    }
    if (!items.empty()) out += "  * " + std::string(title) + ":\n" + items;
  }
  return out;
}

}  // namespace

std::string release_notes(const Snapshot& before, const Snapshot& after, std::string_view date, NotesFormat format) {
  const std::string since = version_of(before);
  const std::string version = version_of(after);
  // The release's own version heads the notes; it is not one of their entries (a version
  // removed altogether is).
  Snapshot same_version = after;
  if (after.root.version) same_version.root.version = before.root.version;
  const std::vector<Change> changes = compare(before, same_version);
  return format == NotesFormat::Markdown ? markdown_notes(changes, since, version, date) : debian_notes(changes, since);
}

}  // namespace quib::release
