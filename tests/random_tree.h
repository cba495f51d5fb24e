// Random command trees declared from a fuzz input's bytes, for the targets that take any
// tree (the engine alone, the generators). Commands go up to two levels deep, with
// positionals, options and flags of every value type, lists, defaults, short names,
// conflicts, groups, hidden and required settings and aliases, all named from the few
// words of engine_vocabulary.h. Texts (about, help, value names) and an odd program name
// are set only when the caller gives texts, so the engine target reads its bytes as it
// always did.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <quib/cmdline/command.h>
#include "engine_vocabulary.h"

namespace fuzz {

/// Reads the tree's bytes front to back; once they are used up every read gives 0.
class Bytes {
 public:
  explicit Bytes(std::string_view data) noexcept : data_(data) {}
  std::uint8_t byte() noexcept { return at_ < data_.size() ? static_cast<std::uint8_t>(data_[at_++]) : 0; }
  [[nodiscard]] std::string_view rest() const noexcept { return data_.substr(at_); }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

/// The texts a tree's commands and arguments take, in turn: the pieces of `pool` between
/// NUL bytes, starting over after the last. The tree keeps views of them, so the pool
/// must outlive it.
class Texts {
 public:
  explicit Texts(std::string_view pool) noexcept : pool_(pool) {}
  std::string_view next() noexcept {
    if (at_ > pool_.size()) at_ = 0;
    const std::size_t end = std::min(pool_.find('\0', at_), pool_.size());
    const std::string_view piece = pool_.substr(at_, end - at_);
    at_ = end + 1;
    return piece;
  }

 private:
  std::string_view pool_;
  std::size_t at_ = 0;
};

namespace detail {

constexpr std::array<quib::cmdline::ValueType, 4> value_types{
    quib::cmdline::ValueType::Text, quib::cmdline::ValueType::U64, quib::cmdline::ValueType::U32,
    quib::cmdline::ValueType::Path};
constexpr int max_depth = 2;

constexpr bool bit(std::uint8_t b, unsigned k) noexcept { return ((b >> k) & 1U) != 0; }

}  // namespace detail

/// Declares the arguments, group and commands of `command` from the bytes, and when
/// `texts` is given, every about, long about, help, long help and value name from it.
inline void declare(quib::cmdline::Command& command, Bytes& in, int depth, Texts* texts = nullptr) {
  using detail::bit;
  using engine::arg_ids;
  using engine::command_words;
  using quib::cmdline::Arg;
  using quib::cmdline::ValueType;
  if (texts != nullptr) command.about(texts->next()).long_about(texts->next());
  const std::uint8_t shape = in.byte();
  const std::size_t arg_count = shape % (arg_ids.size() + 1);
  const std::size_t sub_count = depth < detail::max_depth ? (shape >> 4U) % 3U : 0;
  const bool has_group = bit(shape, 7);
  const std::uint8_t group_bits = has_group ? in.byte() : 0;
  // Defaults stay away from conflicts and groups: whether an argument holding its default
  // was given cannot be told from the matches, and only a given one takes part in them.
  std::array<bool, arg_ids.size()> has_default{};
  for (std::size_t k = 0; k < arg_count; ++k) {
    const std::uint8_t a = in.byte();
    const std::uint8_t b = in.byte();
    Arg arg(arg_ids.at(k));
    const unsigned form = a % 3U;  // 0 positional, 1 option, 2 flag
    if (form == 2) {
      arg.value_type(ValueType::Flag).long_name(arg_ids.at(k));
    } else {
      arg.value_type(detail::value_types.at((a >> 2U) % detail::value_types.size()));
      if (form == 1) arg.long_name(arg_ids.at(k));
      arg.required(bit(a, 4));
      if (bit(a, 5)) {
        if (form == 0) {
          arg.action(quib::cmdline::Action::Append).multiple_values().trailing();
        } else {
          arg.action(quib::cmdline::Action::Append);  // an option given again adds a value
        }
      }
      if (texts != nullptr) arg.value_name(texts->next());
    }
    if (form != 0 && bit(b, 0)) arg.short_name(engine::short_names.at((b >> 1U) % 4U));
    if (bit(b, 3)) arg.hidden();
    const std::size_t other = (b >> 4U) % arg_ids.size();
    if (bit(a, 6) && other < k && !has_default.at(other)) {
      arg.conflicts_with(std::span<const std::string_view>(&arg_ids.at(other), 1));
    } else if (bit(a, 7) && !has_group) {
      arg.default_value(engine::defaults.at(b % engine::defaults.size()));
      has_default.at(k) = true;
    }
    if (texts != nullptr) arg.help(texts->next()).long_help(texts->next());
    command.arg(arg);
  }
  if (has_group) {
    command.group(quib::cmdline::ArgGroup("group")
                      .members(std::span<const std::string_view>(arg_ids.data(), arg_count))
                      .multiple(bit(group_bits, 0))
                      .required(bit(group_bits, 1)));
  }
  for (std::size_t s = 0; s < sub_count; ++s) {
    const std::uint8_t c = in.byte();
    quib::cmdline::Command& sub = command.add_subcommand(command_words.at(c % command_words.size()));
    if (bit(c, 3)) sub.hidden();
    if (bit(c, 4)) sub.aliases(std::span<const std::string_view>(&command_words.at((c >> 5U) % 5U), 1));
    declare(sub, in, depth + 1, texts);
  }
  if (sub_count > 0 && bit(shape, 3)) command.subcommand_required();
  if (bit(shape, 6)) command.help_when_bare();
}

/// Program names that a generator must quote, escape or replace wherever it writes one:
/// in a shell word, a function or variable name, a comment, a page's title and file name.
inline constexpr std::array<std::string_view, 8> program_names{"prog",  "my prog", "it's", "say \"hi\" \\",
                                                               "-prog", "grüße",   "7zip", "a*b[c]?{d,e}"};

/// The tree of a program declared from the bytes, the first of them saying whether it
/// has a version and, when `texts` is given, which of `program_names` it has; without
/// texts it is always "prog".
inline quib::cmdline::Command random_tree(Bytes& in, Texts* texts = nullptr) {
  const std::uint8_t first = in.byte();
  quib::cmdline::Command root(texts != nullptr ? program_names.at((first >> 1U) % program_names.size()) : "prog");
  if (detail::bit(first, 0)) root.version("1.0");
  declare(root, in, 0, texts);
  return root;
}

}  // namespace fuzz
