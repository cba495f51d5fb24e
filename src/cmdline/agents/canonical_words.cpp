#include "cmdline/agents/canonical_words.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {

void CanonicalLevel::flag(std::string_view long_name) { named("--" + std::string(long_name)); }

void CanonicalLevel::flag(const Arg& arg) {
  if (!arg.get_long_name().empty()) return flag(arg.get_long_name());
  named(std::string{'-', arg.get_short_name()});
}

void CanonicalLevel::option(std::string_view long_name, std::string value) {
  std::string name = "--" + std::string(long_name);
  if (is_hyphen_word(value)) {
    name += '=';
    name += value;
    named(std::move(name));
  } else {
    named(std::move(name));
    named(std::move(value));
  }
}

void CanonicalLevel::option(const Arg& arg, std::string value) {
  if (!arg.get_long_name().empty()) return option(arg.get_long_name(), std::move(value));
  std::string name{'-', arg.get_short_name()};
  if (is_hyphen_word(value)) {
    // The value joined to the letter: "-m-x".
    name += value;
    named(std::move(name));
  } else {
    named(std::move(name));
    named(std::move(value));
  }
}

void CanonicalLevel::positional(std::string word) {
  if (!options_ended_ && is_hyphen_word(word)) {
    close_options();
    push(std::string(options_end));
  }
  push(std::move(word));
}

void CanonicalLevel::list(std::vector<std::string> words) {
  if (words.empty()) return;
  // The list's first word starts the trailing values, which take every later word as it is.
  positional(std::move(words.front()));
  close_options();
  for (std::size_t i = 1; i < words.size(); ++i) push(std::move(words[i]));
}

void CanonicalLevel::close_options() {
  if (barrier_ == none) barrier_ = out_.size();
  options_ended_ = true;
}

void CanonicalLevel::push(std::string word) {
  out_.push_back(std::move(word));
  if (origins_ != nullptr) origins_->push_back(from_);
}

void CanonicalLevel::named(std::string word) {
  if (barrier_ == none) return push(std::move(word));
  out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(barrier_), std::move(word));
  if (origins_ != nullptr) origins_->insert(origins_->begin() + static_cast<std::ptrdiff_t>(barrier_), from_);
  ++barrier_;
}

}  // namespace quib::cmdline::detail
