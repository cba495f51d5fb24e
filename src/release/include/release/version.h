// The version policy of a grammar's releases: the version a release carries, the step
// its changes call for, and the check that holds the grammar to the last release.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "release/compat.h"

namespace quib::release {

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

}  // namespace quib::release
