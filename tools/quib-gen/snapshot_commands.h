// quib-gen's commands over snapshot files: the compatibility report of two snapshots,
// the release notes written from their difference, and the release check that holds
// the grammar of this build to the newest release kept in a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/program.h>
#include "release/snapshot.h"

namespace quib_gen {

/// quib-gen's name: its command line's root, and what its messages begin with.
inline constexpr std::string_view program_name = "quib-gen";

using quib::cmdline::exit_failure;
using quib::cmdline::exit_usage;
/// quib-gen's own status: `compat` found a breaking difference, or `release-check`
/// refused the version. The others are every program's (quib/cmdline/program.h).
inline constexpr int exit_breaking = 3;

/// A file's name as quib-gen's messages show it: its control characters escaped.
[[nodiscard]] std::string shown(const std::filesystem::path& path);

/// Reads the snapshot file at `path`, named `which` ("older") when refused; nullopt (after
/// saying why) when it cannot be read, is not JSON or is no grammar snapshot.
[[nodiscard]] std::optional<quib::release::Snapshot> read_snapshot(const std::filesystem::path& path,
                                                                   std::string_view which);

/// Whether `tree` has no declaration fault; names each one on standard error when it has.
/// Nothing is written for a tree with a fault: what it accepts is not what its
/// declarations say.
[[nodiscard]] bool sound(const quib::cmdline::Command& tree);

/// Whether a snapshot of `tree` records all its declarations; names each one it would
/// leave out on standard error when not. A snapshot that leaves one out would let a
/// breaking change to it pass the release check.
[[nodiscard]] bool snapshot_holds(const quib::cmdline::Command& tree);

/// The grammar snapshot of `root` as text, as `quib-gen snapshot` writes it.
[[nodiscard]] std::string snapshot_text(const quib::cmdline::Command& root);

/// Whether `text` is a version (MAJOR.MINOR.PATCH); says why not when it is not.
[[nodiscard]] bool checked_version(std::string_view text);

/// `compat BEFORE AFTER`: each difference with its class and release step.
int run_compat(quib::cmdline::Matches& matches);

/// `changelog BEFORE AFTER [--date DATE] [--debian]`: the release notes of the difference.
int run_changelog(quib::cmdline::Matches& matches);

/// `release-check RELEASES [--release VERSION]`: this build's grammar against the newest
/// release kept in RELEASES.
int run_release_check(quib::cmdline::Matches& matches);

}  // namespace quib_gen
