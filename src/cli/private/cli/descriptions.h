// How each quib command is declared: its about text, its settings and one description
// per member of its record, in the members' order. The grammar's sources alone include
// this header (the declaration, the extraction, the text form, the field views, the
// commands' facts and the way back), so editing a text here recompiles only them.
#pragma once

#include <tuple>
#include <type_traits>
#include <variant>

#include <quib/cli/commands.h>
#include <quib/cli/live_commands.h>
#include "cli/describe.h"

namespace quib::cli {

// The `perch` value source offers the perch and agent ids that exist when the tool runs
// (only the running program knows them). It is declared only where the texts say the
// argument names an existing perch or agent: a target to message, a perch to stop, an
// agent to reboot, stop, revive or fork from; never where a new id is chosen (`setup`,
// `live start`, a fork's new id).

/// `setup ID [MODE]`
template <>
inline constexpr auto description<Setup> = command("Register a perch (listener inbox)",
                                                   std::tuple{
                                                       positional("id", &Setup::id),
                                                       positional("mode", &Setup::mode).with_default("listen"),
                                                   });

/// `poll ID [MODE] [--setup] [--live] [--psyche] [--timeout T] [--session-id S] [--pulse-interval P] [--once]`
template <>
inline constexpr auto description<Poll> = command(
    "Poll for incoming messages",
    std::tuple{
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
    });

/// `send TARGET [FROM] [--reply-to R] [--deferred]`, also `deliver`
template <>
inline constexpr auto description<Send> =
    command("Send a message to a target perch (fire-and-forget)",
            std::tuple{
                positional("target", &Send::target).with_source("perch"),
                positional("from", &Send::from),
                option("reply_to", &Send::reply_to, "Reply to a sender (formerly standalone reply command)"),
                flag("deferred", &Send::deferred,
                     "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"),
            })
        .alias("deliver");

/// `ring TARGET [FROM]`, also `ask`
template <>
inline constexpr auto description<Ring> = command("Send a message and wait for reply (alias: ask)",
                                                  std::tuple{
                                                      positional("target", &Ring::target).with_source("perch"),
                                                      positional("from", &Ring::from),
                                                  })
                                              .alias("ask");

/// `list [--all | --offline] [--here] [--verbose]`
template <>
inline constexpr auto description<List> = command(
    "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose for the full "
    "info.json dump and pending counts. Use --all to include offline, --offline for offline-only, --here to "
    "filter by current repo (matched via info.json.project_history overlap)",
    std::tuple{
        flag("all", &List::all, "Include offline perches alongside online ones"),
        flag("offline", &List::offline, "Show only offline perches (mutually exclusive with --all)")
            .with_conflict("all"),
        flag("here", &List::here, "Filter perches by current-cwd repo-name overlap (project_history)"),
        flag("verbose", &List::verbose,
             "Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` line per "
             "agent"),
    });

/// `whoami`
template <>
inline constexpr auto description<Whoami> = command("Identify which active perch belongs to this session");

/// `stop [ID] [--all]`
template <>
inline constexpr auto description<Stop> = command("Stop a perch or all perches",
                                                  std::tuple{
                                                      positional("id", &Stop::id).with_source("perch"),
                                                      flag("all", &Stop::all),
                                                  });

/// `cleanup-session [SESSION_ID]`
template <>
inline constexpr auto description<CleanupSession> = command("Clean up a session",
                                                            std::tuple{
                                                                positional("session_id", &CleanupSession::session_id),
                                                            });

/// `gsd-setup`
template <>
inline constexpr auto description<GsdSetup> = command("Set up GSD workflow");

/// `reboot [ID]`
template <>
inline constexpr auto description<Reboot> = command("Reboot an agent",
                                                    std::tuple{
                                                        positional("id", &Reboot::id).with_source("perch"),
                                                    });

/// `signoff ID [HAS_PSYCHE]` (hidden, kept for older callers)
template <>
inline constexpr auto description<Signoff> = command("Deprecated: use `live signoff` instead",
                                                     std::tuple{
                                                         positional("id", &Signoff::id),
                                                         positional("has_psyche", &Signoff::has_psyche),
                                                     })
                                                 .hidden()
                                                 .deprecated("live signoff");

/// `stash ID [HAS_PSYCHE]` (hidden, kept for older callers). Its text names `signoff`,
/// which is itself kept only for older callers: the mark names `live signoff`, what to
/// use now.
template <>
inline constexpr auto description<Stash> = command("Deprecated: use signoff instead",
                                                   std::tuple{
                                                       positional("id", &Stash::id),
                                                       positional("has_psyche", &Stash::has_psyche),
                                                   })
                                               .hidden()
                                               .deprecated("live signoff");

/// `reply SENDER [MY_ID]` (hidden, kept for older callers)
template <>
inline constexpr auto description<Reply> = command("Deprecated: use `send --reply-to` instead",
                                                   std::tuple{
                                                       positional("sender", &Reply::sender),
                                                       positional("my_id", &Reply::my_id),
                                                   })
                                               .hidden()
                                               .deprecated("send --reply-to");

/// `session-resume`
template <>
inline constexpr auto description<SessionResume> = command("Resume a session");

/// `plugin-session-start`
template <>
inline constexpr auto description<PluginSessionStart> =
    command("Plugin SessionStart hook handler (env var injection + session-resume)");

/// `live COMMAND ...`: the live agent group
template <>
inline constexpr auto description<Live> = command("Live agent subcommands", std::tuple{
                                                                                commands("command", &Live::command),
                                                                            });

/// `new-alarm SELF_ID TIME_SPEC [--message-file PATH] [MESSAGE]...`
template <>
inline constexpr auto description<NewAlarm> =
    command(
        "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; relocated under $QUIB "
        "because the Self listener owns firing. See Phase 18.7)",
        std::tuple{
            positional("self_id", &NewAlarm::self_id),
            positional("time_spec", &NewAlarm::time_spec),
            option(
                "message_file", &NewAlarm::message_file,
                "Optional path to a file whose contents are used as the alarm body. Takes precedence over stdin when "
                "set. Positional message args still win over both (MSYS-safe transports, D-14)"),
            positional("message", &NewAlarm::message),
        })
        // The body comes from standard input only when neither words nor a file give it.
        .reads_input("message_file", "message");

/// `version-remind OLD` (hidden, retired): nothing replaces it.
template <>
inline constexpr auto description<VersionRemind> =
    command(
        "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due to infinite-loop risk "
        "(sentinel rollback → next Stop fires immediately → loop). Subcommand retained for any in-flight "
        "invocations from older block payloads; do NOT advertise. Future cleanup: full removal in a later milestone",
        std::tuple{
            positional(
                "old", &VersionRemind::old,
                "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match the `old` value "
                "from the <vrek-version-changelog> block Claude received — the subcommand has no way to infer it "
                "otherwise"),
        })
        .hidden()
        .deprecated();

/// `hook-subagent-start` (hidden hook handler)
template <>
inline constexpr auto description<HookSubagentStart> =
    command("Hidden: SubagentStart hook handler (reads stdin JSON)").hidden().reads_input();

/// `hook-subagent-stop` (hidden hook handler)
template <>
inline constexpr auto description<HookSubagentStop> =
    command("Hidden: SubagentStop hook handler (reads stdin JSON)").hidden().reads_input();

/// `list-working [SELF_ID]`
template <>
inline constexpr auto description<ListWorking> = command("List active working perches",
                                                         std::tuple{
                                                             positional("self_id", &ListWorking::self_id),
                                                         });

// The four internal commands, which the tool starts for itself, have words with a
// leading underscore; the rule that derives a word from a name cannot produce one,
// so these write their words out.

/// `_psyche-wrapper SELF_ID PERIOD GEN SESSION_NAME` (hidden, internal)
template <>
inline constexpr auto description<PsycheWrapper> = command("Hidden: Psyche wrapper loop (spawned by live start)",
                                                           std::tuple{
                                                               positional("self_id", &PsycheWrapper::self_id),
                                                               positional("period", &PsycheWrapper::period),
                                                               positional("gen", &PsycheWrapper::gen),
                                                               positional("session_name", &PsycheWrapper::session_name),
                                                           })
                                                       .hidden()
                                                       .word("_psyche-wrapper");

/// `_spine-wrapper SPINE_ID TOUCH_ID` (hidden, internal)
template <>
inline constexpr auto description<SpineWrapper> = command("Hidden: Spine wrapper loop (spawned by boot-spine)",
                                                          std::tuple{
                                                              positional("spine_id", &SpineWrapper::spine_id),
                                                              positional("touch_id", &SpineWrapper::touch_id),
                                                          })
                                                      .hidden()
                                                      .word("_spine-wrapper");

/// `_touch-wrapper SPINE_ID TOUCH_ID` (hidden, internal)
template <>
inline constexpr auto description<TouchWrapper> = command("Hidden: Touch health-check loop (spawned by Spine wrapper)",
                                                          std::tuple{
                                                              positional("spine_id", &TouchWrapper::spine_id),
                                                              positional("touch_id", &TouchWrapper::touch_id),
                                                          })
                                                      .hidden()
                                                      .word("_touch-wrapper");

/// `hook-check` (hidden hook handler)
template <>
inline constexpr auto description<HookCheck> =
    command("Hidden: PreToolUse hook handler (reads stdin JSON)").hidden().reads_input();

/// `hook-idle` (hidden hook handler)
template <>
inline constexpr auto description<HookIdle> =
    command("Hidden: Notification|idle_prompt hook handler (reads stdin JSON)").hidden().reads_input();

/// `hook-prompt` (hidden hook handler)
template <>
inline constexpr auto description<HookPrompt> =
    command("Hidden: UserPromptSubmit hook handler (reads stdin JSON)").hidden().reads_input();

/// `doctor [--fix]`
template <>
inline constexpr auto description<Doctor> = command("Run diagnostic checks on quib/vrek health",
                                                    std::tuple{
                                                        flag("fix", &Doctor::fix,
                                                             "Auto-fix issues (clean stale perches, registry entries)"),
                                                    });

/// `_echo-commune [--force] [--forward-to-self] SESSION_UUID SELF_ID PSYCHE_ID` (hidden, internal)
template <>
inline constexpr auto description<EchoCommune> =
    command(
        "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)",
        std::tuple{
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
        })
        .hidden()
        .word("_echo-commune");

/// `live start ID [--period PERIOD]`
template <>
inline constexpr auto description<live::Start> = command("Start a live agent",
                                                         std::tuple{
                                                             positional("id", &live::Start::id),
                                                             option("period", &live::Start::period),
                                                         });

/// `live stop [ID] [--all]`
template <>
inline constexpr auto description<live::Stop> = command("Stop a live agent or all live agents",
                                                        std::tuple{
                                                            positional("id", &live::Stop::id).with_source("perch"),
                                                            flag("all", &live::Stop::all),
                                                        });

/// `live list [--all | --offline] [--here] [--verbose]`
template <>
inline constexpr auto description<live::List> = command(
    "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for the full info.json "
    "dump and pending counts. Use --all to include offline, --offline for offline-only, --here to filter by "
    "current repo",
    std::tuple{
        flag("all", &live::List::all, "Include offline live agents alongside online ones"),
        flag("offline", &live::List::offline, "Show only offline live agents (mutually exclusive with --all)")
            .with_conflict("all"),
        flag("here", &live::List::here, "Filter live agents by current-cwd repo-name overlap (project_history)"),
        flag("verbose", &live::List::verbose,
             "Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` line per "
             "agent"),
    });

/// `live commune [SELF_ID]`
template <>
inline constexpr auto description<live::Commune> = command("Send a communal update (reads message body from stdin)",
                                                           std::tuple{
                                                               positional("self_id", &live::Commune::self_id),
                                                           })
                                                       .reads_input();

/// `live pulse-wait SECONDS`
template <>
inline constexpr auto description<live::PulseWait> = command("Wait for a pulse",
                                                             std::tuple{
                                                                 positional("seconds", &live::PulseWait::seconds),
                                                             });

/// `live list-psyches`
template <>
inline constexpr auto description<live::ListPsyches> = command("List psyche processes");

/// `live context-save SELF_ID [SUMMARY]...`
template <>
inline constexpr auto description<live::ContextSave> = command("Save context for a live agent",
                                                               std::tuple{
                                                                   positional("self_id", &live::ContextSave::self_id),
                                                                   positional("summary", &live::ContextSave::summary),
                                                               });

/// `live psyche-download [SELF_ID]`
template <>
inline constexpr auto description<live::PsycheDownload> =
    command("Download psyche state", std::tuple{
                                         positional("self_id", &live::PsycheDownload::self_id),
                                     });

/// `live clear-psyche [SELF_ID]`
template <>
inline constexpr auto description<live::ClearPsyche> = command("Clear psyche state",
                                                               std::tuple{
                                                                   positional("self_id", &live::ClearPsyche::self_id),
                                                               });

/// `live suppress-drift SELF_ID PROJECT`
template <>
inline constexpr auto description<live::SuppressDrift> = command(
    "Write a per-(self_id, project) drift suppression marker so future psyche-download invocations skip the "
    "same-project drift directive (D-09 \"Don't ask again\" option)",
    std::tuple{
        positional("self_id", &live::SuppressDrift::self_id),
        positional("project", &live::SuppressDrift::project),
    });

/// `live revive ID [--period PERIOD]`
template <>
inline constexpr auto description<live::Revive> = command("Revive a live agent",
                                                          std::tuple{
                                                              positional("id", &live::Revive::id).with_source("perch"),
                                                              option("period", &live::Revive::period),
                                                          });

/// `live boot-spine ID`
template <>
inline constexpr auto description<live::BootSpine> = command("Start the Spine supervisor",
                                                             std::tuple{
                                                                 positional("id", &live::BootSpine::id),
                                                             });

/// `live signoff ID [HAS_PSYCHE] [-m MESSAGE]`
template <>
inline constexpr auto description<live::Signoff> =
    command("Graceful signoff with INIT_SIGNOFF",
            std::tuple{
                positional("id", &live::Signoff::id),
                positional("has_psyche", &live::Signoff::has_psyche),
                option("message", &live::Signoff::message, "Optional final commune message bundled with signoff")
                    .with_short('m'),
            });

/// `live amend-signoff SELF_ID [MESSAGE]...`
template <>
inline constexpr auto description<live::AmendSignoff> = command(
    "Amend Psyche context after signoff with additional notes", std::tuple{
                                                                    positional("self_id", &live::AmendSignoff::self_id),
                                                                    positional("message", &live::AmendSignoff::message),
                                                                });

/// `live fork SRC NEW_ID [--period PERIOD]`
template <>
inline constexpr auto description<live::Fork> = command(
    "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md and "
    "{src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids are validated against "
    "id_validate regex",
    std::tuple{
        positional("src", &live::Fork::src, "Source agent ID — must have an existing context file in psyches/tracked/")
            .with_source("perch"),
        positional("new_id", &live::Fork::new_id, "New agent ID — must not already have an quibery perch"),
        option("period", &live::Fork::period),
    });

/// `live pick-spec [--resolve RESOLVE]`
template <>
inline constexpr auto description<live::PickSpec> = command(
    "Build an AskUserQuestion-ready JSON spec for /vrek:live no-arg picker. Without --resolve, emits an "
    "`auto`/`pick`/`prompt-new` spec based on project-local repo history. With --resolve <name>, emits a "
    "`resolve` spec describing cross-repo collision state for that name",
    std::tuple{
        option("resolve", &live::PickSpec::resolve,
               "Resolve a user-typed agent name against project + quibery state. When set, output kind is "
               "\"resolve\" instead of auto/pick/prompt-new"),
    });

namespace detail {
// A member without a description, a description without a member, or the two in a
// different order would make the parse fill one field from another's argument. The
// compiler names the record in the instantiation that fails.
template <Described T>
constexpr bool checked_description() {
  static_assert(describes_every_member<T>(), "the record's members and its description's fields differ");
  return true;
}
template <class... T>
constexpr bool check_descriptions(std::type_identity<std::variant<T...>> /*unused*/) {
  return (checked_description<T>() && ...);
}
static_assert(check_descriptions(std::type_identity<Commands::Variant>{}));
static_assert(check_descriptions(std::type_identity<LiveCommands::Variant>{}));
}  // namespace detail

}  // namespace quib::cli
