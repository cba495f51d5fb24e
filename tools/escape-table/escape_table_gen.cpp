// Build-time tool: writes the ranges of code points that a quoted text escapes, taken
// from ICU's character properties, so the engine itself links none of ICU.
//
//     escape_table_gen OUTPUT
//
// OUTPUT gets one `{first, last},` line per range, ascending, for an array initializer.
#include <unicode/uclean.h>

#include <cstdio>
#include <string_view>

#include "ranges.h"

namespace {

// A character is escaped when it would not show as itself on one line: a control,
// format, surrogate, private-use or unassigned code point, a separator, or a mark that
// joins the character before it. ASCII is escaped by the rows of the table of escapes.
constexpr std::u16string_view escaped_set_pattern =
    u"[[:Cc:][:Cf:][:Cs:][:Co:][:Cn:][:Zl:][:Zp:][:Zs:][:Grapheme_Extend:]-[\\u0000-\\u007F]]";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: escape_table_gen OUTPUT\n", stderr);
    return 2;
  }
  const int status = unicode_tables::write_ranges("escape_table_gen", escaped_set_pattern, argv[1]);
  u_cleanup();  // ICU's property caches, so leak checkers see a clean exit
  return status;
}
