// Help, usage, version and error text, rendered from the declarations only on demand.
#include <quib/cmdline/render.h>

#include <algorithm>
#include <array>

#include <cctype>
#include <functional>
#include <vector>

#include "cmdline/render.h"

#include "cmdline/display_width.h"
#include "cmdline/doc_model.h"
#include "cmdline/styled_text.h"
#include "cmdline/utf8.h"

namespace quib::cmdline {
namespace detail {
namespace {

// Fewer columns than this for help texts reads badly: they go on their own lines.
constexpr std::size_t min_help_width = 40;
constexpr std::size_t next_line_indent = 10;
// Stands for a space that wrapping must not break at, as inside "[default: 500]"; it is
// written out as a space. Declared texts are printable, so it never occurs in them.
constexpr char unbreakable_space = '\x1f';

/// The columns `text` takes on a terminal: its escape sequences take none, and each
/// unbreakable space the one of the space it is written as.
std::size_t visible_width(std::string_view text) {
  auto width = static_cast<std::size_t>(std::count(text.begin(), text.end(), unbreakable_space));
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t esc = text.find('\x1b', at);
    width += text_width(text.substr(at, esc == std::string_view::npos ? std::string_view::npos : esc - at));
    if (esc == std::string_view::npos) break;
    const std::size_t end = text.find('m', esc);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return width;
}

/// Appends `text` from column `col` on, breaking between words before `width` columns
/// (a longer word stands alone); lines after the first start at column `indent`. Line
/// breaks in the text are kept, each new line indented too.
void append_wrapped(std::string& out, std::string_view text, std::size_t col, std::size_t indent, std::size_t width) {
  std::size_t pos = 0;
  bool first = true;
  while (true) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    if (!first) {
      out += '\n';
      col = 0;
      if (!line.empty()) {
        out.append(indent, ' ');
        col = indent;
      }
    }
    first = false;
    bool line_start = true;
    std::size_t at = 0;
    while (at < line.size()) {
      if (line[at] == ' ') {
        ++at;
        continue;
      }
      const std::size_t end = std::min(line.find(' ', at), line.size());
      const std::string_view word = line.substr(at, end - at);
      at = end;
      const std::size_t w = visible_width(word);
      if (!line_start) {
        if (col + 1 + w > width) {
          out += '\n';
          out.append(indent, ' ');
          col = indent;
        } else {
          out += ' ';
          ++col;
        }
      }
      for (const char c : word) out += c == unbreakable_space ? ' ' : c;
      col += w;
      line_start = false;
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
}

struct Row {
  std::string entry;
  std::string help;
};

/// The rendering width in force: the caller's, never more than the plain text's.
std::size_t width_of(const RenderOptions& options) noexcept { return std::min(options.width, max_render_width); }

/// The widest entry of `rows` that sets the column of their texts. An entry that pushes the
/// column past the middle of the line, far past where the entries narrower than it would
/// put it (by more than a fifth of the line), squeezes every text for its own sake: it and
/// those as wide are left out, and their texts go below them. Every entry counts
/// otherwise; 0 for no entry.
std::size_t column_setter(const std::vector<Row>& rows, std::size_t width) {
  std::vector<std::size_t> widths;
  widths.reserve(rows.size());
  for (const Row& r : rows) widths.push_back(visible_width(r.entry));
  std::sort(widths.begin(), widths.end(), std::greater<>());
  for (std::size_t k = 0; k + 1 < widths.size(); ++k) {
    if (2 * (2 + widths[k] + 2) <= width) break;  // the column is not past the middle
    if (widths[k] - widths[k + 1] > width / 5) return widths[k + 1];
  }
  return widths.empty() ? 0 : widths.front();
}

/// A titled section of rows; `intro`, when given, is running text between the title and
/// the rows (an extra section's text), and a section of no rows shows it alone.
void append_section(std::string& out, std::string_view title, const std::vector<Row>& rows,
                    const RenderOptions& options, std::string_view intro = {}) {
  if (rows.empty() && intro.empty()) return;
  const std::size_t width = width_of(options);
  out += '\n';
  StyledText(out, options).styled(std::string(title) + ':', Style::Heading) << '\n';
  if (!intro.empty()) {
    out += "  ";
    append_wrapped(out, intro, 2, 2, width);
    out += rows.empty() ? "\n" : "\n\n";
  }
  // The texts stand in a column after the widest entry, unless that leaves them too few
  // columns: then each goes below its entry, indented.
  std::size_t widest = 0;
  for (const Row& r : rows) widest = std::max(widest, visible_width(r.entry));
  const std::size_t longest_short = column_setter(rows, width);
  const bool next_line = 2 + widest + 2 + min_help_width > width;
  const std::size_t help_col = 2 + longest_short + 2;
  const auto is_long = [&](const Row& r) { return visible_width(r.entry) > longest_short; };
  bool first = true;
  for (const Row& r : rows) {
    if (next_line && !first) out += '\n';
    first = false;
    out += "  ";
    out += r.entry;
    if (!r.help.empty()) {
      if (next_line) {
        out += '\n';
        out.append(next_line_indent, ' ');
        append_wrapped(out, r.help, next_line_indent, next_line_indent, width);
      } else if (is_long(r)) {
        out += '\n';
        out.append(help_col, ' ');
        append_wrapped(out, r.help, help_col, help_col, width);
      } else {
        out.append(help_col - 2 - visible_width(r.entry), ' ');
        append_wrapped(out, r.help, help_col, help_col, width);
      }
    }
    out += '\n';
  }
}

/// An extra section of the long help: its title, its running text, then a row per entry.
void append_extra_section(std::string& out, const Section& section, const RenderOptions& options) {
  std::vector<Row> rows;
  rows.reserve(section.entries.size());
  for (const SectionEntry& entry : section.entries) {
    std::string term;
    StyledText(term, options).styled(entry.term, Style::Literal);
    rows.push_back({std::move(term), std::string(entry.text)});
  }
  append_section(out, section_title(section, false), rows, options, section.text);
}

/// Appends `text` with its spaces made unbreakable.
void append_unbroken(std::string& out, std::string_view text) {
  for (const char c : text) out += c == ' ' ? unbreakable_space : c;
}

/// The help text of a row, then its default and its allowed values, each kept on one line
/// up to its first value: "[default:" alone at a line's end reads badly.
std::string row_help(const ArgRow& row, bool long_form) {
  std::string out(row.help_text(long_form));
  if (row.shows_default) {
    if (!out.empty()) out += ' ';
    out += "[default:";
    out += unbreakable_space;
    append_unbroken(out, row.default_value);
    out += ']';
  }
  if (!row.allowed_values.empty()) {
    if (!out.empty()) out += ' ';
    append_unbroken(out, "[possible values: ");
    for (std::size_t i = 0; i < row.allowed_values.size(); ++i) {
      if (i != 0) out += ", ";
      append_unbroken(out, row.allowed_values[i]);
    }
    out += ']';
  }
  return out;
}

/// "-s, --long" with whichever of the two names there are, the names styled as literals.
void append_names(StyledText out, char short_name, std::string_view long_name) {
  if (short_name != 0) {
    const std::array<char, 2> flag{'-', short_name};
    out.styled(std::string_view(flag.data(), flag.size()), Style::Literal);
    if (!long_name.empty()) out << ", ";
  } else {
    out << "    ";
  }
  if (!long_name.empty()) out.styled("--" + std::string(long_name), Style::Literal);
}

/// An option's or built-in's entry: its names, then its value's name.
std::string option_entry(const ArgRow& row, const RenderOptions& options) {
  std::string out;
  StyledText text(out, options);
  append_names(text, row.short_name, row.long_name);
  if (row.takes_value) text << " <" << row.value_name << '>';
  return out;
}

}  // namespace

void append_label(StyledText out, const ArgRow& row, char gap) {
  if (row.positional) {
    out << (row.required ? '<' : '[') << row.value_name << (row.required ? '>' : ']');
    if (row.list) out << "...";
    return;
  }
  out.styled(row.long_name.empty() ? std::string{'-', row.short_name} : "--" + std::string(row.long_name),
             Style::Literal);
  if (row.takes_value) out << gap << '<' << row.value_name << '>';
}

void append_usage(std::string& out, const CommandDoc& doc, std::string_view path, const RenderOptions& options) {
  constexpr std::size_t continued_indent = 7;  // the width of "Usage: "
  std::string line;
  const StyledText text(line, options);
  StyledText(text).styled("Usage:", Style::Heading) << ' ';
  StyledText(text).styled(command_path(*doc.command, path), Style::Literal);
  // Options that may be left out stand together as [OPTIONS]; the others, and the
  // positionals, are named, an option kept on one line with its value's name. The members
  // of a required group stand together as one choice, before the positionals.
  const bool optional_options = std::any_of(doc.synopsis.begin(), doc.synopsis.end(), [&doc](std::size_t i) {
    return !doc.args[i].positional && !doc.args[i].required && !in_required_choice(doc, i);
  });
  if (optional_options) line += " [OPTIONS]";
  bool choice_shown = doc.required_choice.empty();
  for (const std::size_t i : doc.synopsis) {
    const ArgRow& row = doc.args[i];
    if (!choice_shown && (row.positional || in_required_choice(doc, i))) {
      choice_shown = true;
      line += " <";
      for (std::size_t k = 0; k < doc.required_choice.size(); ++k) {
        if (k != 0) line += '|';
        ArgRow member = doc.args[doc.required_choice[k]];
        member.required = true;  // one of them is: no brackets of its own
        append_label(text, member, unbreakable_space);
      }
      line += '>';
    }
    if (in_required_choice(doc, i) || (!row.positional && !row.required)) continue;
    line += ' ';
    append_label(text, row, unbreakable_space);
  }
  if (doc.command_slot != CommandSlot::None)
    line += doc.command_slot == CommandSlot::Required ? " <COMMAND>" : " [COMMAND]";
  // The plain text keeps the line whole however long; a narrower terminal breaks it
  // between words, continuing under the first word after "Usage:".
  const std::size_t width = options.width < max_render_width ? options.width : std::string::npos;
  append_wrapped(out, line, 0, continued_indent, width);
}

std::string arg_label(const Arg& arg) {
  std::string out;
  append_label({out, false}, arg_row(arg));
  return out;
}

std::string_view command_path(const Command& command, std::string_view path) noexcept {
  return path.empty() ? command.name() : path;
}

std::string render_error(std::string_view message, const Tip& tip, const Command& command, std::string_view path,
                         const RenderOptions& options) {
  std::string out;
  StyledText text(out, options);
  text.styled("error:", Style::Error) << ' ' << message << "\n\n";
  if (!tip.suggestion.empty()) {
    text << "  ";
    text.styled("tip:", Style::Tip) << ' ' << tip.lead << '\'';
    text.styled(tip.suggestion, Style::Suggestion) << "'\n\n";
  }
  append_usage(out, usage_document(command), path, options);
  text << "\n\nFor more information, try '";
  text.styled("--help", Style::Literal) << "'.\n";
  make_valid_utf8(out);
  return out;
}

}  // namespace detail

std::string render_usage(const Command& command, std::string_view path, const RenderOptions& options) {
  std::string out;
  detail::append_usage(out, detail::usage_document(command), path, options);
  detail::make_valid_utf8(out);
  return out;
}

std::string render_help(const Command& command, std::string_view path, bool long_form, const RenderOptions& options) {
  const detail::CommandDoc doc = detail::document(command);
  std::string out;
  const std::string_view about = doc.about(long_form);
  if (!about.empty()) {
    detail::append_wrapped(out, about, 0, 0, detail::width_of(options));
    out += "\n\n";
  }
  detail::append_usage(out, doc, path, options);
  out += '\n';

  std::vector<detail::Row> rows;
  rows.reserve(std::max(doc.commands.size(), doc.args.size() + doc.builtins.size()));
  for (const detail::CommandRow& c : doc.commands) {
    std::string entry;
    detail::StyledText(entry, options).styled(c.word, Style::Literal);
    rows.push_back({std::move(entry), std::string(c.about)});
  }
  detail::append_section(out, "Commands", rows, options);

  rows.clear();
  for (const detail::ArgRow& row : doc.args) {
    if (!row.positional) continue;
    std::string entry;
    detail::append_label({entry, false}, row);
    rows.push_back({std::move(entry), detail::row_help(row, long_form)});
  }
  detail::append_section(out, "Arguments", rows, options);

  rows.clear();
  for (const detail::ArgRow& row : doc.args) {
    if (!row.positional) rows.push_back({detail::option_entry(row, options), detail::row_help(row, long_form)});
  }
  for (const detail::ArgRow& row : doc.builtins) {
    std::string help(row.help);
    if (row.builtin == detail::Builtin::Help) help += doc.other_form_hint(long_form);
    rows.push_back({detail::option_entry(row, options), std::move(help)});
  }
  detail::append_section(out, "Options", rows, options);
  // The long help shows what the manual page adds after the arguments (exit statuses, the
  // environment read, ...) but its examples: a command line is never broken to fit a
  // terminal, and with what each writes they are the page's.
  if (long_form) {
    for (const Section& section : command.get_sections()) {
      if (section.kind != SectionKind::Examples) detail::append_extra_section(out, section, options);
    }
  }
  detail::make_valid_utf8(out);
  return out;
}

std::string render_version(const Command& command, const RenderOptions& options) {
  std::string out;
  detail::StyledText(out, options).styled(command.name(), Style::Literal) << ' ' << command.get_version() << '\n';
  detail::make_valid_utf8(out);
  return out;
}

}  // namespace quib::cmdline
