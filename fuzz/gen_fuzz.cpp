// Fuzz target of the generators. The input's first byte says how many of the following
// bytes declare a random tree (random_tree.h); the rest, split at NUL, gives the tree's
// texts in turn (about texts, help texts, value names) and the manual pages' date,
// source and manual title. A tree the declaration checks refuse is skipped. Every
// generator runs on the tree, and what can be told without a shell or a formatter is
// checked: every output is valid UTF-8; every roff line that begins with `.` or `'` is
// one of the generator's own requests, never text and never an empty request; the
// snapshot read back and written again gives the same bytes, and compared with itself
// shows no difference; a text of the input spliced into it (or nested far too deep) is
// read or refused, never crashes, and every report of the gate shows the snapshots'
// words with no control character raw; and the release gate's properties of
// release_gate.h, for one edit of the tree chosen by the tree's bytes left over.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/render.h>
#include "fuzz_check.h"
#include "pages/man.h"
#include "pages/markdown.h"
#include "random_tree.h"
#include "release/compat.h"
#include "release/notes.h"
#include "release/snapshot.h"
#include "release_gate.h"

namespace {

using quib::cmdline::Command;
using Json = nlohmann::ordered_json;

/// The checks of one tree's outputs.
struct Checks {
  bool texts_valid = true;  ///< whether the tree's texts are all UTF-8; its outputs must be either way

  void utf8(std::string_view what, std::string_view text) const {
    if (!quib::cmdline::detail::is_valid_utf8(text)) fuzz::fail(what, "is not valid UTF-8");
  }
};

/// Help and usage of `command` and of every command below it, hidden ones included:
/// `prog help WORD` shows a hidden command's help too.
void check_help(const Checks& checks, const Command& command, const std::string& path) {
  checks.utf8("help", quib::cmdline::render_help(command, path));
  checks.utf8("help", quib::cmdline::render_help(command, path, true));
  checks.utf8("usage", quib::cmdline::render_usage(command, path));
  for (const Command& sub : command.get_subcommands()) check_help(checks, sub, path + ' ' + std::string(sub.name()));
}

/// The requests the page generator writes; any other line led by a control character
/// is text the formatter would misread.
constexpr std::array<std::string_view, 11> man_requests{"TH", "SH", "SY", "YS", "TP", "br",
                                                        "sp", "BR", "nh", "nr", "ad"};

void check_roff(const Checks& checks, const quib::pages::ManPage& page) {
  const std::string what = "manual page " + page.file_name;
  checks.utf8(what, page.text);
  std::size_t at = 0;
  while (at < page.text.size()) {
    const std::size_t end = std::min(page.text.find('\n', at), page.text.size());
    const std::string_view line = std::string_view(page.text).substr(at, end - at);
    at = end + 1;
    if (line.empty() || (line.front() != '.' && line.front() != '\'')) continue;
    const std::string_view name = line.substr(1, line.find(' ') - 1);
    if (name.empty()) fuzz::fail("an empty request in " + what, line);
    if (line.front() != '.' || std::find(man_requests.begin(), man_requests.end(), name) == man_requests.end()) {
      fuzz::fail("a text line read as a request in " + what, line);
    }
  }
}

/// The report lines and the notes of `before` against `after`: their words come from the
/// snapshots, any bytes, and are shown as text.
void check_reports(const quib::release::Snapshot& before, const quib::release::Snapshot& after) {
  namespace release = quib::release;
  for (const release::Change& change : release::compare(before, after)) {
    fuzz::expect_one_line("a compat report line", release::report_line(change));
  }
  for (const auto format : {release::NotesFormat::Markdown, release::NotesFormat::Debian}) {
    fuzz::expect_no_raw_control("the release notes", release::release_notes(before, after, "", format));
  }
}

void check_snapshot(const Checks& checks, const Command& root, fuzz::Texts& texts) {
  namespace release = quib::release;
  const release::Snapshot model = release::snapshot_of(root);
  const std::string text = release::to_text(model);
  checks.utf8("the snapshot", text);
  const Json json = Json::parse(text);
  if (json.dump(2, ' ', false, Json::error_handler_t::strict) + '\n' != text) {
    fuzz::fail("the snapshot read back is written differently", text);
  }
  // The text read back as compat reads a file, strictly.
  const release::Snapshot read = release::from_text(text);
  // Texts that are not UTF-8 are written replaced, so only valid ones read back equal.
  if (checks.texts_valid && read != model) fuzz::fail("the snapshot reads back as another one", text);
  const std::vector<release::Change> changes = release::compare(read, read);
  if (!changes.empty()) fuzz::fail("a snapshot differs from itself", release::report_line(changes.front()));
  check_reports(read, model);

  // A text of the pool spliced into the snapshot's text, where its first byte says: the
  // reader refuses what is no snapshot with an invalid_argument (deep nesting, keys twice,
  // numbers out of range, bytes after it), never a crash, and what it reads is compared
  // and reported as text.
  const std::string_view piece = texts.next();
  const std::size_t at =
      piece.empty() ? 0 : std::size_t{static_cast<unsigned char>(piece.front())} * 131U % (text.size() + 1);
  const std::string hostile = text.substr(0, at) + std::string(piece) + text.substr(at);
  try {
    check_reports(model, release::from_text(hostile, "newer"));
  } catch (const std::invalid_argument& refused) {
    // The reason may quote the text's bytes as they stand: its writer escapes it.
    if (std::string_view(refused.what()).empty()) fuzz::fail("a snapshot refused without a reason", hostile);
  }
  // Nesting far past the limit, as deep as the piece is long, is refused where it passes it.
  const std::string deep = std::string(piece.size() * 64, '[') + std::string(piece.size() * 64, ']');
  try {
    static_cast<void>(release::from_text(deep));
    fuzz::fail("an array read as a snapshot", deep.substr(0, 100));
  } catch (const std::invalid_argument& refused) {
    const std::string_view why = refused.what();
    if (deep.size() > 2 * quib::release::max_snapshot_depth &&
        why != "nested deeper than " + std::to_string(quib::release::max_snapshot_depth)) {
      fuzz::fail("deep nesting refused for another reason", why);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t tree_size =
      input.empty() ? 0 : std::min<std::size_t>(static_cast<std::uint8_t>(input[0]), size - 1);
  fuzz::Bytes in(input.substr(std::min<std::size_t>(1, size), tree_size));
  const std::string_view pool = input.substr(std::min(1 + tree_size, size));
  fuzz::Texts texts(pool);
  const Command root = fuzz::random_tree(in, &texts);
  if (!quib::cmdline::declaration_faults(root).empty()) return 0;

  const Checks checks{quib::cmdline::detail::is_valid_utf8(pool)};
  check_help(checks, root, std::string(root.name()));
  quib::pages::ManOptions man;
  man.date = texts.next();
  man.source = texts.next();
  man.manual = texts.next();
  for (const quib::pages::ManPage& page : quib::pages::man_pages(root, man)) check_roff(checks, page);
  checks.utf8("the Markdown reference", quib::pages::markdown_reference(root));
  checks.utf8("the bash completion", quib::cmdline::completion_script(quib::cmdline::Shell::Bash, root.name()));
  checks.utf8("the zsh completion", quib::cmdline::completion_script(quib::cmdline::Shell::Zsh, root.name()));
  checks.utf8("the fish completion", quib::cmdline::completion_script(quib::cmdline::Shell::Fish, root.name()));
  check_snapshot(checks, root, texts);
  // The tree's bytes left over, if any, choose an edit and the random lines tried.
  fuzz::release_gate::check(root, in);
  return 0;
}
