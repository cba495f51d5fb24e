// How command descriptions become engine declarations: the kind of value each member
// type holds, and the arguments, groups and commands built from the descriptions.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/value.h>
#include "cli/describe.h"
#include "cmdline/declaration_checks.h"
#include "cmdline/word_rules.h"

namespace quib::cli::detail {

/// What a member's type says about its field: the type of one value taken from the
/// matches, whether the field may hold nothing, and whether it holds a list. Only the
/// member types below are fields; any other fails to compile.
template <class M>
struct FieldKind;

/// A single value that is always present (flags, required values, values with a default).
template <cmdline::Storable V>
struct FieldKind<V> {
  using Value = V;
  static constexpr bool optional = false;
  static constexpr bool list = false;
};

/// A single value that may be absent. An absent flag is false, so a flag is never optional.
template <cmdline::Storable V>
requires(!std::same_as<V, bool>) struct FieldKind<std::optional<V>> {
  using Value = V;
  static constexpr bool optional = true;
  static constexpr bool list = false;
};

/// A list of texts, empty when none is given.
template <>
struct FieldKind<std::vector<std::string>> {
  using Value = std::string;
  static constexpr bool optional = false;
  static constexpr bool list = true;
};

/// Whether V is a variant of described commands.
template <class V>
inline constexpr bool is_command_variant = false;
template <Described... Ts>
inline constexpr bool is_command_variant<std::variant<Ts...>> = true;

/// A set of described commands: a type derived from a variant whose alternatives are all described.
template <class S>
concept CommandSet = requires {
  typename S::Variant;
}
&&is_command_variant<typename S::Variant>&& std::derived_from<S, typename S::Variant>;

/// The I-th field description of T.
template <Described T, std::size_t I>
inline constexpr const auto& field_at = std::get<I>(description<T>.fields);

/// The member type filled by the I-th field of T.
template <Described T, std::size_t I>
using MemberOf = typename std::remove_cvref_t<decltype(field_at<T, I>)>::Member;

/// Whether the I-th field of T is an argument (not the command's own command group).
template <Described T, std::size_t I>
inline constexpr bool is_argument = field_at<T, I>.form != Form::Commands;

/// Calls `f(std::integral_constant<std::size_t, I>{})` for each field index of T, in order.
template <Described T, class F>
constexpr void for_each_field_index(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) { (f(std::integral_constant<std::size_t, I>{}), ...); }
  (std::make_index_sequence<field_count<T>>{});
}

/// Number of T's fields that are arguments.
template <Described T>
inline constexpr std::size_t argument_count = [] {
  std::size_t n = 0;
  for_each_field_index<T>([&](auto i) { n += is_argument<T, i> ? 1 : 0; });
  return n;
}();

/// Number of commands of T's own: the alternatives of its command-group fields.
template <Described T>
inline constexpr std::size_t own_command_count = [] {
  std::size_t n = 0;
  for_each_field_index<T>([&](auto i) {
    if constexpr (!is_argument<T, i>) n += std::variant_size_v<typename MemberOf<T, i>::Variant>;
  });
  return n;
}();

/// The field indices of T's arguments, in declaration order.
template <Described T>
inline constexpr auto argument_indices = [] {
  std::array<std::size_t, argument_count<T>> indices{};
  std::size_t n = 0;
  for_each_field_index<T>([&](auto i) {
    if constexpr (is_argument<T, i>) indices.at(n++) = i;
  });
  return indices;
}();

/// The ids of T's arguments in declaration order: the members of its argument group.
template <Described T>
inline constexpr auto argument_ids = []<std::size_t... N>(std::index_sequence<N...> /*unused*/) {
  return std::array<std::string_view, sizeof...(N)>{field_at<T, argument_indices<T>[N]>.name...};
}
(std::make_index_sequence<argument_count<T>>{});

/// The engine argument declared by the I-th field of T, made at compile time. Its texts
/// point into T's description, so copying it into a command copies no text.
template <Described T, std::size_t I>
consteval cmdline::Arg make_arg() {
  constexpr const auto& field = field_at<T, I>;
  using M = MemberOf<T, I>;
  using Kind = FieldKind<M>;
  constexpr bool is_flag = std::same_as<M, bool>;
  static_assert((field.form == Form::Flag) == is_flag, "a flag field holds a bool, and a bool field is a flag");
  static_assert(!Kind::list || field.form == Form::Positional, "a list field is a positional");
  static_assert(field.short_name == 0 || field.form != Form::Positional, "a positional has no short name");

  cmdline::Arg arg(field.name);
  arg.value_name(field.value_name());
  arg.value_type(cmdline::ValueTraits<typename Kind::Value>::type);
  arg.required(!is_flag && !Kind::optional && !Kind::list && !field.has_default);
  if (field.form != Form::Positional) arg.long_name(field.long_name());
  if (field.short_name != 0) arg.short_name(field.short_name);
  if (!field.help.empty()) arg.help(field.help);
  if (field.has_default) arg.default_value(field.default_value);
  if (!field.conflicts().empty()) arg.conflicts_with(field.conflicts());
  if (!field.value_source.empty()) arg.value_source(field.value_source);
  if (Kind::list) arg.action(cmdline::Action::Append).multiple_values().trailing();
  return arg;
}

/// T's arguments, in declaration order, as one constant table that every build of the
/// tree borrows instead of copying.
template <Described T>
inline constexpr auto declared_args = []<std::size_t... J>(std::index_sequence<J...> /*unused*/) {
  return std::array<cmdline::Arg, sizeof...(J)>{make_arg<T, argument_indices<T>[J]>()...};
}
(std::make_index_sequence<argument_count<T>>{});

/// Whether one command's arguments are free of the declaration faults the compiler can see:
/// the engine's own rules, which cmdline::declaration_faults also runs and names (a default
/// its type refuses, needs and allowed values are left to the run time).
constexpr bool sound_arguments(std::span<const cmdline::Arg> args) { return cmdline::detail::arguments_sound(args); }

/// Whether each command of a command set answers to words of its own, by the rules the
/// engine's run-time checks judge a level's words with: every word or alias selects its
/// own command, not an earlier one of the set (hidden or not), none is the built-in help
/// command's word, and none reads as an option.
template <CommandSet Set>
consteval bool distinct_words() {
  struct Entry {
    std::string_view word;
    std::span<const std::string_view> aliases;
  };
  std::array<Entry, std::variant_size_v<typename Set::Variant>> entries{};
  std::size_t count = 0;
  for_each_alternative<Set>([&]<class C>(std::type_identity<C> /*unused*/) {
    entries.at(count++) = {command_word<C>(), aliases_of<C>()};
  });
  const auto words_of = [](const Entry& e, const auto& each) {
    each(e.word);
    for (const std::string_view alias : e.aliases) each(alias);
  };
  bool sound = true;
  cmdline::detail::check_command_words(
      entries, words_of,
      [&](std::string_view word) { return cmdline::detail::select_command(entries, word, words_of).command; },
      [&sound](const cmdline::detail::DeclarationFinding& /*unused*/) { sound = false; });
  return sound;
}

/// T's argument group: named after the command, listing its argument ids, constraining nothing.
template <Described T>
inline constexpr cmdline::ArgGroup declared_group = cmdline::ArgGroup(T::name).members(argument_ids<T>).multiple();

/// Declares `command` complete from T's description (defined below).
template <Described T>
void declare_command(cmdline::Command& command);

/// Appends the commands of a command set to `parent`, in the order of its alternatives,
/// each declared in place.
template <CommandSet Set>
void declare_commands(cmdline::Command& parent) {
  static_assert(distinct_words<Set>(),
                "a command word or alias that an earlier command or `help` takes, or that "
                "reads as an option: the declaration checks name it");
  for_each_alternative<Set>(
      [&]<class C>(std::type_identity<C> /*unused*/) { declare_command<C>(parent.add_subcommand(command_word<C>())); });
}

/// Declares `command`, created with T's word, complete from T's description: group,
/// arguments, own commands, about text, hidden and deprecated settings and aliases.
template <Described T>
void declare_command(cmdline::Command& command) {
  static_assert(sound_arguments(declared_args<T>), "a fault in the command's fields: the declaration checks name it");
  command.reserve(0, own_command_count<T>);
  if constexpr (field_count<T> != 0) command.group(declared_group<T>);
  command.args(declared_args<T>);
  for_each_field_index<T>([&](auto i) {
    if constexpr (!is_argument<T, i>) {
      using Set = MemberOf<T, i>;
      static_assert(CommandSet<Set>, "a command-group field holds a variant of described commands");
      declare_commands<Set>(command);
      command.subcommand_required().help_when_bare();
    }
  });
  command.about(about_of<T>());
  if constexpr (is_hidden<T>()) command.hidden();
  if constexpr (is_deprecated<T>()) command.deprecated(replacement_of<T>());
  if constexpr (reads_input<T>()) command.reads_input();
  if constexpr (!aliases_of<T>().empty()) command.aliases(aliases_of<T>());
}

}  // namespace quib::cli::detail
