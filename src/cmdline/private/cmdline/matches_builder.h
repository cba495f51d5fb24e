// The one way to fill Matches, the engine's own (not installed): the parser adds slots in
// argument order, so an argument's index is its slot and a value is stored without
// searching by id; tests build matches by id, with the checks a hand-built one needs.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <quib/cmdline/matches.h>

namespace quib::cmdline {

/// Appends slots and values to a Matches under construction.
class MatchesBuilder {
 public:
  /// Adds a slot for `id` and returns its number.
  static std::uint16_t add_slot(Matches& m, std::string_view id, ValueType type) {
    if (m.slots_.size() >= std::numeric_limits<std::uint16_t>::max()) {
      throw std::logic_error("a command declares more arguments than matches can hold");
    }
    m.slots_.push_back({id, type});
    return static_cast<std::uint16_t>(m.slots_.size() - 1);
  }
  /// Adds a value to slot `slot`; the caller guarantees the value's type.
  static void push(Matches& m, std::uint16_t slot, Value&& value) {
    m.entries_.push_back({slot, false, std::move(value)});
  }
  /// Declares `id` with its value type; throws std::logic_error when it is declared
  /// already with another type.
  static void declare(Matches& m, std::string_view id, ValueType type) { m.declare(id, type); }
  /// Adds a value to a declared id; throws std::logic_error when undeclared or of
  /// another type than the declared one.
  static void push(Matches& m, std::string_view id, Value value) { m.push(id, std::move(value)); }
  /// Sets the chosen command and its own matches.
  static void set_subcommand(Matches& m, std::string_view name, Matches matches) {
    m.set_subcommand(name, std::move(matches));
  }
  /// Room for this many declared ids and values.
  static void reserve(Matches& m, std::size_t ids, std::size_t values) { m.reserve(ids, values); }
};

}  // namespace quib::cmdline
