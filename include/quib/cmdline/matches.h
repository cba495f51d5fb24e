// What a parse matched at one command level: values by argument id, and the chosen command.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/value.h>

namespace quib::cmdline {

namespace detail {
struct MatchesBuilder;
}  // namespace detail

/// Values by argument id (converted, in command-line order, defaults filled, flags
/// false when absent) and the chosen command with its own matches. Taking moves a
/// value out. Asking for an undeclared id or for another type than the declared one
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

  /// Declares an argument id of this level with its value type (the parser does this
  /// for every argument of the matched command; tests may build matches by hand).
  void declare(std::string_view id, ValueType type);
  /// Adds a value to a declared id; its alternative must be the declared type.
  void push(std::string_view id, Value value);
  /// Sets the chosen command.
  void set_subcommand(std::string_view name, Matches matches);
  /// Room for this many declared ids and values.
  void reserve(std::size_t ids, std::size_t values);

 private:
  // The parser declares and fills slots by position, without looking ids up.
  friend struct detail::MatchesBuilder;

  struct Slot {
    std::string_view id;
    ValueType type;
  };
  struct Entry {
    std::uint16_t slot;
    bool taken;
    Value value;
  };

  /// The slot of `id`; throws std::logic_error when undeclared or of another type.
  [[nodiscard]] std::uint16_t find_slot(std::string_view id, ValueType asked) const;

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  std::string_view sub_name_;
  std::unique_ptr<Matches> sub_;
};

}  // namespace quib::cmdline
