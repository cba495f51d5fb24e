// Writing a record back as words: each command's fields walked through their
// descriptions, each value written as the word its value type reads back as itself.
#include <quib/cli/to_args.h>

#include <quib/cmdline/native.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <quib/cli/main.h>
#include "cli/declare.h"
#include "cli/descriptions.h"
#include "cmdline/agents/canonical_words.h"
#include "cmdline/utf8.h"
#include "cmdline/word_rules.h"

namespace quib::cli {

namespace {

using cmdline::ErrorKind;
using cmdline::ParseError;
using Words = std::vector<std::string>;

// Why a record has no command line; empty (false) when it has one. Kept apart from
// ParseError, which has no empty state, so that no field's writer needs an optional.
struct Fault {
  ErrorKind kind = ErrorKind::InvalidValue;
  std::string message;
  explicit operator bool() const noexcept { return !message.empty(); }
};

// Names the field a refusal concerns.
struct FieldName {
  std::string_view command;
  std::string_view field;
};

Fault refusal(ErrorKind kind, FieldName where, const std::string& what) {
  std::string message = "field '";
  message += where.field;
  message += "' of ";
  message += where.command;
  message += ' ';
  message += what;
  return {kind, std::move(message)};
}

// The one word that a value type reads back as `v`, or why there is none.
Fault value_word(const std::string& v, FieldName where, std::string& word) {
  if (!cmdline::detail::is_valid_utf8(v)) return refusal(ErrorKind::InvalidUtf8, where, "is not valid UTF-8");
  word = v;
  return {};
}
Fault value_word(std::uint64_t v, FieldName /*unused*/, std::string& word) {
  word = std::to_string(v);
  return {};
}
Fault value_word(std::uint32_t v, FieldName /*unused*/, std::string& word) {
  word = std::to_string(v);
  return {};
}
// A path is its UTF-8 spelling (on POSIX systems its bytes, which need not be UTF-8);
// it cannot be empty.
Fault value_word(const std::filesystem::path& v, FieldName where, std::string& word) {
  if (v.empty()) return refusal(ErrorKind::InvalidValue, where, "is an empty path");
  word = cmdline::utf8_of(v);
  return {};
}

// The words of one command level, laid out as every canonical command line is.
using LevelWriter = cmdline::detail::CanonicalLevel;

template <Described T>
Fault write_command(Words& out, const T& value);

template <class Set>
Fault write_set(Words& out, const Set& value) {
  return std::visit([&](const auto& command) { return write_command(out, command); }, value);
}

// Whether the I-th field of T must stand on the command line for its own sake: leaving
// it out would give another value (a set flag, a present optional, a non-empty list, a
// value other than its default).
template <Described T, std::size_t I>
bool stands_for_itself(const T& value) {
  constexpr const auto& field = detail::field_at<T, I>;
  using M = detail::MemberOf<T, I>;
  using Kind = detail::FieldKind<M>;
  const auto& member = value.*field.member;
  if constexpr (std::is_same_v<M, bool>) {
    return member;
  } else if constexpr (Kind::list) {
    return !member.empty();
  } else if constexpr (Kind::optional) {
    return member.has_value();
  } else if constexpr (field.has_default) {
    std::string word;
    // A value with no word is wanted, so that writing it reports why.
    return static_cast<bool>(value_word(member, {T::name, field.name}, word)) || word != field.default_value;
  } else {
    return true;
  }
}

// Writes the I-th field of T. `forced`: a later positional is written, so this one,
// if a positional, must be written too.
template <Described T, std::size_t I>
Fault write_field(LevelWriter& level, Words& out, const T& value, bool forced) {
  constexpr const auto& field = detail::field_at<T, I>;
  using M = detail::MemberOf<T, I>;
  const auto& member = value.*field.member;
  const FieldName where{T::name, field.name};
  if constexpr (!detail::is_argument<T, I>) {
    return write_set(out, member);
  } else if constexpr (std::is_same_v<M, bool>) {
    if (member) level.flag(field.long_name());
    return {};
  } else {
    using Kind = detail::FieldKind<M>;
    constexpr bool positional = field.form == Form::Positional;
    if constexpr (Kind::list) {
      if (member.empty()) {
        if (forced) return refusal(ErrorKind::MissingRequiredArgument, where, "is empty before a written positional");
        return {};
      }
      Words words(member.size());
      for (std::size_t k = 0; k < member.size(); ++k) {
        if (auto fault = value_word(member[k], where, words[k])) return fault;
      }
      level.list(std::move(words));
      return {};
    } else {
      const typename Kind::Value* v = nullptr;
      if constexpr (Kind::optional) {
        if (!member) {
          if (positional && forced) {
            return refusal(ErrorKind::MissingRequiredArgument, where, "is absent before a written positional");
          }
          return {};
        }
        v = &*member;
      } else {
        v = &member;
      }
      std::string word;
      if (auto fault = value_word(*v, where, word)) return fault;
      if constexpr (field.has_default) {
        if (word == field.default_value && !(positional && forced)) return {};
      }
      if constexpr (positional) {
        level.positional(std::move(word));
      } else {
        level.option(field.long_name(), std::move(word));
      }
      return {};
    }
  }
}

template <Described T>
Fault write_command(Words& out, const T& value) {
  static_assert(detail::argument_count<T> == field_count<T> || field_count<T> == 1,
                "a command with commands of its own has no arguments, so its words never meet theirs");
  out.emplace_back(command_word<T>());

  // forced[i]: some positional after field i must be written.
  std::array<bool, field_count<T> + 1> forced{};
  std::array<bool, field_count<T>> wanted{};
  detail::for_each_field_index<T>([&](auto i) {
    if constexpr (detail::is_argument<T, i>) {
      if constexpr (detail::field_at<T, i>.form == Form::Positional) wanted[i] = stands_for_itself<T, i>(value);
    }
  });
  for (std::size_t i = field_count<T>; i > 0; --i) forced[i - 1] = forced[i] || (i < field_count<T> && wanted[i]);

  // given[i]: field i stands on the command line. Two given fields in a declared
  // conflict make a record that no command line gives.
  std::array<bool, field_count<T>> given{};
  detail::for_each_field_index<T>([&](auto i) {
    if constexpr (detail::is_argument<T, i>) {
      constexpr const auto& field = detail::field_at<T, i>;
      if constexpr (field.form == Form::Positional) {
        given[i] = wanted[i] || forced[i];
      } else {
        given[i] = stands_for_itself<T, i>(value);
      }
    }
  });
  Fault conflict;
  detail::for_each_field_index<T>([&](auto i) {
    constexpr const auto& field = detail::field_at<T, i>;
    for (const std::string_view other : field.conflicts()) {
      for (std::size_t j = 0; j < field_count<T>; ++j) {
        if (!conflict && given[i] && given[j] && field_ids<T>[j] == other) {
          conflict = refusal(ErrorKind::ArgumentConflict, {T::name, field.name},
                             "is given together with '" + std::string(other) + "', which it conflicts with");
        }
      }
    }
  });
  if (conflict) return conflict;

  LevelWriter level(out);
  Fault fault;
  detail::for_each_field_index<T>([&](auto i) {
    if (!fault) fault = write_field<T, i>(level, out, value, forced[i]);
  });
  return fault;
}

}  // namespace

cmdline::Result<std::vector<std::string>> to_args(const Commands& command) {
  Words words{std::string(program_name)};
  if (Fault fault = write_set(words, command)) return ParseError(fault.kind, std::move(fault.message));
  return words;
}

cmdline::Result<std::vector<std::string>> to_args(const Cli& record) {
  if (!record.command) {
    return ParseError(ErrorKind::MissingSubcommand, "a record without a command has no command line");
  }
  return to_args(*record.command);
}

}  // namespace quib::cli
