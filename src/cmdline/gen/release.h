// Releases of a grammar: the version a release carries, the step its changes call for,
// the check that holds the grammar to the last release, and the release notes written
// from the difference of two snapshots in the compatibility check's own words.
#pragma once

#include <compare>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compat.h"

namespace cmdline::gen {

/// A release version, MAJOR.MINOR.PATCH.
struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;

  // clang-tidy takes the defaulted comparison's literal 0 for a null pointer.
  auto operator<=>(const Version&) const = default;  // NOLINT(modernize-use-nullptr)
  /// "2.4.1".
  [[nodiscard]] std::string text() const;
};

/// `text` as a version: three decimal numbers joined by dots, none with a leading zero;
/// nullopt for anything else.
[[nodiscard]] std::optional<Version> parse_version(std::string_view text) noexcept;

/// The step from `from` up to `to` (which number grew first); nullopt when `to` is not higher.
[[nodiscard]] std::optional<Step> step_between(const Version& from, const Version& to) noexcept;

/// The highest step that `changes` call for; nullopt when there are none.
[[nodiscard]] std::optional<Step> needed_step(const std::vector<Change>& changes) noexcept;

/// How a version is held to the last release.
enum class Hold : std::uint8_t {
  /// The version as it stands between releases: it may equal the last release's, but a
  /// breaking change needs a higher major version.
  Development,
  /// A version about to be released: higher than the last release, by at least the step
  /// its changes call for.
  Release,
};

/// Why `version` may not carry a grammar whose differences from release `released` are
/// `changes`, in words for the maintainer (the offending changes listed, then the ways
/// out); nullopt when it may.
[[nodiscard]] std::optional<std::string> release_refusal(const Version& released, const Version& version,
                                                         const std::vector<Change>& changes, Hold hold);

/// Which form release notes are written in.
enum class NotesFormat : std::uint8_t {
  /// A Markdown section: a heading with the version (and date), then one list per group.
  Markdown,
  /// The change lines of a Debian changelog entry: a starred line per group, a dashed
  /// line per change, wrapped to 80 columns.
  Debian,
};

/// Release notes of the command-line changes from snapshot `before` to snapshot `after`,
/// grouped as Breaking, Added, Changed, Deprecated (newly hidden) and Removed, one
/// sentence per change in the order of the command tree. The versions come from the
/// snapshots' roots; `date` (may be empty) follows the version in the heading. Throws
/// std::invalid_argument, as compare_snapshots does, when either is not a snapshot.
[[nodiscard]] std::string release_notes(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after,
                                        std::string_view date, NotesFormat format);

}  // namespace cmdline::gen
