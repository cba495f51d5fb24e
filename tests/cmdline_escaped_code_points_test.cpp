// The table of escaped code points built into the engine, against ICU's character
// properties asked directly, for every code point above ASCII.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <cstdint>
#include <sstream>

#include "cmdline/escaped_code_points.h"

namespace {

// Escaped: a control, format, surrogate, private-use or unassigned code point, a
// separator, or a mark that joins the character before it.
bool icu_says_escaped(UChar32 code_point) {
  switch (static_cast<UCharCategory>(u_charType(code_point))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return true;
    default:
      return u_hasBinaryProperty(code_point, UCHAR_GRAPHEME_EXTEND) != 0;
  }
}

TEST(EscapedCodePoints, AgreeWithIcuOnEveryCodePointAboveAscii) {
  int disagreements = 0;
  std::ostringstream first;
  for (std::uint32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    const bool want = icu_says_escaped(static_cast<UChar32>(cp));
    const bool got = quib::cmdline::detail::is_escaped_code_point(cp);
    if (got != want && disagreements++ < 10) {
      first << std::hex << " U+" << cp << (want ? " (ICU: escaped)" : " (ICU: shown)");
    }
  }
  EXPECT_EQ(disagreements, 0) << "first ones:" << first.str();
}

}  // namespace
