// The canonical words of one command level, laid out once for every writer of them (the
// grammar's way back from a record, a structured call of a tool): options by name, a
// value that begins with a hyphen joined to its option, `--` before the first positional
// that begins with one, and options kept ahead of the word after which the parser reads
// no more of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>

namespace quib::cmdline::detail {

/// Appends the words of one command level to a command line, in the order given, each
/// where the parser reads it back as given. Options and flags go at the end, or just
/// ahead of the word after which the engine reads no more options: a `--` or a list's
/// first element.
class CanonicalLevel {
 public:
  /// Appends to `out`; when `origins` is given, it gets beside each word the id set by
  /// `from` when the word was written (the same place in both).
  explicit CanonicalLevel(std::vector<std::string>& out, std::vector<std::string_view>* origins = nullptr) noexcept
      : out_(out), origins_(origins) {}

  /// The argument the words written next come from.
  void from(std::string_view id) noexcept { from_ = id; }

  /// A flag given: `--long`, or `-s` for one with only a short name.
  void flag(const Arg& arg);
  /// An option's value: `--long VALUE`, or `--long=VALUE` when the value begins with a
  /// hyphen (written apart, it would read as an option of its own); `-s VALUE` or
  /// `-sVALUE` for one with only a short name.
  void option(const Arg& arg, std::string value);
  /// The same, for an option known by its long name alone.
  void option(std::string_view long_name, std::string value);
  /// A flag known by its long name alone.
  void flag(std::string_view long_name);
  /// A positional's word; `--` first when it begins with a hyphen and options are still read.
  void positional(std::string word);
  /// A list's words: the first as a positional, then the rest, which the parser takes
  /// as they are.
  void list(std::vector<std::string> words);

 private:
  void close_options();
  void named(std::string word);

  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  void push(std::string word);

  std::vector<std::string>& out_;
  std::vector<std::string_view>* origins_;
  std::string_view from_;
  std::size_t barrier_ = none;  // where options go once no more are read at the end
  bool options_ended_ = false;
};

}  // namespace quib::cmdline::detail
