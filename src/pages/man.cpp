#include "pages/man.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "cmdline/doc_model.h"
#include "cmdline/utf8.h"

namespace quib::pages {
namespace {

/// Appends `text` escaped for roff, on one input line: every character comes out as
/// written. Hyphens become `\-`, which formatters render as the ASCII hyphen-minus a
/// reader can copy into a shell, unless `plain_hyphens` (a date's hyphens stay plain, as
/// date parsers expect); quotes and accents, which some formatters turn into typographic
/// glyphs, are named; anything beyond ASCII is named by its code point, an ill-formed
/// sequence by U+FFFD as the engine decodes it, so that no text can make a page unreadable.
void append_escaped(std::string& out, std::string_view text, bool plain_hyphens = false) {
  std::size_t at = 0;
  while (at < text.size()) {
    const cmdline::detail::Utf8Char decoded = cmdline::detail::utf8_decode(text, at);
    at += decoded.length;
    const char32_t cp = decoded.code_point;
    switch (cp) {
      case '\\':
        out += "\\e";
        break;
      case '-':
        out += plain_hyphens ? "-" : "\\-";
        break;
      case '\'':
        out += "\\(aq";
        break;
      case '`':
        out += "\\(ga";
        break;
      case '"':
        out += "\\(dq";
        break;
      case '~':
        out += "\\(ti";
        break;
      case '^':
        out += "\\(ha";
        break;
      case '\t':
      case '\n':
        out += ' ';
        break;
      default:
        if (cp < 0x20 || cp == 0x7F) break;  // other control characters mean nothing on a page
        if (cp < 0x80) {
          out += static_cast<char>(cp);
        } else {
          constexpr std::string_view hex = "0123456789ABCDEF";
          std::string digits;
          for (char32_t v = cp; v != 0 || digits.size() < 4; v >>= 4U) digits.insert(digits.begin(), hex[v & 0xFU]);
          out += "\\[u" + digits + ']';
        }
    }
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  append_escaped(out, text);
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

/// Appends `roff` as one input line. A line that would begin with a control character
/// (`.` or `'`) is guarded with `\&`, so the formatter prints it instead of reading it as
/// a request.
void append_input_line(std::string& out, std::string_view roff) {
  if (!roff.empty() && (roff.front() == '.' || roff.front() == '\'')) out += "\\&";
  out += roff;
  out += '\n';
}

/// Appends running text, broken at spaces into input lines of at most 80 bytes where
/// the words allow (longer lines are hard to review and linters flag them). No line
/// begins or ends with a space: a space first would break and indent the output line.
void append_text_line(std::string& out, std::string_view roff) {
  constexpr std::size_t max_line = 80;
  while (true) {
    while (!roff.empty() && roff.front() == ' ') roff.remove_prefix(1);
    if (roff.empty()) return;
    // roff[0] is no space, so a break found is past it and the line is never empty.
    std::size_t end = roff.size();
    if (roff.size() > max_line) {
      end = roff.rfind(' ', max_line);
      if (end == std::string_view::npos) end = std::min(roff.find(' '), roff.size());
    }
    std::string_view line = roff.substr(0, end);
    roff.remove_prefix(end);
    while (line.back() == ' ') line.remove_suffix(1);
    append_input_line(out, line);
  }
}

/// Appends the tag of a `.TP` entry: the next input line, whole however long, as a tag
/// broken over two lines would leave its second half in the description.
void append_tag(std::string& out, std::string_view roff) {
  out += ".TP\n";
  append_input_line(out, roff);
}

/// Appends a text of any number of lines as running text; an empty line in it starts a
/// new paragraph. A line that shows nothing once escaped (control characters only)
/// counts as empty, so no paragraph break is written where no text precedes it.
void append_paragraphs(std::string& out, std::string_view text) {
  bool pending_space = false;
  bool any = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t nl = std::min(text.find('\n', pos), text.size());
    const std::string roff = escaped(text.substr(pos, nl - pos));
    pos = nl + 1;
    if (roff.find_first_not_of(' ') == std::string::npos) {
      pending_space = any;
      continue;
    }
    if (pending_space) out += ".sp\n";
    pending_space = false;
    any = true;
    append_text_line(out, roff);
  }
}

std::string bold(std::string_view text) { return "\\fB" + escaped(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + escaped(text) + "\\fR"; }

using cmdline::detail::ArgRow;
using cmdline::detail::CommandDoc;
using cmdline::detail::CommandRow;

/// `-m`, `--message` or `-m, --message`, in bold, as a reader types them.
std::string option_names(char short_name, std::string_view long_name, std::string_view separator) {
  std::string out;
  if (short_name != 0) out += bold(std::string{'-', short_name});
  if (short_name != 0 && !long_name.empty()) out += separator;
  if (!long_name.empty()) out += bold(std::string("--").append(long_name));
  return out;
}

/// The argument as the synopsis and the argument lists name it: `--timeout TIMEOUT`, `ID`.
std::string arg_form(const ArgRow& row, std::string_view separator) {
  if (row.positional) return italic(row.value_name);
  std::string out = option_names(row.short_name, row.long_name, separator);
  if (row.takes_value) out += ' ' + italic(row.value_name);
  return out;
}

/// `[text]`. Built by appending: GCC 12 sees a false overlap in `"[" + text + "]"`.
std::string bracketed(std::string_view text) {
  std::string out = "[";
  out.append(text);
  out += ']';
  return out;
}

/// The argument's entry in the synopsis: brackets when it may be left out, dots for a list.
std::string synopsis_entry(const ArgRow& row) {
  std::string out = arg_form(row, "|");
  if (row.list || row.repeatable) out += "...";
  return row.required ? out : bracketed(out);
}

/// Notes in roff: values in bold, an argument by its option or value name.
class ManNotes final : public cmdline::detail::NoteMarkup {
 public:
  [[nodiscard]] std::string value(std::string_view text) const override { return bold(text); }
  [[nodiscard]] std::string arg(const ArgRow& row) const override {
    return row.positional ? italic(row.value_name) : option_names(row.short_name, row.long_name, ", ");
  }
};

/// An argument's or built-in option's entry: its tag, its help, then its notes, one line each.
void append_arg_entry(std::string& out, const CommandDoc& doc, const ArgRow& row) {
  append_tag(out, arg_form(row, ", "));
  const std::string_view help = row.help_text(true);
  append_paragraphs(out, help);
  bool first = trimmed(help).empty();
  for (const cmdline::detail::Note& note : row.notes) {
    if (!first) out += ".br\n";
    first = false;
    append_text_line(out, cmdline::detail::note_text(doc, note, ManNotes{}));
  }
}

/// The words of a command's path joined by `separator`: "-" gives the title and file name
/// of its page, " " the command as typed.
std::string joined(const std::vector<std::string_view>& path, char separator) {
  std::string out;
  for (const std::string_view word : path) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

std::string quoted_argument(std::string_view text) { return '"' + escaped(text) + '"'; }

/// A date as a quoted macro argument, every character kept: its hyphens stay plain, as
/// date parsers expect.
std::string quoted_date(std::string_view date) {
  std::string out = "\"";
  append_escaped(out, date, true);
  return out + '"';
}

std::string see_also_entry(std::string_view page, std::string_view section) {
  std::string in_brackets = "(";
  in_brackets.append(section);
  in_brackets += ')';
  std::string out = ".BR ";
  out += quoted_argument(page);
  out += ' ';
  out += quoted_argument(in_brackets);
  return out;
}

/// A page another section names, written "name(section)"; a term without a section in
/// brackets is named in bold alone.
std::string declared_see_also_entry(std::string_view term) {
  const std::size_t open = term.rfind('(');
  if (open == std::string_view::npos || open == 0 || !term.ends_with(')')) return ".B " + quoted_argument(term);
  return ".BR " + quoted_argument(term.substr(0, open)) + ' ' + quoted_argument(term.substr(open));
}

/// An example: what it does, then the command line as typed after a prompt and what it
/// writes, set as a block of code.
void append_example(std::string& out, const cmdline::SectionEntry& entry, bool after_heading) {
  // A heading starts a paragraph of its own; another would be an empty one.
  if (!after_heading) out += ".PP\n";
  append_paragraphs(out, entry.text);
  out += ".RS 4\n.EX\n";
  append_input_line(out, "$ " + escaped(entry.term));
  std::size_t pos = 0;
  while (pos < entry.output.size()) {
    const std::size_t nl = std::min(entry.output.find('\n', pos), entry.output.size());
    append_input_line(out, escaped(entry.output.substr(pos, nl - pos)));
    pos = nl + 1;
  }
  out += ".EE\n.RE\n";
}

/// A section the command declares beyond its arguments: its running text, then its
/// entries, an example as a block of code and any other entry as a tagged paragraph.
void append_extra_section(std::string& out, const cmdline::Section& section) {
  out += ".SH " + escaped(cmdline::detail::section_title(section, true)) + '\n';
  append_paragraphs(out, section.text);
  bool after_heading = trimmed(section.text).empty();
  for (const cmdline::SectionEntry& entry : section.entries) {
    if (section.kind == cmdline::SectionKind::Examples) {
      append_example(out, entry, after_heading);
      after_heading = false;
    } else {
      append_tag(out, bold(entry.term));
      append_paragraphs(out, entry.text);
    }
  }
}

struct PageWriter {
  const ManOptions& options;
  std::vector<ManPage>& pages;

  void write(const cmdline::Command& command, std::vector<std::string_view>& path, const std::string& parent_page) {
    const CommandDoc doc = cmdline::detail::document(command);
    const std::string name = joined(path, '-');
    std::string out;
    std::string title = name;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += ".TH " + quoted_argument(title) + ' ' + quoted_argument(options.section) + ' ' + quoted_date(options.date) +
           ' ' + quoted_argument(options.source) + ' ' + quoted_argument(options.manual) + '\n';
    // Words such as option names and page names must stay whole to be copied: no
    // hyphenation (`.nh`, and groff's man macros re-apply their HY register at every
    // paragraph), and a ragged right edge keeps the spaces between words plain.
    out += ".nh\n.nr HY 0\n.ad l\n";

    out += ".SH NAME\n";
    std::string name_line = escaped(name);
    if (!trimmed(command.get_about()).empty()) name_line += " \\- " + escaped(trimmed(command.get_about()));
    append_text_line(out, name_line);

    out += ".SH SYNOPSIS\n";
    out += ".SY " + quoted_argument(joined(path, ' ')) + '\n';
    // The members of a required group stand as one choice, where its first one would.
    bool choice_shown = false;
    for (const std::size_t i : doc.synopsis) {
      if (!cmdline::detail::in_required_choice(doc, i)) {
        append_text_line(out, synopsis_entry(doc.args[i]));
      } else if (!choice_shown) {
        choice_shown = true;
        std::string choice = "{";
        for (std::size_t k = 0; k < doc.required_choice.size(); ++k) {
          if (k != 0) choice += '|';
          choice += arg_form(doc.args[doc.required_choice[k]], "|");
        }
        append_text_line(out, choice + '}');
      }
    }
    if (doc.command_slot != cmdline::detail::CommandSlot::None) {
      const std::string slot = italic("COMMAND");
      append_text_line(out, doc.command_slot == cmdline::detail::CommandSlot::Required ? slot : bracketed(slot));
    }
    out += ".YS\n";

    const std::string_view description = doc.about(true);
    std::string paragraphs;
    append_paragraphs(paragraphs, description);
    if (!paragraphs.empty()) out += ".SH DESCRIPTION\n" + paragraphs;

    if (std::any_of(doc.args.begin(), doc.args.end(), [](const ArgRow& r) { return r.positional; })) {
      out += ".SH ARGUMENTS\n";
      for (const ArgRow& row : doc.args) {
        if (row.positional) append_arg_entry(out, doc, row);
      }
    }

    out += ".SH OPTIONS\n";
    for (const ArgRow& row : doc.args) {
      if (!row.positional) append_arg_entry(out, doc, row);
    }
    for (const ArgRow& row : doc.builtins) append_arg_entry(out, doc, row);

    if (!doc.commands.empty()) {
      out += ".SH COMMANDS\n";
      for (const CommandRow& row : doc.commands) {
        // The built-in `help` takes the words of the command whose help is wanted.
        append_tag(out, row.command != nullptr ? bold(row.word) : bold(row.word) + " [" + italic("COMMAND") + "]...");
        append_paragraphs(out, row.about);
      }
    }

    if (!trimmed(command.get_version()).empty()) {
      out += ".SH VERSION\n";
      append_text_line(out, escaped(trimmed(command.get_version())));
    }

    for (const cmdline::Section& section : command.get_sections()) {
      if (section.kind != cmdline::SectionKind::SeeAlso) append_extra_section(out, section);
    }

    std::vector<std::string> see_also;
    if (!parent_page.empty()) see_also.push_back(see_also_entry(parent_page, options.section));
    for (const CommandRow& row : doc.commands) {
      if (row.command != nullptr)
        see_also.push_back(see_also_entry(name + '-' + std::string(row.word), options.section));
    }
    for (const cmdline::Section& section : command.get_sections()) {
      if (section.kind != cmdline::SectionKind::SeeAlso) continue;
      for (const cmdline::SectionEntry& entry : section.entries)
        see_also.push_back(declared_see_also_entry(entry.term));
    }
    if (!see_also.empty()) {
      out += ".SH SEE ALSO\n";
      for (std::size_t i = 0; i < see_also.size(); ++i) out += see_also[i] + (i + 1 < see_also.size() ? ",\n" : "\n");
    }

    pages.push_back({name + '.' + std::string(options.section), std::move(out)});
    for (const CommandRow& row : doc.commands) {
      if (row.command == nullptr) continue;
      path.push_back(row.word);
      write(*row.command, path, name);
      path.pop_back();
    }
  }
};

}  // namespace

std::vector<ManPage> man_pages(const cmdline::Command& root, const ManOptions& options) {
  std::vector<ManPage> pages;
  std::vector<std::string_view> path{root.name()};
  PageWriter{options, pages}.write(root, path, "");
  return pages;
}

}  // namespace quib::pages
