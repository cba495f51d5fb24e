#include "man.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "cmdline/detail/format.h"
#include "tree.h"

namespace cmdline::gen {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

/// The next code point of `text` from `at`, moving `at` past it; an invalid byte
/// counts as one replacement character, so that no text can make a page unreadable.
char32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  std::size_t extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0U) == 0xC0U) {
    extra = 1;
    cp = lead & 0x1FU;
  } else if ((lead & 0xF0U) == 0xE0U) {
    extra = 2;
    cp = lead & 0x0FU;
  } else if ((lead & 0xF8U) == 0xF0U) {
    extra = 3;
    cp = lead & 0x07U;
  } else {
    return replacement_character;
  }
  if (at + extra > text.size()) return replacement_character;
  for (std::size_t i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at]);
    if ((next & 0xC0U) != 0x80U) return replacement_character;
    cp = (cp << 6U) | (next & 0x3FU);
    ++at;
  }
  constexpr std::array<char32_t, 4> smallest{0, 0x80, 0x800, 0x10000};
  if (cp < smallest.at(extra) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return replacement_character;
  return cp;
}

/// Appends `text` escaped for roff, on one input line: every character comes out as
/// written. Hyphens become `\-`, which formatters render as the ASCII hyphen-minus a
/// reader can copy into a shell; quotes and accents, which some formatters turn into
/// typographic glyphs, are named; anything beyond ASCII is named by its code point.
void append_escaped(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t cp = next_code_point(text, at);
    switch (cp) {
      case '\\':
        out += "\\e";
        break;
      case '-':
        out += "\\-";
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

/// Appends running text, broken at spaces into input lines of at most 80 bytes where
/// the words allow (longer lines are hard to review and linters flag them). A line that
/// would begin with a control character (`.` or `'`) is guarded with `\&`, so the
/// formatter prints it instead of reading it as a request.
void append_text_line(std::string& out, std::string_view roff) {
  constexpr std::size_t max_line = 80;
  while (!roff.empty()) {
    std::size_t end = roff.size();
    if (roff.size() > max_line) {
      end = roff.rfind(' ', max_line);
      if (end == std::string_view::npos || end == 0) end = std::min(roff.find(' '), roff.size());
    }
    const std::string_view line = roff.substr(0, end);
    if (line.front() == '.' || line.front() == '\'') out += "\\&";
    out += line;
    out += '\n';
    roff.remove_prefix(end);
    while (!roff.empty() && roff.front() == ' ') roff.remove_prefix(1);
  }
}

/// Appends a text of any number of lines as running text; an empty line in it starts a
/// new paragraph.
void append_paragraphs(std::string& out, std::string_view text) {
  bool pending_space = false;
  bool any = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t nl = std::min(text.find('\n', pos), text.size());
    const std::string_view line = trimmed(text.substr(pos, nl - pos));
    pos = nl + 1;
    if (line.empty()) {
      pending_space = any;
      continue;
    }
    if (pending_space) out += ".sp\n";
    pending_space = false;
    any = true;
    append_text_line(out, escaped(line));
  }
}

std::string bold(std::string_view text) { return "\\fB" + escaped(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + escaped(text) + "\\fR"; }

using detail::is_list;
using detail::value_name;

/// `-m`, `--message` or `-m, --message`, in bold, as a reader types them.
std::string option_names(char short_name, std::string_view long_name, std::string_view separator) {
  std::string out;
  if (short_name != 0) out += bold(std::string{'-', short_name});
  if (short_name != 0 && !long_name.empty()) out += separator;
  if (!long_name.empty()) out += bold(std::string("--").append(long_name));
  return out;
}

/// The argument as the synopsis and the argument lists name it: `--timeout TIMEOUT`, `ID`.
std::string arg_form(const Arg& arg, std::string_view separator) {
  if (arg.is_positional()) return italic(value_name(arg));
  std::string out = option_names(arg.get_short_name(), arg.get_long_name(), separator);
  if (!arg.is_flag()) out += ' ' + italic(value_name(arg));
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
std::string synopsis_entry(const Arg& arg) {
  std::string out = arg_form(arg, "|");
  if (is_list(arg) || arg.get_action() == Action::Append) out += "...";
  return arg.is_required() ? out : bracketed(out);
}

/// How a reader names an argument of `command` in a sentence: its option or value name.
std::string reference_to(const Command& command, std::string_view id) {
  const Arg* arg = command.find_arg(id);
  if (arg == nullptr) return italic(id);
  if (arg->is_positional()) return italic(value_name(*arg));
  return option_names(arg->get_short_name(), arg->get_long_name(), ", ");
}

/// The argument's notes, one roff line each.
std::vector<std::string> arg_details(const Command& command, const Arg& arg) {
  return arg_notes(command, arg,
                   {.value = bold, .arg = [&command](std::string_view id) { return reference_to(command, id); }});
}

void append_arg_entry(std::string& out, const Command& command, const Arg& arg) {
  out += ".TP\n";
  append_text_line(out, arg_form(arg, ", "));
  const std::string_view help = arg.get_long_help().empty() ? arg.get_help() : arg.get_long_help();
  append_paragraphs(out, help);
  bool first = trimmed(help).empty();
  for (const std::string& line : arg_details(command, arg)) {
    if (!first) out += ".br\n";
    first = false;
    append_text_line(out, line);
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

/// A date as a quoted macro argument: its hyphens stay plain, as date parsers expect.
std::string quoted_date(std::string_view date) {
  std::string out = "\"";
  for (const char c : date) {
    if (c == '"' || c == '\\' || c < ' ') continue;
    out += c;
  }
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

struct PageWriter {
  const ManOptions& options;
  std::vector<ManPage>& pages;

  void write(const Command& command, std::vector<std::string_view>& path, const std::string& parent_page) {
    const std::string name = joined(path, '-');
    const std::vector<const Command*> children = visible_subcommands(command);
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
    const std::vector<const Arg*> args = visible_args(command);
    for (const Arg* arg : args) {
      if (!arg->is_positional()) append_text_line(out, synopsis_entry(*arg));
    }
    for (const Arg* arg : args) {
      if (arg->is_positional()) append_text_line(out, synopsis_entry(*arg));
    }
    if (!command.get_subcommands().empty()) {
      append_text_line(out, command.is_subcommand_required() ? italic("COMMAND") : bracketed(italic("COMMAND")));
    }
    out += ".YS\n";

    const std::string_view description =
        trimmed(command.get_long_about()).empty() ? command.get_about() : command.get_long_about();
    if (!trimmed(description).empty()) {
      out += ".SH DESCRIPTION\n";
      append_paragraphs(out, description);
    }

    if (std::any_of(args.begin(), args.end(), [](const Arg* a) { return a->is_positional(); })) {
      out += ".SH ARGUMENTS\n";
      for (const Arg* arg : args) {
        if (arg->is_positional()) append_arg_entry(out, command, *arg);
      }
    }

    out += ".SH OPTIONS\n";
    for (const Arg* arg : args) {
      if (!arg->is_positional()) append_arg_entry(out, command, *arg);
    }
    for (const BuiltinOption& option : builtin_options(command)) {
      out += ".TP\n";
      append_text_line(out, option_names(option.short_name, option.long_name, ", "));
      append_text_line(out, escaped(option.help));
    }

    if (!command.get_subcommands().empty()) {
      out += ".SH COMMANDS\n";
      for (const Command* child : children) {
        out += ".TP\n";
        append_text_line(out, bold(child->name()));
        append_paragraphs(out, child->get_about());
      }
      out += ".TP\n";
      append_text_line(out, bold("help") + " [" + italic("COMMAND") + "]...");
      append_text_line(out, escaped(help_command_about()));
    }

    if (!trimmed(command.get_version()).empty()) {
      out += ".SH VERSION\n";
      append_text_line(out, escaped(trimmed(command.get_version())));
    }

    std::vector<std::string> see_also;
    if (!parent_page.empty()) see_also.push_back(see_also_entry(parent_page, options.section));
    for (const Command* child : children) {
      see_also.push_back(see_also_entry(name + '-' + std::string(child->name()), options.section));
    }
    if (!see_also.empty()) {
      out += ".SH SEE ALSO\n";
      for (std::size_t i = 0; i < see_also.size(); ++i) out += see_also[i] + (i + 1 < see_also.size() ? ",\n" : "\n");
    }

    pages.push_back({name + '.' + std::string(options.section), std::move(out)});
    for (const Command* child : children) {
      path.push_back(child->name());
      write(*child, path, name);
      path.pop_back();
    }
  }
};

}  // namespace

std::vector<ManPage> man_pages(const Command& root, const ManOptions& options) {
  std::vector<ManPage> pages;
  std::vector<std::string_view> path{root.name()};
  PageWriter{options, pages}.write(root, path, "");
  return pages;
}

}  // namespace cmdline::gen
