// What the declaration checks ask of a command's other arguments, answered for the run
// time from an index built once per command; the compiler asks a scan of them instead
// (ArgumentScan, declaration_checks.h), and so does the run time for a few arguments.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/command.h>

#include "cmdline/declaration_checks.h"

namespace quib::cmdline::detail {

/// What ArgumentScan answers, from an index: so that asking about every argument in turn
/// costs time linear in the arguments (and the logarithm of a sort) plus what is found,
/// not their square. A command of a few arguments is scanned instead, which costs less
/// than building the index. It views the arguments, which must outlive it.
class ArgumentIndex {
 public:
  explicit ArgumentIndex(std::span<const Arg> args);

  /// The arguments before `i` that share its id, its long name or its short name, in
  /// order, each once.
  template <class Each>
  void each_before(std::size_t i, const Each& each) const {
    if (args_.size() <= scan_below) return ArgumentScan(args_).each_before(i, each);
    for (const std::size_t j : sharing_before(i)) each(j);
  }
  [[nodiscard]] std::size_t first_list_before(std::size_t i) const noexcept { return before(first_list_, i); }
  [[nodiscard]] std::size_t first_optional_positional_before(std::size_t i) const noexcept {
    return before(first_optional_, i);
  }
  [[nodiscard]] std::size_t first_with_id(std::string_view id) const noexcept;

  /// Up to this many arguments the questions are answered by a scan.
  static constexpr std::size_t scan_below = 16;

 private:
  using Entry = std::pair<std::string_view, std::size_t>;
  [[nodiscard]] std::vector<std::size_t> sharing_before(std::size_t i) const;
  /// `first` where it stands before `i`; else the number of arguments.
  [[nodiscard]] std::size_t before(std::size_t first, std::size_t i) const noexcept {
    return first < i ? first : args_.size();
  }

  std::span<const Arg> args_;
  std::size_t first_list_;      ///< the first argument that takes every word left
  std::size_t first_optional_;  ///< the first positional that may be left out
  std::vector<Entry> by_id_;    ///< (id, argument), by id, then as declared; empty for a few arguments
  std::vector<Entry> by_long_;  ///< (long name, argument) of those that have one, the same way
  std::vector<std::pair<char, std::size_t>> by_short_;  ///< (short name, argument), the same way
};

}  // namespace quib::cmdline::detail
