// What a parse matched at one command level: values by argument id, and the chosen command.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/value.h>

namespace quib::cmdline {

/// Values by argument id (converted, in command-line order, defaults filled, flags
/// false when absent) and the chosen command with its own matches. Only the parser
/// fills them; taking moves a value out. Asking for an undeclared id or for another type than the declared one
/// is a grammar bug and throws std::logic_error naming the id and both types.
class Matches {
 public:
  /// The chosen command's declared word, without taking it.
  [[nodiscard]] std::optional<std::string_view> subcommand_name() const noexcept;

  /// Takes the chosen command out: its declared word and its own matches.
  std::optional<std::pair<std::string_view, Matches>> take_subcommand();

  /// Takes the first value of `id` (and discards any others); nullopt when it has none.
  template <Storable T>
  std::optional<T> take_one(std::string_view id) {
    const std::uint16_t slot = find_slot(id, ValueTraits<T>::type);
    std::optional<T> out;
    for (auto& e : entries_) {
      if (e.slot == slot && !e.taken) {
        if (!out) out.emplace(std::get<T>(std::move(e.value)));
        e.taken = true;
      }
    }
    return out;
  }

  /// Takes every value of `id`, in command-line order; nullopt when it has none.
  template <Storable T>
  std::optional<std::vector<T>> take_all(std::string_view id) {
    const std::uint16_t slot = find_slot(id, ValueTraits<T>::type);
    std::optional<std::vector<T>> out;
    for (auto& e : entries_) {
      if (e.slot == slot && !e.taken) {
        if (!out) out.emplace();
        out->push_back(std::get<T>(std::move(e.value)));
        e.taken = true;
      }
    }
    return out;
  }

 private:
  // The engine's own builder (not installed) is the one way to fill matches: the parser
  // declares and fills slots by position, without looking ids up.
  friend class MatchesBuilder;

  struct Slot {
    std::string_view id;
    ValueType type;
  };
  struct Entry {
    std::uint16_t slot;
    bool taken;
    Value value;
  };

  /// Declares an id with its value type; throws std::logic_error when it is declared
  /// already with another type.
  void declare(std::string_view id, ValueType type);
  /// Adds a value to a declared id; throws std::logic_error when undeclared or when the
  /// value is not of the declared type.
  void push(std::string_view id, Value value);
  void set_subcommand(std::string_view name, Matches matches);
  void reserve(std::size_t ids, std::size_t values);

  /// The slot of `id`; throws std::logic_error when undeclared or of another type.
  [[nodiscard]] std::uint16_t find_slot(std::string_view id, ValueType asked) const;

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  std::string_view sub_name_;
  std::unique_ptr<Matches> sub_;
};

}  // namespace quib::cmdline
