// Build-time tool: writes the sets of code points that decide how many columns a text
// takes on a terminal, taken from ICU's character properties, so the engine itself links
// none of ICU.
//
//     width_table_gen ZERO WIDE JOINED
//
// Each output gets one `{first, last},` line per range, ascending, for an array
// initializer: ZERO the code points that take no column, WIDE those that take two, and
// JOINED those that a zero width joiner before them joins to the character before it.
#include <unicode/uclean.h>

#include <cstdio>
#include <string_view>

#include "ranges.h"

namespace {

// No column, as terminals count them (wcwidth): marks drawn over the character before
// (nonspacing and enclosing, the variation selectors among them), format characters (the
// zero width space and joiners) but those that show (the soft hyphen, the marks that
// stand before a number), and the medial vowels and final consonants of Hangul Jamo,
// which join the syllable before them.
constexpr std::u16string_view zero_pattern =
    u"[[[:Mn:][:Me:][:Cf:][\\u1160-\\u11FF][\\uD7B0-\\uD7FF]]-[[\\u00AD][:Prepended_Concatenation_Mark:]]]";

// Two columns: East Asian wide and fullwidth characters, emoji shown as emoji among them;
// and two blocks of symbols beside the CJK ones that the C library's wcwidth, and the
// terminals that ask it, show wide too (circled numbers on black squares, the hexagrams).
constexpr std::u16string_view wide_pattern =
    u"[[[:East_Asian_Width=Wide:][:East_Asian_Width=Fullwidth:][\\u3248-\\u324F][\\u4DC0-\\u4DFF]]"
    u"-[[:Mn:][:Me:][:Cf:]]]";

// A pictograph after a zero width joiner is drawn as one picture with the one before it
// (an emoji ZWJ sequence: one grapheme cluster), so it takes no column of its own.
constexpr std::u16string_view joined_pattern = u"[:Extended_Pictographic:]";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: width_table_gen ZERO WIDE JOINED\n", stderr);
    return 2;
  }
  constexpr const char* tool = "width_table_gen";
  int status = unicode_tables::write_ranges(tool, zero_pattern, argv[1]);
  if (status == 0) status = unicode_tables::write_ranges(tool, wide_pattern, argv[2]);
  if (status == 0) status = unicode_tables::write_ranges(tool, joined_pattern, argv[3]);
  u_cleanup();  // ICU's property caches, so leak checkers see a clean exit
  return status;
}
