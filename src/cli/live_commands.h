// The commands of the `live` group: one struct per command, its fields described once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "cli/describe.h"

namespace cli::live {

/// `live start ID [--period PERIOD]`
struct Start {
  static constexpr std::string_view name = "Start";
  static constexpr std::string_view about = "Start a live agent";
  std::string id{};
  std::optional<std::uint64_t> period{};
  static constexpr auto fields = std::tuple{
      positional("id", &Start::id),
      option("period", &Start::period),
  };
  bool operator==(const Start&) const = default;
};

/// `live stop [ID] [--all]`
struct Stop {
  static constexpr std::string_view name = "Stop";
  static constexpr std::string_view about = "Stop a live agent or all live agents";
  std::optional<std::string> id{};
  bool all = false;
  static constexpr auto fields = std::tuple{
      positional("id", &Stop::id),
      flag("all", &Stop::all),
  };
  bool operator==(const Stop&) const = default;
};

/// `live list [--all | --offline] [--here] [--verbose]`
struct List {
  static constexpr std::string_view name = "List";
  static constexpr std::string_view about =
      "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for the full info.json "
      "dump and pending counts. Use --all to include offline, --offline for offline-only, --here to filter by "
      "current repo";
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;
  static constexpr auto fields = std::tuple{
      flag("all", &List::all, "Include offline live agents alongside online ones"),
      flag("offline", &List::offline, "Show only offline live agents (mutually exclusive with --all)")
          .with_conflict("all"),
      flag("here", &List::here, "Filter live agents by current-cwd repo-name overlap (project_history)"),
      flag("verbose", &List::verbose,
           "Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` line per "
           "agent"),
  };
  bool operator==(const List&) const = default;
};

/// `live commune [SELF_ID]`
struct Commune {
  static constexpr std::string_view name = "Commune";
  static constexpr std::string_view about = "Send a communal update (reads message body from stdin)";
  std::optional<std::string> self_id{};
  static constexpr auto fields = std::tuple{positional("self_id", &Commune::self_id)};
  bool operator==(const Commune&) const = default;
};

/// `live pulse-wait SECONDS`
struct PulseWait {
  static constexpr std::string_view name = "PulseWait";
  static constexpr std::string_view about = "Wait for a pulse";
  std::uint64_t seconds = 0;
  static constexpr auto fields = std::tuple{positional("seconds", &PulseWait::seconds)};
  bool operator==(const PulseWait&) const = default;
};

/// `live list-psyches`
struct ListPsyches {
  static constexpr std::string_view name = "ListPsyches";
  static constexpr std::string_view about = "List psyche processes";
  static constexpr std::tuple<> fields{};
  bool operator==(const ListPsyches&) const = default;
};

/// `live context-save SELF_ID [SUMMARY]...`
struct ContextSave {
  static constexpr std::string_view name = "ContextSave";
  static constexpr std::string_view about = "Save context for a live agent";
  std::string self_id{};
  std::vector<std::string> summary{};
  static constexpr auto fields = std::tuple{
      positional("self_id", &ContextSave::self_id),
      positional("summary", &ContextSave::summary),
  };
  bool operator==(const ContextSave&) const = default;
};

/// `live psyche-download [SELF_ID]`
struct PsycheDownload {
  static constexpr std::string_view name = "PsycheDownload";
  static constexpr std::string_view about = "Download psyche state";
  std::optional<std::string> self_id{};
  static constexpr auto fields = std::tuple{positional("self_id", &PsycheDownload::self_id)};
  bool operator==(const PsycheDownload&) const = default;
};

/// `live clear-psyche [SELF_ID]`
struct ClearPsyche {
  static constexpr std::string_view name = "ClearPsyche";
  static constexpr std::string_view about = "Clear psyche state";
  std::optional<std::string> self_id{};
  static constexpr auto fields = std::tuple{positional("self_id", &ClearPsyche::self_id)};
  bool operator==(const ClearPsyche&) const = default;
};

/// `live suppress-drift SELF_ID PROJECT`
struct SuppressDrift {
  static constexpr std::string_view name = "SuppressDrift";
  static constexpr std::string_view about =
      "Write a per-(self_id, project) drift suppression marker so future psyche-download invocations skip the "
      "same-project drift directive (D-09 \"Don't ask again\" option)";
  std::string self_id{};
  std::string project{};
  static constexpr auto fields = std::tuple{
      positional("self_id", &SuppressDrift::self_id),
      positional("project", &SuppressDrift::project),
  };
  bool operator==(const SuppressDrift&) const = default;
};

/// `live revive ID [--period PERIOD]`
struct Revive {
  static constexpr std::string_view name = "Revive";
  static constexpr std::string_view about = "Revive a live agent";
  std::string id{};
  std::optional<std::uint64_t> period{};
  static constexpr auto fields = std::tuple{
      positional("id", &Revive::id),
      option("period", &Revive::period),
  };
  bool operator==(const Revive&) const = default;
};

/// `live boot-spine ID`
struct BootSpine {
  static constexpr std::string_view name = "BootSpine";
  static constexpr std::string_view about = "Start the Spine supervisor";
  std::string id{};
  static constexpr auto fields = std::tuple{positional("id", &BootSpine::id)};
  bool operator==(const BootSpine&) const = default;
};

/// `live signoff ID [HAS_PSYCHE] [-m MESSAGE]`
struct Signoff {
  static constexpr std::string_view name = "Signoff";
  static constexpr std::string_view about = "Graceful signoff with INIT_SIGNOFF";
  std::string id{};
  std::optional<std::string> has_psyche{};
  std::optional<std::string> message{};
  static constexpr auto fields = std::tuple{
      positional("id", &Signoff::id),
      positional("has_psyche", &Signoff::has_psyche),
      option("message", &Signoff::message, "Optional final commune message bundled with signoff").with_short('m'),
  };
  bool operator==(const Signoff&) const = default;
};

/// `live amend-signoff SELF_ID [MESSAGE]...`
struct AmendSignoff {
  static constexpr std::string_view name = "AmendSignoff";
  static constexpr std::string_view about = "Amend Psyche context after signoff with additional notes";
  std::string self_id{};
  std::vector<std::string> message{};
  static constexpr auto fields = std::tuple{
      positional("self_id", &AmendSignoff::self_id),
      positional("message", &AmendSignoff::message),
  };
  bool operator==(const AmendSignoff&) const = default;
};

/// `live fork SRC NEW_ID [--period PERIOD]`
struct Fork {
  static constexpr std::string_view name = "Fork";
  static constexpr std::string_view about =
      "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md and "
      "{src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids are validated against "
      "id_validate regex";
  std::string src{};
  std::string new_id{};
  std::optional<std::uint64_t> period{};
  static constexpr auto fields = std::tuple{
      positional("src", &Fork::src, "Source agent ID — must have an existing context file in psyches/tracked/"),
      positional("new_id", &Fork::new_id, "New agent ID — must not already have an quibery perch"),
      option("period", &Fork::period),
  };
  bool operator==(const Fork&) const = default;
};

/// `live pick-spec [--resolve RESOLVE]`
struct PickSpec {
  static constexpr std::string_view name = "PickSpec";
  static constexpr std::string_view about =
      "Build an AskUserQuestion-ready JSON spec for /vrek:live no-arg picker. Without --resolve, emits an "
      "`auto`/`pick`/`prompt-new` spec based on project-local repo history. With --resolve <name>, emits a "
      "`resolve` spec describing cross-repo collision state for that name";
  std::optional<std::string> resolve{};
  static constexpr auto fields = std::tuple{
      option("resolve", &PickSpec::resolve,
             "Resolve a user-typed agent name against project + quibery state. When set, output kind is "
             "\"resolve\" instead of auto/pick/prompt-new"),
  };
  bool operator==(const PickSpec&) const = default;
};

}  // namespace cli::live

namespace cli {

/// The commands of the `live` group; the order of the alternatives is the declaration
/// order, the order of help and the order in which command words are matched.
using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait, live::ListPsyches,
                 live::ContextSave, live::PsycheDownload, live::ClearPsyche, live::SuppressDrift, live::Revive,
                 live::BootSpine, live::Signoff, live::AmendSignoff, live::Fork, live::PickSpec>;

}  // namespace cli
