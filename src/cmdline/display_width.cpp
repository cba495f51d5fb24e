// Columns on a terminal, from the tables width_table_gen writes from ICU at build time.
#include "cmdline/display_width.h"

#include <array>

#include "cmdline/code_point_ranges.h"
#include "cmdline/utf8.h"

namespace quib::cmdline::detail {
namespace {

constexpr auto zero_width_ranges = std::to_array<CodePointRange>({
#include "zero_width_ranges.inc"
});
constexpr auto wide_ranges = std::to_array<CodePointRange>({
#include "wide_ranges.inc"
});
constexpr auto joined_ranges = std::to_array<CodePointRange>({
#include "joined_ranges.inc"
});
static_assert(well_ordered(zero_width_ranges) && well_ordered(wide_ranges) && well_ordered(joined_ranges),
              "width_table_gen wrote ranges out of order");

constexpr char32_t zero_width_joiner = U'\u200D';

/// Reads `text` a code point at a time and says what each adds to the width.
class Columns {
 public:
  explicit Columns(std::string_view text) noexcept : text_(text) {}

  [[nodiscard]] bool done() const noexcept { return at_ >= text_.size(); }
  [[nodiscard]] std::size_t at() const noexcept { return at_; }

  /// The columns the next code point adds, having read it.
  std::size_t next() noexcept {
    const auto byte = static_cast<unsigned char>(text_[at_]);
    if (byte < 0x80) {  // most texts are ASCII: no table to ask
      ++at_;
      after_joiner_ = false;
      return byte >= 0x20 && byte != 0x7F ? 1 : 0;
    }
    const Utf8Char c = utf8_decode(text_, at_);
    at_ += c.length;
    const bool joined = after_joiner_ && in_ranges(joined_ranges, c.code_point);
    after_joiner_ = c.code_point == zero_width_joiner;
    return joined ? 0 : code_point_width(c.code_point);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  bool after_joiner_ = false;
};

}  // namespace

std::size_t code_point_width(char32_t code_point) noexcept {
  if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return 0;
  if (code_point < 0x300) return 1;  // Latin-1 and the Latin letters: no table to ask
  if (in_ranges(zero_width_ranges, code_point)) return 0;
  return in_ranges(wide_ranges, code_point) ? 2 : 1;
}

std::size_t text_width(std::string_view text) noexcept {
  std::size_t width = 0;
  for (Columns columns(text); !columns.done();) width += columns.next();
  return width;
}

std::size_t offset_of_width(std::string_view text, std::size_t columns) noexcept {
  std::size_t width = 0;
  std::size_t fits = 0;  // just past the last code point that adds a column and fits
  Columns reader(text);
  while (!reader.done()) {
    const std::size_t before = reader.at();
    const std::size_t w = reader.next();
    if (w == 0) {
      // Drawn over or joined to what precedes: it goes where that goes.
      if (before == fits) fits = reader.at();
      continue;
    }
    if (width + w > columns) break;
    width += w;
    fits = reader.at();
  }
  return fits;
}

}  // namespace quib::cmdline::detail
