// The top-level quib commands and the parse result `Cli`: one struct per command,
// its fields described once.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "cli/describe.h"
#include "cli/live_commands.h"

namespace cli {

/// `setup ID [MODE]`
struct Setup {
  static constexpr std::string_view name = "Setup";
  static constexpr std::string_view about = "Register a perch (listener inbox)";
  std::string id{};
  std::string mode{};
  static constexpr auto fields = std::tuple{
      positional("id", &Setup::id),
      positional("mode", &Setup::mode).with_default("listen"),
  };
  bool operator==(const Setup&) const = default;
};

/// `poll ID [MODE] [--setup] [--live] [--psyche] [--timeout T] [--session-id S] [--pulse-interval P] [--once]`
struct Poll {
  static constexpr std::string_view name = "Poll";
  static constexpr std::string_view about = "Poll for incoming messages";
  std::string id{};
  std::string mode{};
  bool setup = false;
  bool live = false;
  bool psyche = false;
  std::uint64_t timeout = 0;
  std::optional<std::string> session_id{};
  std::optional<std::uint64_t> pulse_interval{};
  bool once = false;
  static constexpr auto fields = std::tuple{
      positional("id", &Poll::id),
      positional("mode", &Poll::mode).with_default("listen"),
      flag("setup", &Poll::setup),
      flag("live", &Poll::live),
      flag("psyche", &Poll::psyche),
      option("timeout", &Poll::timeout, "TCP accept timeout in milliseconds (default: 500)").with_default("500"),
      option("session_id", &Poll::session_id,
             "Use this session ID instead of generating one (accepts Claude Code UUID)"),
      option("pulse_interval", &Poll::pulse_interval,
             "Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no message"),
      flag("once", &Poll::once,
           "Exit after delivering one event (legacy one-shot mode for Bash fallback callers). Default behavior is "
           "stream mode (long-running, one <EVENT> line per delivery)"),
  };
  bool operator==(const Poll&) const = default;
};

/// `send TARGET [FROM] [--reply-to R] [--deferred]`, also `deliver`
struct Send {
  static constexpr std::string_view name = "Send";
  static constexpr std::string_view about = "Send a message to a target perch (fire-and-forget)";
  static constexpr std::array<std::string_view, 1> aliases{"deliver"};
  std::string target{};
  std::optional<std::string> from{};
  std::optional<std::string> reply_to{};
  bool deferred = false;
  static constexpr auto fields = std::tuple{
      positional("target", &Send::target),
      positional("from", &Send::from),
      option("reply_to", &Send::reply_to, "Reply to a sender (formerly standalone reply command)"),
      flag("deferred", &Send::deferred, "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"),
  };
  bool operator==(const Send&) const = default;
};

/// `ring TARGET [FROM]`, also `ask`
struct Ring {
  static constexpr std::string_view name = "Ring";
  static constexpr std::string_view about = "Send a message and wait for reply (alias: ask)";
  static constexpr std::array<std::string_view, 1> aliases{"ask"};
  std::string target{};
  std::optional<std::string> from{};
  static constexpr auto fields = std::tuple{
      positional("target", &Ring::target),
      positional("from", &Ring::from),
  };
  bool operator==(const Ring&) const = default;
};

/// `list [--all | --offline] [--here] [--verbose]`
struct List {
  static constexpr std::string_view name = "List";
  static constexpr std::string_view about =
      "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose for the full "
      "info.json dump and pending counts. Use --all to include offline, --offline for offline-only, --here to "
      "filter by current repo (matched via info.json.project_history overlap)";
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;
  static constexpr auto fields = std::tuple{
      flag("all", &List::all, "Include offline perches alongside online ones"),
      flag("offline", &List::offline, "Show only offline perches (mutually exclusive with --all)").with_conflict("all"),
      flag("here", &List::here, "Filter perches by current-cwd repo-name overlap (project_history)"),
      flag("verbose", &List::verbose,
           "Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` line per "
           "agent"),
  };
  bool operator==(const List&) const = default;
};

/// `whoami`
struct Whoami {
  static constexpr std::string_view name = "Whoami";
  static constexpr std::string_view about = "Identify which active perch belongs to this session";
  static constexpr std::tuple<> fields{};
  bool operator==(const Whoami&) const = default;
};

/// `stop [ID] [--all]`
struct Stop {
  static constexpr std::string_view name = "Stop";
  static constexpr std::string_view about = "Stop a perch or all perches";
  std::optional<std::string> id{};
  bool all = false;
  static constexpr auto fields = std::tuple{
      positional("id", &Stop::id),
      flag("all", &Stop::all),
  };
  bool operator==(const Stop&) const = default;
};

/// `cleanup-session [SESSION_ID]`
struct CleanupSession {
  static constexpr std::string_view name = "CleanupSession";
  static constexpr std::string_view about = "Clean up a session";
  std::optional<std::string> session_id{};
  static constexpr auto fields = std::tuple{positional("session_id", &CleanupSession::session_id)};
  bool operator==(const CleanupSession&) const = default;
};

/// `gsd-setup`
struct GsdSetup {
  static constexpr std::string_view name = "GsdSetup";
  static constexpr std::string_view about = "Set up GSD workflow";
  static constexpr std::tuple<> fields{};
  bool operator==(const GsdSetup&) const = default;
};

/// `reboot [ID]`
struct Reboot {
  static constexpr std::string_view name = "Reboot";
  static constexpr std::string_view about = "Reboot an agent";
  std::optional<std::string> id{};
  static constexpr auto fields = std::tuple{positional("id", &Reboot::id)};
  bool operator==(const Reboot&) const = default;
};

/// `signoff ID [HAS_PSYCHE]` (hidden, kept for older callers)
struct Signoff {
  static constexpr std::string_view name = "Signoff";
  static constexpr std::string_view about = "Deprecated: use `live signoff` instead";
  static constexpr bool hidden = true;
  std::string id{};
  std::optional<std::string> has_psyche{};
  static constexpr auto fields = std::tuple{
      positional("id", &Signoff::id),
      positional("has_psyche", &Signoff::has_psyche),
  };
  bool operator==(const Signoff&) const = default;
};

/// `stash ID [HAS_PSYCHE]` (hidden, kept for older callers)
struct Stash {
  static constexpr std::string_view name = "Stash";
  static constexpr std::string_view about = "Deprecated: use signoff instead";
  static constexpr bool hidden = true;
  std::string id{};
  std::optional<std::string> has_psyche{};
  static constexpr auto fields = std::tuple{
      positional("id", &Stash::id),
      positional("has_psyche", &Stash::has_psyche),
  };
  bool operator==(const Stash&) const = default;
};

/// `reply SENDER [MY_ID]` (hidden, kept for older callers)
struct Reply {
  static constexpr std::string_view name = "Reply";
  static constexpr std::string_view about = "Deprecated: use `send --reply-to` instead";
  static constexpr bool hidden = true;
  std::string sender{};
  std::optional<std::string> my_id{};
  static constexpr auto fields = std::tuple{
      positional("sender", &Reply::sender),
      positional("my_id", &Reply::my_id),
  };
  bool operator==(const Reply&) const = default;
};

/// `session-resume`
struct SessionResume {
  static constexpr std::string_view name = "SessionResume";
  static constexpr std::string_view about = "Resume a session";
  static constexpr std::tuple<> fields{};
  bool operator==(const SessionResume&) const = default;
};

/// `plugin-session-start`
struct PluginSessionStart {
  static constexpr std::string_view name = "PluginSessionStart";
  static constexpr std::string_view about = "Plugin SessionStart hook handler (env var injection + session-resume)";
  static constexpr std::tuple<> fields{};
  bool operator==(const PluginSessionStart&) const = default;
};

/// `live COMMAND ...`: the live agent group
struct Live {
  static constexpr std::string_view name = "Live";
  static constexpr std::string_view about = "Live agent subcommands";
  LiveCommands command{};
  static constexpr auto fields = std::tuple{commands("command", &Live::command)};
  bool operator==(const Live&) const = default;
};

/// `new-alarm SELF_ID TIME_SPEC [--message-file PATH] [MESSAGE]...`
struct NewAlarm {
  static constexpr std::string_view name = "NewAlarm";
  static constexpr std::string_view about =
      "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; relocated under $QUIB "
      "because the Self listener owns firing. See Phase 18.7)";
  std::string self_id{};
  std::string time_spec{};
  std::optional<std::filesystem::path> message_file{};
  std::vector<std::string> message{};
  static constexpr auto fields = std::tuple{
      positional("self_id", &NewAlarm::self_id),
      positional("time_spec", &NewAlarm::time_spec),
      option("message_file", &NewAlarm::message_file,
             "Optional path to a file whose contents are used as the alarm body. Takes precedence over stdin when "
             "set. Positional message args still win over both (MSYS-safe transports, D-14)"),
      positional("message", &NewAlarm::message),
  };
  bool operator==(const NewAlarm&) const = default;
};

/// `version-remind OLD` (hidden, retired)
struct VersionRemind {
  static constexpr std::string_view name = "VersionRemind";
  static constexpr std::string_view about =
      "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due to infinite-loop risk "
      "(sentinel rollback → next Stop fires immediately → loop). Subcommand retained for any in-flight "
      "invocations from older block payloads; do NOT advertise. Future cleanup: full removal in a later milestone";
  static constexpr bool hidden = true;
  std::string old{};
  static constexpr auto fields = std::tuple{
      positional("old", &VersionRemind::old,
                 "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match the `old` value "
                 "from the <vrek-version-changelog> block Claude received — the subcommand has no way to infer it "
                 "otherwise"),
  };
  bool operator==(const VersionRemind&) const = default;
};

/// `hook-subagent-start` (hidden hook handler)
struct HookSubagentStart {
  static constexpr std::string_view name = "HookSubagentStart";
  static constexpr std::string_view about = "Hidden: SubagentStart hook handler (reads stdin JSON)";
  static constexpr bool hidden = true;
  static constexpr std::tuple<> fields{};
  bool operator==(const HookSubagentStart&) const = default;
};

/// `hook-subagent-stop` (hidden hook handler)
struct HookSubagentStop {
  static constexpr std::string_view name = "HookSubagentStop";
  static constexpr std::string_view about = "Hidden: SubagentStop hook handler (reads stdin JSON)";
  static constexpr bool hidden = true;
  static constexpr std::tuple<> fields{};
  bool operator==(const HookSubagentStop&) const = default;
};

/// `list-working [SELF_ID]`
struct ListWorking {
  static constexpr std::string_view name = "ListWorking";
  static constexpr std::string_view about = "List active working perches";
  std::optional<std::string> self_id{};
  static constexpr auto fields = std::tuple{positional("self_id", &ListWorking::self_id)};
  bool operator==(const ListWorking&) const = default;
};

// The four internal commands, which the tool starts for itself, have words with a
// leading underscore; the rule that derives a word from a name cannot produce one,
// so these write their words out.

/// `_psyche-wrapper SELF_ID PERIOD GEN SESSION_NAME` (hidden, internal)
struct PsycheWrapper {
  static constexpr std::string_view name = "PsycheWrapper";
  static constexpr std::string_view word = "_psyche-wrapper";
  static constexpr std::string_view about = "Hidden: Psyche wrapper loop (spawned by live start)";
  static constexpr bool hidden = true;
  std::string self_id{};
  std::uint64_t period = 0;
  std::uint32_t gen = 0;
  std::string session_name{};
  static constexpr auto fields = std::tuple{
      positional("self_id", &PsycheWrapper::self_id),
      positional("period", &PsycheWrapper::period),
      positional("gen", &PsycheWrapper::gen),
      positional("session_name", &PsycheWrapper::session_name),
  };
  bool operator==(const PsycheWrapper&) const = default;
};

/// `_spine-wrapper SPINE_ID TOUCH_ID` (hidden, internal)
struct SpineWrapper {
  static constexpr std::string_view name = "SpineWrapper";
  static constexpr std::string_view word = "_spine-wrapper";
  static constexpr std::string_view about = "Hidden: Spine wrapper loop (spawned by boot-spine)";
  static constexpr bool hidden = true;
  std::string spine_id{};
  std::string touch_id{};
  static constexpr auto fields = std::tuple{
      positional("spine_id", &SpineWrapper::spine_id),
      positional("touch_id", &SpineWrapper::touch_id),
  };
  bool operator==(const SpineWrapper&) const = default;
};

/// `_touch-wrapper SPINE_ID TOUCH_ID` (hidden, internal)
struct TouchWrapper {
  static constexpr std::string_view name = "TouchWrapper";
  static constexpr std::string_view word = "_touch-wrapper";
  static constexpr std::string_view about = "Hidden: Touch health-check loop (spawned by Spine wrapper)";
  static constexpr bool hidden = true;
  std::string spine_id{};
  std::string touch_id{};
  static constexpr auto fields = std::tuple{
      positional("spine_id", &TouchWrapper::spine_id),
      positional("touch_id", &TouchWrapper::touch_id),
  };
  bool operator==(const TouchWrapper&) const = default;
};

/// `hook-check` (hidden hook handler)
struct HookCheck {
  static constexpr std::string_view name = "HookCheck";
  static constexpr std::string_view about = "Hidden: PreToolUse hook handler (reads stdin JSON)";
  static constexpr bool hidden = true;
  static constexpr std::tuple<> fields{};
  bool operator==(const HookCheck&) const = default;
};

/// `hook-idle` (hidden hook handler)
struct HookIdle {
  static constexpr std::string_view name = "HookIdle";
  static constexpr std::string_view about = "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)";
  static constexpr bool hidden = true;
  static constexpr std::tuple<> fields{};
  bool operator==(const HookIdle&) const = default;
};

/// `hook-prompt` (hidden hook handler)
struct HookPrompt {
  static constexpr std::string_view name = "HookPrompt";
  static constexpr std::string_view about = "Hidden: UserPromptSubmit hook handler (reads stdin JSON)";
  static constexpr bool hidden = true;
  static constexpr std::tuple<> fields{};
  bool operator==(const HookPrompt&) const = default;
};

/// `doctor [--fix]`
struct Doctor {
  static constexpr std::string_view name = "Doctor";
  static constexpr std::string_view about = "Run diagnostic checks on quib/vrek health";
  bool fix = false;
  static constexpr auto fields = std::tuple{
      flag("fix", &Doctor::fix, "Auto-fix issues (clean stale perches, registry entries)"),
  };
  bool operator==(const Doctor&) const = default;
};

/// `_echo-commune [--force] [--forward-to-self] SESSION_UUID SELF_ID PSYCHE_ID` (hidden, internal)
struct EchoCommune {
  static constexpr std::string_view name = "EchoCommune";
  static constexpr std::string_view word = "_echo-commune";
  static constexpr std::string_view about =
      "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)";
  static constexpr bool hidden = true;
  bool force = false;
  bool forward_to_self = false;
  std::string session_uuid{};
  std::string self_id{};
  std::string psyche_id{};
  static constexpr auto fields = std::tuple{
      flag("force", &EchoCommune::force,
           "Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
           "`QUIB_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant unconditionally. "
           "Defaults to false so the existing Stop-hook and cadence callers stay backward compatible"),
      flag("forward_to_self", &EchoCommune::forward_to_self,
           "Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT type=\"echo_commune\" ...>` "
           "envelope to Self's inbox in addition to the existing Psyche-bundle delivery. Defaults to false so "
           "cadence + Stop-hook fires stay Psyche-only"),
      positional("session_uuid", &EchoCommune::session_uuid),
      positional("self_id", &EchoCommune::self_id),
      positional("psyche_id", &EchoCommune::psyche_id),
  };
  bool operator==(const EchoCommune&) const = default;
};

/// The top-level commands; the order of the alternatives is the declaration order,
/// the order of help and the order in which command words are matched.
using Commands = std::variant<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession, GsdSetup, Reboot, Signoff,
                              Stash, Reply, SessionResume, PluginSessionStart, Live, NewAlarm, VersionRemind,
                              HookSubagentStart, HookSubagentStop, ListWorking, PsycheWrapper, SpineWrapper,
                              TouchWrapper, HookCheck, HookIdle, HookPrompt, Doctor, EchoCommune>;

/// A parsed quib command line.
struct Cli {
  /// The command; a record from `parse_args` always holds one.
  std::optional<Commands> command{};
  bool operator==(const Cli&) const = default;
};

}  // namespace cli
