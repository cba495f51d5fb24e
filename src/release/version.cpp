#include "release/version.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace quib::release {
namespace {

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

}  // namespace quib::release
