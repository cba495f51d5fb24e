// The short form of an about or help text for a one-line menu: what completion shows
// beside a candidate. Internal: neither installed nor included by a public header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quib::cmdline::detail {

/// The first sentence of `text`: up to the first ". ", without a final ".".
[[nodiscard]] std::string_view first_sentence(std::string_view text) noexcept;

/// Menu text for `text`: its first sentence on one line of valid UTF-8, cut at a word
/// boundary with "..." when it is wider than `width` columns.
[[nodiscard]] std::string menu_description(std::string_view text, std::size_t width = 60);

}  // namespace quib::cmdline::detail
