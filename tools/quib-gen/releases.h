// quib-gen's commands over snapshot files: the compatibility report of two snapshots,
// the release notes written from their difference, and the release check that holds
// the grammar of this build to the newest release kept in a folder.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "cmdline/matches.h"

namespace quib_gen {

inline constexpr int exit_io = 1;
inline constexpr int exit_usage = 2;
inline constexpr int exit_breaking = 3;

/// Reads a snapshot file; nullopt (after saying why) when it cannot be read or is not JSON.
[[nodiscard]] std::optional<nlohmann::ordered_json> read_snapshot(const std::filesystem::path& path);

/// Whether `text` is a version (MAJOR.MINOR.PATCH); says why not when it is not.
[[nodiscard]] bool checked_version(std::string_view text);

/// `compat BEFORE AFTER`: each difference with its class and release step.
int run_compat(cmdline::Matches& matches);

/// `changelog BEFORE AFTER [--date DATE] [--debian]`: the release notes of the difference.
int run_changelog(cmdline::Matches& matches);

/// `release-check RELEASES [--release VERSION]`: this build's grammar against the newest
/// release kept in RELEASES.
int run_release_check(cmdline::Matches& matches);

}  // namespace quib_gen
