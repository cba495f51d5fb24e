// Matches of one command level: declared slots, values in command-line order, and the
// chosen command.
#include <quib/cmdline/matches.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace quib::cmdline {

std::optional<std::string_view> Matches::subcommand_name() const noexcept {
  if (!sub_) return std::nullopt;
  return sub_name_;
}

std::optional<std::pair<std::string_view, Matches>> Matches::take_subcommand() {
  if (!sub_) return std::nullopt;
  std::optional<std::pair<std::string_view, Matches>> out(std::in_place, sub_name_, std::move(*sub_));
  sub_.reset();
  sub_name_ = {};
  return out;
}

void Matches::declare(std::string_view id, ValueType type) {
  for (const Slot& s : slots_) {
    if (s.id != id) continue;
    if (s.type == type) return;
    throw std::logic_error("argument id '" + std::string(id) + "' declared as " + std::string(type_name(type)) +
                           " but already declared as " + std::string(type_name(s.type)));
  }
  if (slots_.size() >= std::numeric_limits<std::uint16_t>::max()) {
    throw std::logic_error("too many argument ids declared at one command level");
  }
  slots_.push_back({id, type});
}

void Matches::push(std::string_view id, Value value) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].id != id) continue;
    const auto given = static_cast<ValueType>(value.index());
    if (given != slots_[i].type) {
      throw std::logic_error("value of type " + std::string(type_name(given)) + " pushed to argument id '" +
                             std::string(id) + "' declared as " + std::string(type_name(slots_[i].type)));
    }
    entries_.push_back({static_cast<std::uint16_t>(i), false, std::move(value)});
    return;
  }
  throw std::logic_error("value pushed to undeclared argument id '" + std::string(id) + "'");
}

void Matches::set_subcommand(std::string_view name, Matches matches) {
  sub_name_ = name;
  sub_ = std::make_unique<Matches>(std::move(matches));
}

void Matches::reserve(std::size_t ids, std::size_t values) {
  slots_.reserve(ids);
  entries_.reserve(values);
}

std::uint16_t Matches::find_slot(std::string_view id, ValueType asked) const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].id != id) continue;
    if (slots_[i].type != asked) {
      throw std::logic_error("argument id '" + std::string(id) + "' asked for as " + std::string(type_name(asked)) +
                             " but declared as " + std::string(type_name(slots_[i].type)));
    }
    return static_cast<std::uint16_t>(i);
  }
  throw std::logic_error("argument id '" + std::string(id) + "' asked for as " + std::string(type_name(asked)) +
                         " is not declared at this command level");
}

}  // namespace quib::cmdline
