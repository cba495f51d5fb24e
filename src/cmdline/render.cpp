// Help, usage, version and error text, rendered from the declarations only on demand.
#include "cmdline/render.h"

#include <algorithm>

#include <cctype>
#include <vector>

#include "cmdline/detail/format.h"
#include "cmdline/detail/utf8.h"

namespace cmdline {
namespace detail {
namespace {

constexpr std::size_t line_width = 100;
// Fewer columns than this for help texts reads badly: they go on their own lines.
constexpr std::size_t min_help_width = 40;
constexpr std::size_t next_line_indent = 10;
// Stands for a space that wrapping must not break at, as inside "[default: 500]"; it is
// written out as a space. Declared texts are printable, so it never occurs in them.
constexpr char unbreakable_space = '\x1f';

void append_value_name(std::string& out, const Arg& arg) { out += detail::value_name(arg); }

/// Appends `text` from column `col` on, breaking between words before line_width (a
/// longer word stands alone); lines after the first start at column `indent`. Line
/// breaks in the text are kept, each new line indented too.
void append_wrapped(std::string& out, std::string_view text, std::size_t col, std::size_t indent) {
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
      const std::size_t w = text_width(word);
      if (!line_start) {
        if (col + 1 + w > line_width) {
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

void append_section(std::string& out, std::string_view title, const std::vector<Row>& rows) {
  if (rows.empty()) return;
  out += '\n';
  out += title;
  out += ":\n";
  std::size_t widest = 0;
  for (const Row& r : rows) widest = std::max(widest, text_width(r.entry));
  const std::size_t help_col = 2 + widest + 2;
  const bool next_line = help_col + min_help_width > line_width;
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
        append_wrapped(out, r.help, next_line_indent, next_line_indent);
      } else {
        out.append(help_col - 2 - text_width(r.entry), ' ');
        append_wrapped(out, r.help, help_col, help_col);
      }
    }
    out += '\n';
  }
}

bool has_long_texts(const Command& command) noexcept {
  if (!command.get_long_about().empty()) return true;
  const auto args = command.get_args();
  return std::any_of(args.begin(), args.end(), [](const Arg& a) { return !a.get_long_help().empty(); });
}

std::string arg_help(const Arg& arg, bool long_form) {
  std::string out(long_form && !arg.get_long_help().empty() ? arg.get_long_help() : arg.get_help());
  if (arg.has_default() && !arg.is_flag()) {
    if (!out.empty()) out += ' ';
    // The annotation is kept on one line: "[default:" alone at a line's end reads badly.
    out += "[default:";
    out += unbreakable_space;
    for (const char c : arg.get_default()) out += c == ' ' ? unbreakable_space : c;
    out += ']';
  }
  return out;
}

std::string option_entry(const Arg& arg) {
  std::string out;
  if (arg.get_short_name() != 0) {
    out += '-';
    out += arg.get_short_name();
    if (!arg.get_long_name().empty()) out += ", ";
  } else {
    out += "    ";
  }
  if (!arg.get_long_name().empty()) {
    out += "--";
    out += arg.get_long_name();
  }
  if (!arg.is_flag()) {
    out += " <";
    append_value_name(out, arg);
    out += '>';
  }
  return out;
}

/// "-h, --help" with whichever of the two names the command keeps.
std::string builtin_entry(bool has_short, char short_name, bool has_long, std::string_view long_name) {
  std::string out;
  if (has_short) {
    out += '-';
    out += short_name;
    if (has_long) out += ", ";
  } else {
    out += "    ";
  }
  if (has_long) {
    out += "--";
    out += long_name;
  }
  return out;
}

}  // namespace

std::string value_name(const Arg& arg) {
  if (!arg.get_value_name().empty()) return std::string(arg.get_value_name());
  std::string out;
  for (const char c : arg.id()) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string arg_label(const Arg& arg) {
  std::string out;
  if (arg.is_positional()) {
    out += arg.is_required() ? '<' : '[';
    append_value_name(out, arg);
    out += arg.is_required() ? '>' : ']';
    if (is_list(arg)) out += "...";
    return out;
  }
  if (!arg.get_long_name().empty()) {
    out += "--";
    out += arg.get_long_name();
  } else {
    out += '-';
    out += arg.get_short_name();
  }
  if (!arg.is_flag()) {
    out += " <";
    append_value_name(out, arg);
    out += '>';
  }
  return out;
}

std::string_view command_path(const Command& command, std::string_view path) noexcept {
  return path.empty() ? command.name() : path;
}

std::string render_error(std::string_view message, std::string_view tip, const Command& command,
                         std::string_view path) {
  std::string out = "error: ";
  out += message;
  out += "\n\n";
  if (!tip.empty()) {
    out += "  tip: ";
    out += tip;
    out += "\n\n";
  }
  out += render_usage(command, path);
  out += "\n\nFor more information, try '--help'.\n";
  return out;
}

void append_quoted(std::string& out, std::string_view word) {
  out += '\'';
  append_lossy(out, word);
  out += '\'';
}

Command help_command_declaration() {
  Command help("help");
  help.about(help_command_about);
  help.arg(Arg("command")
               .value_name("COMMAND")
               .multiple_values()
               .action(Action::Append)
               .help("Print help for the subcommand(s)"));
  return help;
}

BuiltinNames builtin_names(const Command& command) noexcept {
  BuiltinNames names{true, true, !command.get_version().empty(), !command.get_version().empty()};
  for (const Arg& a : command.get_args()) {
    if (a.get_long_name() == "help") names.help_long = false;
    if (a.get_short_name() == 'h') names.help_short = false;
    if (a.get_long_name() == "version") names.version_long = false;
    if (a.get_short_name() == 'V') names.version_short = false;
  }
  return names;
}

}  // namespace detail

std::string render_usage(const Command& command, std::string_view path) {
  std::string out = "Usage: ";
  out += detail::command_path(command, path);
  const auto args = command.get_args();
  const bool optional_options = std::any_of(
      args.begin(), args.end(), [](const Arg& a) { return !a.is_positional() && !a.is_hidden() && !a.is_required(); });
  if (optional_options) out += " [OPTIONS]";
  for (const Arg& a : args) {
    if (a.is_positional() || a.is_hidden() || !a.is_required()) continue;
    out += ' ';
    out += detail::arg_label(a);
  }
  for (const Arg& a : args) {
    if (!a.is_positional() || a.is_hidden()) continue;
    out += ' ';
    out += detail::arg_label(a);
  }
  if (!command.get_subcommands().empty()) out += command.is_subcommand_required() ? " <COMMAND>" : " [COMMAND]";
  return out;
}

std::string render_help(const Command& command, std::string_view path, bool long_form) {
  std::string out;
  const std::string_view about =
      long_form && !command.get_long_about().empty() ? command.get_long_about() : command.get_about();
  if (!about.empty()) {
    detail::append_wrapped(out, about, 0, 0);
    out += "\n\n";
  }
  out += render_usage(command, path);
  out += '\n';

  std::vector<detail::Row> rows;
  const auto subcommands = command.get_subcommands();
  if (!subcommands.empty()) {
    rows.reserve(subcommands.size() + 1);
    for (const Command& c : subcommands) {
      if (!c.is_hidden()) rows.push_back({std::string(c.name()), std::string(c.get_about())});
    }
    rows.push_back({"help", std::string(detail::help_command_about)});
    detail::append_section(out, "Commands", rows);
  }

  rows.clear();
  for (const Arg& a : command.get_args()) {
    if (a.is_positional() && !a.is_hidden()) rows.push_back({detail::arg_label(a), detail::arg_help(a, long_form)});
  }
  detail::append_section(out, "Arguments", rows);

  rows.clear();
  for (const Arg& a : command.get_args()) {
    if (!a.is_positional() && !a.is_hidden()) rows.push_back({detail::option_entry(a), detail::arg_help(a, long_form)});
  }
  const detail::BuiltinNames names = detail::builtin_names(command);
  if (names.help_long || names.help_short) {
    std::string help = "Print help";
    if (detail::has_long_texts(command)) help += long_form ? " (see a summary with '-h')" : " (see more with '--help')";
    rows.push_back({detail::builtin_entry(names.help_short, 'h', names.help_long, "help"), std::move(help)});
  }
  if (names.version_long || names.version_short) {
    rows.push_back({detail::builtin_entry(names.version_short, 'V', names.version_long, "version"), "Print version"});
  }
  detail::append_section(out, "Options", rows);
  return out;
}

std::string render_version(const Command& command) {
  std::string out(command.name());
  out += ' ';
  out += command.get_version();
  out += '\n';
  return out;
}

}  // namespace cmdline
