// The vocabulary in which each quib command describes its fields once: from one
// description follow the engine declaration, the extraction, the text form and the
// JSON form. A command is a struct with a `name`, an `about` and a `fields` tuple.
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

namespace cli {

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
    for (std::size_t i = 0; i < id.size(); ++i) {
      const char c = id[i];
      n.chars_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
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

/// A command described for the grammar: a name, an about text and its fields.
template <class T>
concept Described = requires {
  { T::name } -> std::convertible_to<std::string_view>;
  { T::about } -> std::convertible_to<std::string_view>;
  std::tuple_size<std::remove_cvref_t<decltype(T::fields)>>::value;
};

/// Whether the command is left out of help (`static constexpr bool hidden = true;`).
template <Described T>
constexpr bool is_hidden() {
  if constexpr (requires { T::hidden; }) {
    return T::hidden;
  } else {
    return false;
  }
}

/// The command's hidden aliases (`static constexpr std::array<std::string_view, N> aliases`).
template <Described T>
constexpr std::span<const std::string_view> aliases_of() {
  if constexpr (requires { T::aliases; }) {
    return T::aliases;
  } else {
    return {};
  }
}

namespace detail {
template <Described T>
inline constexpr FixedName derived_word = FixedName::kebab(T::name);

template <Described T, std::size_t... I>
constexpr auto field_ids(std::index_sequence<I...> /*unused*/) {
  return std::array<std::string_view, sizeof...(I)>{std::get<I>(T::fields).name...};
}
}  // namespace detail

/// The command word: the name in lower case with a hyphen before each inner capital,
/// unless the command writes its word out (`static constexpr std::string_view word`).
template <Described T>
constexpr std::string_view command_word() {
  if constexpr (requires { T::word; }) {
    return T::word;
  } else {
    return detail::derived_word<T>.view();
  }
}

/// Number of fields of a command.
template <Described T>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(T::fields)>>;

/// The field names (argument ids) of a command, in declaration order.
template <Described T>
inline constexpr auto field_ids = detail::field_ids<T>(std::make_index_sequence<field_count<T>>{});

/// Calls `f(field)` for each field description of T, in declaration order.
template <Described T, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&](const auto&... field) { (f(field), ...); }, T::fields);
}

/// Calls `f(std::type_identity<Alternative>{})` for each alternative of a variant, in order.
template <class Variant, class F>
constexpr void for_each_alternative(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) {
    (f(std::type_identity<std::variant_alternative_t<I, Variant>>{}), ...);
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace cli
