// Release notes of the command line, written from the difference of two grammar
// snapshots in the compatibility check's own words: as a Markdown section or as the
// change lines of a Debian changelog entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "release/snapshot.h"

namespace quib::release {

/// Which form release notes are written in.
enum class NotesFormat : std::uint8_t {
  /// A Markdown section: a heading with the version (and date), then one list per group.
  Markdown,
  /// The change lines of a Debian changelog entry: a starred line per group, a dashed
  /// line per change, wrapped to 80 columns.
  Debian,
};

/// Release notes of the command-line changes from snapshot `before` to snapshot `after`,
/// grouped as Breaking, Added, Changed, Deprecated (newly hidden or marked deprecated) and Removed, one
/// sentence per change in the order of the command tree. The versions come from the
/// snapshots' roots; `date` (may be empty) follows the version in the heading.
[[nodiscard]] std::string release_notes(const Snapshot& before, const Snapshot& after, std::string_view date,
                                        NotesFormat format);

}  // namespace quib::release
