// Manual pages in roff (man(7) macros) written from a command tree: one page for the
// program and one for each command a reader is shown, at every level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>

namespace quib::pages {

/// One manual page: its file name ("quib-live-start.1") and its roff text.
struct ManPage {
  std::string file_name;
  std::string text;
};

/// What a page says that the tree does not.
struct ManOptions {
  std::string_view section = "1";
  std::string_view date;    ///< the date in the page's title line; may be empty
  std::string_view source;  ///< the footer's source, such as "quib 2.4.1"
  std::string_view manual;  ///< the manual's title, such as "User Commands"
};

/// The pages of `root` and of each visible command below it; hidden commands get none.
[[nodiscard]] std::vector<ManPage> man_pages(const cmdline::Command& root, const ManOptions& options);

}  // namespace quib::pages
