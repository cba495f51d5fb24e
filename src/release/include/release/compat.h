// The compatibility check of two grammar snapshots: each difference, classed by whether
// a caller written against the old grammar (a script, a hook) keeps working.
//
// The question asked of every difference: does a command line that worked before still
// parse, and still mean the same? If one might not, the difference is breaking. Both
// grammars are read as the parser reads them, and neither has a declaration fault (the
// snapshot of such a tree is refused when read): so the first command that answers to a
// word is the only one, and every positional is reachable.
//
//   difference                                              class
//   ------------------------------------------------------  ----------
//   command removed, or its word renamed                    breaking
//   command word renamed, the old word kept as an alias     compatible
//     (words pair first: an old word that is now another
//     command's alias is a command removed)
//   command added; commands reordered                       compatible
//   command or alias added, or a command renamed, where a
//     positional took the new word as a value; a command's
//     first command where a positional took "help" (the
//     built-in help command takes it from then on)          breaking
//   command hidden or shown; about or long about changed    compatible
//   command marked deprecated, unmarked, or its replacement
//     changed (it parses as before)                         compatible
//   alias removed                                           breaking
//   alias added (every alias is hidden)                     compatible
//   version removed (`--version` refused)                   breaking
//   version added or its text changed                       compatible
//   command now required after it (subcommand_required)     breaking
//   subcommand_required dropped                             compatible
//   help_when_bare set (a bare call now fails with help)    breaking, unless the bare
//                                                             call was refused already
//                                                             (a required argument, a
//                                                             required group, a command
//                                                             required): then compatible
//   help_when_bare dropped                                  compatible
//   argument removed                                        breaking
//   required argument added                                 breaking
//   optional argument added after the positionals           compatible
//   positional added before an existing positional          breaking
//   positionals reordered                                   breaking
//   form changed (positional, option, flag: any to other)   breaking
//   long name renamed or removed; short name changed,
//     removed                                               breaking
//   long or short name added beside the other               compatible
//   argument id changed, the option name kept, or a
//     positional's id changed at its place                  compatible
//   value type widened (u32 → u64 → text or path)           compatible
//   value type narrowed or changed (text ↔ path, text → u64) breaking
//   argument made required                                  breaking
//   argument made optional                                  compatible
//   default added to an optional argument                   breaking (an omitted argument now means the default)
//   default added where the argument was required           compatible (callers always gave it)
//   default changed or removed                              breaking
//   option may be given more than once (store → append),
//     positional takes several values (multiple_values)     compatible
//   the reverse of either                                   breaking
//   trailing set or cleared (words after the list read
//     differently: options after it are swallowed, or
//     hyphen words in it become options)                    breaking
//   argument hidden or shown; help, long help or value
//     name changed                                          compatible
//   conflicts and groups are judged together, by what they
//   forbid, whichever declares it (a conflict, on either
//   side, or an exclusive group forbids a pair; a required
//   group asks for one of its members, a required argument
//   for itself), members paired as the arguments are:
//   two existing arguments now forbidden together           breaking
//   a pair forbidden with an argument new in the newer one  compatible
//   one of a set now required where an older call may have
//     given none of it                                      breaking
//   a pair no longer forbidden; requires less               compatible
//   the same pairs and sets, declared otherwise (a conflict
//     made an exclusive group of the two, a group of one
//     required made the argument required)                  no difference,
//                                                             or a patch
//   a group that requires nothing and forbids nothing:
//     its members changed                                   no difference
//   group added, removed or renamed, forbidding no more     compatible
//   program (root word) renamed                             breaking
//
// Positionals pair by place (callers never write their ids) unless an id shows that one
// moved; other arguments by id, then an option by its long name.
//
// Each difference also says the release step it calls for: major for a breaking one;
// minor for a compatible one that lets callers write something new (a command, an
// argument, an alias, a wider value type, a dropped restriction) or hides something
// (how the tool deprecates); patch for one that only changes what people read (help
// when bare set or dropped where the bare call is refused either way is one; so is a
// deprecation mark, as the command parses as before).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "release/snapshot.h"

namespace quib::release {

/// Whether a difference can break an existing caller.
enum class Compat : std::uint8_t { Compatible, Breaking };

/// The release step a difference calls for: major for a breaking one, minor for one that
/// lets callers write something new (or deprecates something by hiding it), patch for
/// one that only changes what people read.
enum class Step : std::uint8_t { Patch, Minor, Major };

/// What a difference does to the command line, as release notes group it.
enum class Kind : std::uint8_t { Added, Changed, Hidden, Removed, Deprecated };

/// One difference between two snapshots.
struct Change {
  Compat compat = Compat::Compatible;
  std::string where;  ///< the command path and argument, such as "quib list --all"
  std::string what;   ///< what changed, in words
  Step step = Step::Patch;
  Kind kind = Kind::Changed;

  bool operator==(const Change&) const = default;
};

/// "major", "minor" or "patch".
[[nodiscard]] std::string_view step_name(Step step) noexcept;

/// The check's report of one difference: its class, the release step it needs, where and
/// what, such as "breaking   major  quib list --all: short name -a removed".
[[nodiscard]] std::string report_line(const Change& change);

/// For each argument of command `before`, the index of the argument of command `after` that
/// the check pairs it with; nullopt for one it pairs with none (removed). Callers write a
/// positional by its place, so positionals pair by place first, where the ids agree or
/// neither id is known on the other side (a renamed positional); the rest pair by id, then
/// an option by its long name.
[[nodiscard]] std::vector<std::optional<std::size_t>> paired_arguments(const SnapCommand& before,
                                                                       const SnapCommand& after);

/// Every difference from grammar `before` to grammar `after`, in tree order.
[[nodiscard]] std::vector<Change> compare(const Snapshot& before, const Snapshot& after);

}  // namespace quib::release
