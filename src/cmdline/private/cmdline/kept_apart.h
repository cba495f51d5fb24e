// Which arguments of a command may never stand together, and so whether an argument may
// still be given after those given so far: the rule the parser refuses conflicts, groups
// and arguments that stand alone by, asked by every part that must agree with it
// (completion, help's notes, the agents' schemas, the declaration checks, the release
// gate). Apart from word_rules.h, so that the files that only read words (the grammar's
// compile-time checks among them) do not compile it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <quib/cmdline/command.h>

#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {

/// Why two arguments may not stand together.
enum class Apart : std::uint8_t {
  Conflict,  ///< one declares a conflict with the other
  Group,     ///< both are members of an exclusive group
  Alone,     ///< one of them stands alone
};

/// What the rule below needs of one command, gathered once so that asking it for every
/// argument in turn costs time linear in the arguments plus the pairs it gives: each id's
/// first argument, who names each id in a conflict, the exclusive group's members and the
/// arguments that stand alone. It holds views into the command, which must outlive it.
template <class C>
class KeptApart {
 public:
  explicit KeptApart(const C& command) : args_(Shape::args(command)) {
    const std::size_t n = args_.size();
    if (Shape::group_exclusive(command)) {
      members_ = Shape::members(command);
      in_group_.assign(n, false);
    }
    // A scan of a few arguments costs less than building the index: commands as people
    // declare them are answered without it.
    if (n <= scan_below) {
      for (std::size_t j = 0; j < n; ++j) {
        if (!in_group_.empty())
          in_group_[j] = std::find(members_.begin(), members_.end(), Shape::id(args_[j])) != members_.end();
      }
      return;
    }
    by_id_.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
      by_id_.emplace_back(Shape::id(args_[j]), j);
      for (const auto& id : Shape::conflicts(args_[j])) named_by_.emplace_back(std::string_view(id), j);
      if (Shape::alone(args_[j])) alone_.push_back(j);
    }
    // By id, then by argument: an id given twice finds its first argument, as a search
    // from the front does.
    std::ranges::sort(by_id_);
    std::ranges::sort(named_by_);
    // One argument naming an id twice in its conflicts gives that pair once for it.
    named_by_.erase(std::unique(named_by_.begin(), named_by_.end()), named_by_.end());
    for (const auto& id : members_) {
      // Every argument of a member's id is in the group, not only the first.
      for (auto at = lower(by_id_, id); at != by_id_.end() && at->first == std::string_view(id); ++at)
        in_group_[at->second] = true;
    }
  }

  /// Calls `each(j, why)` for each argument `j` of the command that argument `i` may never
  /// stand beside, in this order: those it conflicts with, those that conflict with it (the
  /// parser refuses the pair whichever of the two declares it), the other members of an
  /// exclusive group that holds it, then those that stand alone (or every other, when it
  /// does). A `j` may come more than once, for more than one reason; ids that name no
  /// argument give none.
  template <class Each>
  void each(std::size_t i, const Each& each) const {
    each_conflict(i, each);
    const std::size_t n = args_.size();
    const auto give = [&](std::size_t j, Apart why) {
      if (j < n && j != i) each(j, why);
    };
    if (!in_group_.empty() && in_group_[i]) {
      for (const auto& id : members_) give(index_of(id), Apart::Group);
    }
    if (Shape::alone(args_[i])) {
      for (std::size_t j = 0; j < n; ++j) give(j, Apart::Alone);
    } else if (n > scan_below) {
      for (const std::size_t j : alone_) give(j, Apart::Alone);
    } else {
      for (std::size_t j = 0; j < n; ++j) {
        if (Shape::alone(args_[j])) give(j, Apart::Alone);
      }
    }
  }

  /// The first of those: the arguments `i` conflicts with, then those that conflict with
  /// it. For a caller that says what a group and standing alone forbid once, not once per
  /// pair (a group of m members makes m(m-1)/2 pairs, an argument that stands alone one
  /// with every other).
  template <class Each>
  void each_conflict(std::size_t i, const Each& each) const {
    const std::size_t n = args_.size();
    const auto& arg = args_[i];
    const auto give = [&](std::size_t j) {
      if (j < n && j != i) each(j, Apart::Conflict);
    };
    for (const auto& id : Shape::conflicts(arg)) give(index_of(id));
    const std::string_view self = Shape::id(arg);
    if (n > scan_below) {
      for (auto at = lower(named_by_, self); at != named_by_.end() && at->first == self; ++at) give(at->second);
    } else {
      for (std::size_t j = 0; j < n; ++j) {
        const auto& named = Shape::conflicts(args_[j]);
        if (std::find(named.begin(), named.end(), self) != named.end()) give(j);
      }
    }
  }

  /// Up to this many arguments the rule scans them rather than build the index.
  static constexpr std::size_t scan_below = 16;

  /// The number of arguments of the command.
  [[nodiscard]] std::size_t size() const noexcept { return args_.size(); }

 private:
  using Shape = CommandShape<C>;
  using Entry = std::pair<std::string_view, std::size_t>;

  static auto lower(const std::vector<Entry>& entries, std::string_view id) {
    return std::ranges::lower_bound(entries, id, {}, &Entry::first);
  }
  /// The first argument of `id`; the number of arguments when none has it.
  std::size_t index_of(std::string_view id) const {
    if (args_.size() <= scan_below) {
      std::size_t j = 0;
      while (j < args_.size() && Shape::id(args_[j]) != id) ++j;
      return j;
    }
    const auto at = lower(by_id_, id);
    return at != by_id_.end() && at->first == id ? at->second : args_.size();
  }

  std::span<const std::remove_cvref_t<decltype(Shape::args(std::declval<const C&>())[0])>> args_;
  std::vector<Entry> by_id_;     ///< (id, argument), by id, then as declared
  std::vector<Entry> named_by_;  ///< (id conflicted with, argument naming it), each once
  std::remove_cvref_t<decltype(Shape::members(std::declval<const C&>()))> members_{};  ///< the exclusive group's
  std::vector<bool> in_group_;      ///< by argument: its id is a member's; empty without an exclusive group
  std::vector<std::size_t> alone_;  ///< the arguments that stand alone, as declared
};

/// KeptApart(command).each(i, each), for a caller that asks about one argument only.
template <class C, class Each>
void each_kept_apart(const C& command, std::size_t i, const Each& each) {
  KeptApart<C>(command).each(i, each);
}

/// The arguments of `command` (by index) that argument `i` may never stand beside, each
/// once, in this order: those it conflicts with, those that conflict with it (the parser
/// refuses the pair whichever of the two declares it), the other members of an exclusive
/// group that holds it, then those that stand alone (or every other, when it does).
[[nodiscard]] std::vector<std::size_t> kept_apart(const Command& command, std::size_t i);
/// The same, over the command `apart` was built from.
[[nodiscard]] std::vector<std::size_t> kept_apart(const KeptApart<Command>& apart, std::size_t i);

/// The first of kept_apart(command, i) among those `given` already (by index); the
/// number of arguments when none is.
[[nodiscard]] std::size_t kept_apart_from(const Command& command, std::size_t i, const std::vector<bool>& given);
/// The same, over the command `apart` was built from.
[[nodiscard]] std::size_t kept_apart_from(const KeptApart<Command>& apart, std::size_t i,
                                          const std::vector<bool>& given);

/// Whether argument `i` of `command` may still be given after the arguments `given`
/// already (by index) without the parser refusing it: not a second time unless it may
/// repeat, and kept apart from none of them.
[[nodiscard]] bool may_still_give(const Command& command, std::size_t i, const std::vector<bool>& given);

}  // namespace quib::cmdline::detail
