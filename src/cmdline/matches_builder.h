// The parser's direct access to Matches: slots are added in argument order, so an
// argument's index is its slot and a value is stored without searching by id.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <quib/cmdline/matches.h>

namespace quib::cmdline::detail {

/// Appends slots and values to a Matches under construction.
struct MatchesBuilder {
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
};

}  // namespace quib::cmdline::detail
