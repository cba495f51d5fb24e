// The commands of the `live` group: one plain record per command, described (like the
// top-level commands) in "src/cli/private/cli/descriptions.h".
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quib::cli::live {

/// `live start ID [--period PERIOD]`
struct Start {
  static constexpr std::string_view name = "Start";
  std::string id{};
  std::optional<std::uint64_t> period{};
  bool operator==(const Start&) const = default;
};

/// `live stop [ID] [--all]`
struct Stop {
  static constexpr std::string_view name = "Stop";
  std::optional<std::string> id{};
  bool all = false;
  bool operator==(const Stop&) const = default;
};

/// `live list [--all | --offline] [--here] [--verbose]`
struct List {
  static constexpr std::string_view name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;
  bool operator==(const List&) const = default;
};

/// `live commune [SELF_ID]`
struct Commune {
  static constexpr std::string_view name = "Commune";
  std::optional<std::string> self_id{};
  bool operator==(const Commune&) const = default;
};

/// `live pulse-wait SECONDS`
struct PulseWait {
  static constexpr std::string_view name = "PulseWait";
  std::uint64_t seconds = 0;
  bool operator==(const PulseWait&) const = default;
};

/// `live list-psyches`
struct ListPsyches {
  static constexpr std::string_view name = "ListPsyches";
  bool operator==(const ListPsyches&) const = default;
};

/// `live context-save SELF_ID [SUMMARY]...`
struct ContextSave {
  static constexpr std::string_view name = "ContextSave";
  std::string self_id{};
  std::vector<std::string> summary{};
  bool operator==(const ContextSave&) const = default;
};

/// `live psyche-download [SELF_ID]`
struct PsycheDownload {
  static constexpr std::string_view name = "PsycheDownload";
  std::optional<std::string> self_id{};
  bool operator==(const PsycheDownload&) const = default;
};

/// `live clear-psyche [SELF_ID]`
struct ClearPsyche {
  static constexpr std::string_view name = "ClearPsyche";
  std::optional<std::string> self_id{};
  bool operator==(const ClearPsyche&) const = default;
};

/// `live suppress-drift SELF_ID PROJECT`
struct SuppressDrift {
  static constexpr std::string_view name = "SuppressDrift";
  std::string self_id{};
  std::string project{};
  bool operator==(const SuppressDrift&) const = default;
};

/// `live revive ID [--period PERIOD]`
struct Revive {
  static constexpr std::string_view name = "Revive";
  std::string id{};
  std::optional<std::uint64_t> period{};
  bool operator==(const Revive&) const = default;
};

/// `live boot-spine ID`
struct BootSpine {
  static constexpr std::string_view name = "BootSpine";
  std::string id{};
  bool operator==(const BootSpine&) const = default;
};

/// `live signoff ID [HAS_PSYCHE] [-m MESSAGE]`
struct Signoff {
  static constexpr std::string_view name = "Signoff";
  std::string id{};
  std::optional<std::string> has_psyche{};
  std::optional<std::string> message{};
  bool operator==(const Signoff&) const = default;
};

/// `live amend-signoff SELF_ID [MESSAGE]...`
struct AmendSignoff {
  static constexpr std::string_view name = "AmendSignoff";
  std::string self_id{};
  std::vector<std::string> message{};
  bool operator==(const AmendSignoff&) const = default;
};

/// `live fork SRC NEW_ID [--period PERIOD]`
struct Fork {
  static constexpr std::string_view name = "Fork";
  std::string src{};
  std::string new_id{};
  std::optional<std::uint64_t> period{};
  bool operator==(const Fork&) const = default;
};

/// `live pick-spec [--resolve RESOLVE]`
struct PickSpec {
  static constexpr std::string_view name = "PickSpec";
  std::optional<std::string> resolve{};
  bool operator==(const PickSpec&) const = default;
};

}  // namespace quib::cli::live

namespace quib::cli {

namespace detail {
using LiveVariant =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait, live::ListPsyches,
                 live::ContextSave, live::PsycheDownload, live::ClearPsyche, live::SuppressDrift, live::Revive,
                 live::BootSpine, live::Signoff, live::AmendSignoff, live::Fork, live::PickSpec>;
}  // namespace detail

namespace detail {
/// A set of commands: the variant `V` in all but name (visit it, `get_if`, `index`).
/// Only its copy, move, destruction and comparison are declared here; they are compiled
/// once, in the library (commands.cpp), so a file that copies or compares a record does
/// not compile them over every command.
template <class V>
struct RecordSet : V {
  /// The variant of the commands, in order.
  using Variant = V;
  using V::V;
  /// Holds the first command with its fields' defaults.
  RecordSet();
  RecordSet(const RecordSet& other);
  RecordSet(RecordSet&& other) noexcept;
  RecordSet& operator=(const RecordSet& other);
  RecordSet& operator=(RecordSet&& other) noexcept;
  ~RecordSet();
  /// The same command with equal fields.
  bool operator==(const RecordSet& other) const;
};
}  // namespace detail

/// The commands of the `live` group; the order of the alternatives is the declaration
/// order, the order of help and the order in which command words are matched.
struct LiveCommands : detail::RecordSet<detail::LiveVariant> {
  using RecordSet::RecordSet;
};

}  // namespace quib::cli
