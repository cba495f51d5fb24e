// The vocabulary in which each quib command is described once: from one description
// follow the engine declaration, the extraction, the text form, the field views and the
// way back. A record is a plain struct with a `name`; its description, a specialization
// of `description`, is the grammar's own and is seen by the grammar's sources alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "cmdline/doc_model.h"

namespace quib::cli {

namespace detail {

/// A short name computed at compile time and kept inside a constant description.
class FixedName {
 public:
  static constexpr std::size_t capacity = 40;

  constexpr FixedName() = default;
  [[nodiscard]] constexpr std::string_view view() const noexcept { return {chars_.data(), size_}; }

  /// `snake_case` → `snake-case` (long option names).
  static constexpr FixedName hyphenated(std::string_view id) {
    FixedName n = checked(id);
    for (std::size_t i = 0; i < id.size(); ++i) n.chars_[i] = id[i] == '_' ? '-' : id[i];
    return n;
  }
  /// `snake_case` → `SNAKE_CASE` (value names).
  static constexpr FixedName upper(std::string_view id) {
    FixedName n = checked(id);
    for (std::size_t i = 0; i < id.size(); ++i) n.chars_[i] = cmdline::detail::value_name_char(id[i]);
    return n;
  }
  /// `first second`: two words joined by a space (a command's words below a group).
  static constexpr FixedName joined(std::string_view first, std::string_view second) {
    FixedName n;
    for (const char c : first) n.push(c);
    n.push(' ');
    for (const char c : second) n.push(c);
    return n;
  }
  /// `PascalCase` → `pascal-case` (command words).
  static constexpr FixedName kebab(std::string_view name) {
    FixedName n;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      const bool upper = c >= 'A' && c <= 'Z';
      if (upper && i > 0) n.push('-');
      n.push(upper ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return n;
  }

 private:
  static constexpr FixedName checked(std::string_view id) {
    if (id.size() > capacity) throw "name too long for FixedName";  // compile-time error only
    FixedName n;
    n.size_ = id.size();
    return n;
  }
  constexpr void push(char c) {
    if (size_ == capacity) throw "name too long for FixedName";  // compile-time error only
    chars_[size_++] = c;
  }

  std::array<char, capacity> chars_{};
  std::size_t size_ = 0;
};

}  // namespace detail

/// How a field is written on the command line.
enum class Form : std::uint8_t {
  Positional,  ///< by position, in declaration order
  Option,      ///< `--long-name VALUE`
  Flag,        ///< `--long-name`, no value
  Commands,    ///< the field holds the command's own command group
};

/// One field of a command: its name (also the argument id), the member it fills and
/// what the member's type cannot say. Built with `positional`, `option`, `flag` or
/// `commands` and refined with the `with_*` setters.
template <class C, class M>
struct Field {
  using Command = C;
  using Member = M;

  constexpr Field(std::string_view name_, M C::*member_, Form form_, std::string_view help_)
      : name(name_),
        member(member_),
        form(form_),
        help(help_),
        long_name_storage(detail::FixedName::hyphenated(name_)),
        value_name_storage(detail::FixedName::upper(name_)) {}

  std::string_view name;
  M C::*member;
  Form form;
  std::string_view help;
  std::string_view default_value;
  bool has_default = false;
  char short_name = 0;
  std::string_view value_source;
  std::array<std::string_view, 2> conflicts_storage{};
  std::size_t conflict_count = 0;
  detail::FixedName long_name_storage;
  detail::FixedName value_name_storage;

  /// Long option name: the name with hyphens for underscores.
  [[nodiscard]] constexpr std::string_view long_name() const noexcept { return long_name_storage.view(); }
  /// Value name shown in help: the name in upper case.
  [[nodiscard]] constexpr std::string_view value_name() const noexcept { return value_name_storage.view(); }
  /// Ids of the fields this one may not be given with.
  [[nodiscard]] constexpr std::span<const std::string_view> conflicts() const noexcept {
    return {conflicts_storage.data(), conflict_count};
  }

  /// The text taken when the field is not given.
  constexpr Field with_default(std::string_view text) const {
    Field f = *this;
    f.default_value = text;
    f.has_default = true;
    return f;
  }
  /// A one-letter alternative to the long name.
  constexpr Field with_short(char letter) const {
    Field f = *this;
    f.short_name = letter;
    return f;
  }
  /// The value source that offers the field's values at completion: values only the
  /// running tool knows, such as the perches that exist.
  constexpr Field with_source(std::string_view name) const {
    Field f = *this;
    f.value_source = name;
    return f;
  }
  /// A field that may not be given together with this one.
  constexpr Field with_conflict(std::string_view id) const {
    Field f = *this;
    f.conflicts_storage.at(f.conflict_count++) = id;
    return f;
  }
};

/// A field filled by position.
template <class C, class M>
constexpr Field<C, M> positional(std::string_view name, M C::*member, std::string_view help = {}) {
  return {name, member, Form::Positional, help};
}
/// A field written `--name VALUE`.
template <class C, class M>
constexpr Field<C, M> option(std::string_view name, M C::*member, std::string_view help = {}) {
  return {name, member, Form::Option, help};
}
/// A field written `--name`, true when given.
template <class C>
constexpr Field<C, bool> flag(std::string_view name, bool C::*member, std::string_view help = {}) {
  return {name, member, Form::Flag, help};
}
/// A field holding a command group (a variant of described commands).
template <class C, class M>
constexpr Field<C, M> commands(std::string_view name, M C::*member) {
  return {name, member, Form::Commands, {}};
}

/// A command's description: its about text, its fields in the order of the record's
/// members, and the settings that only some commands have. Built with `command` and
/// refined with the setters below.
template <class... F>
struct Description {
  std::string_view about;
  std::tuple<F...> fields;
  std::string_view word_storage{};
  bool hidden_storage = false;
  bool deprecated_storage = false;
  std::string_view replacement_storage{};
  std::array<std::string_view, 2> aliases_storage{};
  std::size_t alias_count = 0;
  bool reads_input_storage = false;
  std::array<std::string_view, 2> input_unless_storage{};

  /// A hidden alternative word for the command.
  constexpr Description alias(std::string_view word) const {
    Description d = *this;
    d.aliases_storage.at(d.alias_count++) = word;
    return d;
  }
  /// Left out of help, still parsed (kept for older callers).
  constexpr Description hidden() const {
    Description d = *this;
    d.hidden_storage = true;
    return d;
  }
  /// Kept for older callers, to be replaced by `replacement` (the words after the
  /// program's name; empty when nothing replaces it). The about text still says so in its
  /// own words; this mark is what a program can act on.
  constexpr Description deprecated(std::string_view replacement = {}) const {
    Description d = *this;
    d.deprecated_storage = true;
    d.replacement_storage = replacement;
    return d;
  }
  /// Reads its standard input, unless one of the fields named (a message given as words
  /// or a file) holds a value.
  constexpr Description reads_input(std::string_view unless = {}, std::string_view or_unless = {}) const {
    Description d = *this;
    d.reads_input_storage = true;
    d.input_unless_storage = {unless, or_unless};
    return d;
  }
  /// A command word written out, for a name the derivation rule cannot turn into it.
  constexpr Description word(std::string_view text) const {
    Description d = *this;
    d.word_storage = text;
    return d;
  }
};

/// The description of a command with `about` as its about text and `fields` (a tuple
/// of `positional`, `option`, `flag` and `commands`) as its fields.
template <class... F>
constexpr Description<F...> command(std::string_view about, std::tuple<F...> fields = {}) {
  Description<F...> d{.about = about, .fields = fields};
  return d;
}

namespace detail {
/// What `description` is for a type that has none.
struct NoDescription {};

template <class T>
inline constexpr bool is_description = false;
template <class... F>
inline constexpr bool is_description<Description<F...>> = true;

// Every field of T's description fills a member of T.
template <class T, class... F>
constexpr bool fields_belong_to(const Description<F...>& /*unused*/) {
  return (std::same_as<typename F::Command, T> && ...);
}
}  // namespace detail

/// The description of the record T; each command specializes it once, in
/// "src/cli/private/cli/descriptions.h".
template <class T>
inline constexpr detail::NoDescription description{};

/// A record with a description: a name and a description whose fields are its own.
template <class T>
concept Described = requires {
  { T::name } -> std::convertible_to<std::string_view>;
}
&&detail::is_description<std::remove_cvref_t<decltype(description<T>)>>&& detail::fields_belong_to<T>(description<T>);

/// Whether the command is left out of help.
template <Described T>
constexpr bool is_hidden() {
  return description<T>.hidden_storage;
}

/// The command's hidden aliases.
template <Described T>
constexpr std::span<const std::string_view> aliases_of() {
  return {description<T>.aliases_storage.data(), description<T>.alias_count};
}

/// Whether the command reads its standard input (see `Description::reads_input`).
template <Described T>
constexpr bool reads_input() {
  return description<T>.reads_input_storage;
}

/// The fields whose value means the command leaves its standard input alone.
template <Described T>
constexpr std::array<std::string_view, 2> input_unless() {
  return description<T>.input_unless_storage;
}

/// Whether the command is kept for older callers only.
template <Described T>
constexpr bool is_deprecated() {
  return description<T>.deprecated_storage;
}

/// What to use instead of a deprecated command; empty when nothing replaces it.
template <Described T>
constexpr std::string_view replacement_of() {
  return description<T>.replacement_storage;
}

/// The command's about text.
template <Described T>
constexpr std::string_view about_of() {
  return description<T>.about;
}

namespace detail {
template <Described T>
inline constexpr FixedName derived_word = FixedName::kebab(T::name);

template <Described T, std::size_t... I>
constexpr auto field_ids(std::index_sequence<I...> /*unused*/) {
  return std::array<std::string_view, sizeof...(I)>{std::get<I>(description<T>.fields).name...};
}
}  // namespace detail

/// The command word: the name in lower case with a hyphen before each inner capital,
/// unless the description writes the word out.
template <Described T>
constexpr std::string_view command_word() {
  if constexpr (!description<T>.word_storage.empty()) {
    return description<T>.word_storage;
  } else {
    return detail::derived_word<T>.view();
  }
}

/// Number of fields of a command.
template <Described T>
inline constexpr std::size_t field_count = std::tuple_size_v<decltype(description<T>.fields)>;

/// The field names (argument ids) of a command, in declaration order.
template <Described T>
inline constexpr auto field_ids = detail::field_ids<T>(std::make_index_sequence<field_count<T>>{});

/// Calls `f(field)` for each field description of T, in declaration order.
template <Described T, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&](const auto&... field) { (f(field), ...); }, description<T>.fields);
}

namespace detail {

// Stands for any member's value: braces that take N of these initialize a record of N
// members. Only ever named in unevaluated operands, so it needs no definition.
struct AnyMember {
  template <class U>
  operator U() const;  // NOLINT(google-explicit-constructor): converts implicitly by design
};
template <std::size_t>
using AnyMemberAt = AnyMember;

template <class T, std::size_t... I>
constexpr bool takes_members(std::index_sequence<I...> /*unused*/) {
  return requires { T{AnyMemberAt<I>{}...}; };
}

/// The number of non-static data members of the aggregate T.
template <class T, std::size_t N = 0>
constexpr std::size_t member_count() {
  if constexpr (takes_members<T>(std::make_index_sequence<N + 1>{})) {
    return member_count<T, N + 1>();
  } else {
    return N;
  }
}

/// The addresses of `record`'s members in their order, for up to ten members.
template <std::size_t N, class T>
constexpr auto member_addresses(const T& r) {
  using A = std::array<const void*, N>;
  // clang-format off
  if constexpr (N == 0) { return A{}; }
  else if constexpr (N == 1) { const auto& [a] = r; return A{&a}; }
  else if constexpr (N == 2) { const auto& [a, b] = r; return A{&a, &b}; }
  else if constexpr (N == 3) { const auto& [a, b, c] = r; return A{&a, &b, &c}; }
  else if constexpr (N == 4) { const auto& [a, b, c, d] = r; return A{&a, &b, &c, &d}; }
  else if constexpr (N == 5) { const auto& [a, b, c, d, e] = r; return A{&a, &b, &c, &d, &e}; }
  else if constexpr (N == 6) { const auto& [a, b, c, d, e, f] = r; return A{&a, &b, &c, &d, &e, &f}; }
  else if constexpr (N == 7) { const auto& [a, b, c, d, e, f, g] = r; return A{&a, &b, &c, &d, &e, &f, &g}; }
  else if constexpr (N == 8) { const auto& [a, b, c, d, e, f, g, h] = r; return A{&a, &b, &c, &d, &e, &f, &g, &h}; }
  else if constexpr (N == 9) { const auto& [a, b, c, d, e, f, g, h, i] = r; return A{&a, &b, &c, &d, &e, &f, &g, &h, &i}; }
  else { static_assert(N == 10, "a record of more than ten members: add a row above"); const auto& [a, b, c, d, e, f, g, h, i, j] = r; return A{&a, &b, &c, &d, &e, &f, &g, &h, &i, &j}; }
  // clang-format on
}

// Whether T can be built and destroyed while compiling; a record that holds a command
// group cannot, as the group's members are compiled in the library.
template <class T>
consteval bool build_while_compiling() {
  T record{};
  static_cast<void>(record);
  return true;
}
template <class T>
concept BuiltWhileCompiling = requires {
  typename std::bool_constant<build_while_compiling<T>()>;
};

}  // namespace detail

/// Whether T's description names each member of T once, in the members' order: as many
/// fields as members, and the I-th field filling the I-th member. The order is checked
/// wherever the compiler can build the record while compiling (GCC, which every preset
/// but the fuzz one uses); elsewhere, and for `Live` (whose command group's members are
/// compiled in the library), the count alone.
template <Described T>
consteval bool describes_every_member() {
  constexpr std::size_t members = detail::member_count<T>();
  if constexpr (members != field_count<T>) {
    return false;
  } else if constexpr (!detail::BuiltWhileCompiling<T>) {
    return true;
  } else {
    T record{};
    const auto addresses = detail::member_addresses<members>(record);
    bool in_order = true;
    std::size_t i = 0;
    for_each_field<T>([&](const auto& field) {
      in_order = in_order && addresses.at(i++) == static_cast<const void*>(&(record.*field.member));
    });
    return in_order;
  }
}

/// Calls `f(std::type_identity<Alternative>{})` for each alternative of a command set
/// (`Commands`, `LiveCommands`), in order.
template <class Set, class F>
constexpr void for_each_alternative(F&& f) {
  using Variant = typename Set::Variant;
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) {
    (f(std::type_identity<std::variant_alternative_t<I, Variant>>{}), ...);
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace quib::cli
