// The top-level quib commands and the parse result `Cli`: one plain record per command,
// its members the command's arguments in declaration order. How each is declared
// (words, help texts, defaults, conflicts) is the grammar's own business, in
// "src/cli/private/cli/descriptions.h", so an edited help text recompiles no file that only
// uses the records.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <quib/cli/live_commands.h>

namespace quib::cli {

/// `setup ID [MODE]`
struct Setup {
  static constexpr std::string_view name = "Setup";
  std::string id{};
  std::string mode{};
  bool operator==(const Setup&) const = default;
};

/// `poll ID [MODE] [--setup] [--live] [--psyche] [--timeout T] [--session-id S] [--pulse-interval P] [--once]`
struct Poll {
  static constexpr std::string_view name = "Poll";
  std::string id{};
  std::string mode{};
  bool setup = false;
  bool live = false;
  bool psyche = false;
  std::uint64_t timeout = 0;
  std::optional<std::string> session_id{};
  std::optional<std::uint64_t> pulse_interval{};
  bool once = false;
  bool operator==(const Poll&) const = default;
};

/// `send TARGET [FROM] [--reply-to R] [--deferred]`, also `deliver`
struct Send {
  static constexpr std::string_view name = "Send";
  std::string target{};
  std::optional<std::string> from{};
  std::optional<std::string> reply_to{};
  bool deferred = false;
  bool operator==(const Send&) const = default;
};

/// `ring TARGET [FROM]`, also `ask`
struct Ring {
  static constexpr std::string_view name = "Ring";
  std::string target{};
  std::optional<std::string> from{};
  bool operator==(const Ring&) const = default;
};

/// `list [--all | --offline] [--here] [--verbose]`
struct List {
  static constexpr std::string_view name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;
  bool operator==(const List&) const = default;
};

/// `whoami`
struct Whoami {
  static constexpr std::string_view name = "Whoami";
  bool operator==(const Whoami&) const = default;
};

/// `stop [ID] [--all]`
struct Stop {
  static constexpr std::string_view name = "Stop";
  std::optional<std::string> id{};
  bool all = false;
  bool operator==(const Stop&) const = default;
};

/// `cleanup-session [SESSION_ID]`
struct CleanupSession {
  static constexpr std::string_view name = "CleanupSession";
  std::optional<std::string> session_id{};
  bool operator==(const CleanupSession&) const = default;
};

/// `gsd-setup`
struct GsdSetup {
  static constexpr std::string_view name = "GsdSetup";
  bool operator==(const GsdSetup&) const = default;
};

/// `reboot [ID]`
struct Reboot {
  static constexpr std::string_view name = "Reboot";
  std::optional<std::string> id{};
  bool operator==(const Reboot&) const = default;
};

/// `signoff ID [HAS_PSYCHE]` (hidden, kept for older callers)
struct Signoff {
  static constexpr std::string_view name = "Signoff";
  std::string id{};
  std::optional<std::string> has_psyche{};
  bool operator==(const Signoff&) const = default;
};

/// `stash ID [HAS_PSYCHE]` (hidden, kept for older callers)
struct Stash {
  static constexpr std::string_view name = "Stash";
  std::string id{};
  std::optional<std::string> has_psyche{};
  bool operator==(const Stash&) const = default;
};

/// `reply SENDER [MY_ID]` (hidden, kept for older callers)
struct Reply {
  static constexpr std::string_view name = "Reply";
  std::string sender{};
  std::optional<std::string> my_id{};
  bool operator==(const Reply&) const = default;
};

/// `session-resume`
struct SessionResume {
  static constexpr std::string_view name = "SessionResume";
  bool operator==(const SessionResume&) const = default;
};

/// `plugin-session-start`
struct PluginSessionStart {
  static constexpr std::string_view name = "PluginSessionStart";
  bool operator==(const PluginSessionStart&) const = default;
};

/// `live COMMAND ...`: the live agent group
struct Live {
  static constexpr std::string_view name = "Live";
  LiveCommands command{};
  bool operator==(const Live&) const = default;
};

/// `new-alarm SELF_ID TIME_SPEC [--message-file PATH] [MESSAGE]...`
struct NewAlarm {
  static constexpr std::string_view name = "NewAlarm";
  std::string self_id{};
  std::string time_spec{};
  std::optional<std::filesystem::path> message_file{};
  std::vector<std::string> message{};
  bool operator==(const NewAlarm&) const = default;
};

/// `version-remind OLD` (hidden, retired)
struct VersionRemind {
  static constexpr std::string_view name = "VersionRemind";
  std::string old{};
  bool operator==(const VersionRemind&) const = default;
};

/// `hook-subagent-start` (hidden hook handler)
struct HookSubagentStart {
  static constexpr std::string_view name = "HookSubagentStart";
  bool operator==(const HookSubagentStart&) const = default;
};

/// `hook-subagent-stop` (hidden hook handler)
struct HookSubagentStop {
  static constexpr std::string_view name = "HookSubagentStop";
  bool operator==(const HookSubagentStop&) const = default;
};

/// `list-working [SELF_ID]`
struct ListWorking {
  static constexpr std::string_view name = "ListWorking";
  std::optional<std::string> self_id{};
  bool operator==(const ListWorking&) const = default;
};

/// `_psyche-wrapper SELF_ID PERIOD GEN SESSION_NAME` (hidden, internal)
struct PsycheWrapper {
  static constexpr std::string_view name = "PsycheWrapper";
  std::string self_id{};
  std::uint64_t period = 0;
  std::uint32_t gen = 0;
  std::string session_name{};
  bool operator==(const PsycheWrapper&) const = default;
};

/// `_spine-wrapper SPINE_ID TOUCH_ID` (hidden, internal)
struct SpineWrapper {
  static constexpr std::string_view name = "SpineWrapper";
  std::string spine_id{};
  std::string touch_id{};
  bool operator==(const SpineWrapper&) const = default;
};

/// `_touch-wrapper SPINE_ID TOUCH_ID` (hidden, internal)
struct TouchWrapper {
  static constexpr std::string_view name = "TouchWrapper";
  std::string spine_id{};
  std::string touch_id{};
  bool operator==(const TouchWrapper&) const = default;
};

/// `hook-check` (hidden hook handler)
struct HookCheck {
  static constexpr std::string_view name = "HookCheck";
  bool operator==(const HookCheck&) const = default;
};

/// `hook-idle` (hidden hook handler)
struct HookIdle {
  static constexpr std::string_view name = "HookIdle";
  bool operator==(const HookIdle&) const = default;
};

/// `hook-prompt` (hidden hook handler)
struct HookPrompt {
  static constexpr std::string_view name = "HookPrompt";
  bool operator==(const HookPrompt&) const = default;
};

/// `doctor [--fix]`
struct Doctor {
  static constexpr std::string_view name = "Doctor";
  bool fix = false;
  bool operator==(const Doctor&) const = default;
};

/// `_echo-commune [--force] [--forward-to-self] SESSION_UUID SELF_ID PSYCHE_ID` (hidden, internal)
struct EchoCommune {
  static constexpr std::string_view name = "EchoCommune";
  bool force = false;
  bool forward_to_self = false;
  std::string session_uuid{};
  std::string self_id{};
  std::string psyche_id{};
  bool operator==(const EchoCommune&) const = default;
};

namespace detail {
using CommandsVariant = std::variant<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession, GsdSetup, Reboot,
                                     Signoff, Stash, Reply, SessionResume, PluginSessionStart, Live, NewAlarm,
                                     VersionRemind, HookSubagentStart, HookSubagentStop, ListWorking, PsycheWrapper,
                                     SpineWrapper, TouchWrapper, HookCheck, HookIdle, HookPrompt, Doctor, EchoCommune>;
}  // namespace detail

/// The top-level commands; the order of the alternatives is the declaration order,
/// the order of help and the order in which command words are matched.
struct Commands : detail::RecordSet<detail::CommandsVariant> {
  using RecordSet::RecordSet;
};

/// A parsed quib command line.
struct Cli {
  /// The command; a record from `parse_args` always holds one.
  std::optional<Commands> command{};
  bool operator==(const Cli&) const = default;
};

}  // namespace quib::cli
