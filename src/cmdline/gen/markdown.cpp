#include "markdown.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <vector>

#include "cmdline/detail/format.h"
#include "cmdline/render.h"
#include "markdown_text.h"
#include "tree.h"

namespace cmdline::gen {
namespace md {

/// `text` escaped so that Markdown shows every character as written: the characters
/// that start emphasis, links, code, HTML or entities, and table cell bars. A line
/// break in the text becomes a break inside a table cell when `in_cell`.
std::string escaped(std::string_view text, bool in_cell) {
  constexpr std::string_view special = "\\`*_[]<>|~&";
  std::string out;
  bool line_start = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      out += in_cell ? "<br>" : "\n";
      line_start = true;
      continue;
    }
    if (line_start && !in_cell) {
      // Characters that would open a heading, quote, list or rule at a line's start.
      if (c == ' ' || c == '\t') continue;
      if (c == '#' || c == '>' || c == '-' || c == '+' || c == '=') out += '\\';
      std::size_t digits = 0;
      while (i + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[i + digits])) != 0) ++digits;
      if (digits > 0 && i + digits < text.size() && (text[i + digits] == '.' || text[i + digits] == ')')) {
        out.append(text.substr(i, digits));
        out += '\\';
        i += digits;
        out += text[i];
        line_start = false;
        continue;
      }
    }
    line_start = false;
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

/// The length of the longest run of backquotes in `text`, which a fence must exceed.
std::size_t longest_backquote_run(std::string_view text) noexcept {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

/// `text` as a code span, with a fence longer than any run of backquotes inside it.
std::string code(std::string_view text) {
  const std::string fence(longest_backquote_run(text) + 1, '`');
  const bool pad = !text.empty() && (text.front() == '`' || text.back() == '`');
  std::string out = fence + (pad ? " " : "");
  for (const char c : text) {
    // A bar ends a table cell even inside a code span unless it is escaped.
    if (c == '|') out += '\\';
    out += c;
  }
  return out + (pad ? " " : "") + fence;
}

}  // namespace md

namespace {

using md::code;
using md::escaped;
using md::longest_backquote_run;

/// A fenced code block holding `text`, fenced longer than any backquote run inside it.
std::string code_block(std::string_view text) {
  const std::string fence(std::max<std::size_t>(3, longest_backquote_run(text) + 1), '`');
  return fence + "text\n" + std::string(text) + '\n' + fence + '\n';
}

using detail::is_list;
using detail::value_name;

std::string option_names(char short_name, std::string_view long_name) {
  std::string out;
  if (short_name != 0) out += code(std::string{'-', short_name});
  if (short_name != 0 && !long_name.empty()) out += ", ";
  if (!long_name.empty()) out += code(std::string("--").append(long_name));
  return out;
}

/// `<ID>`, `[MODE]`, `[MESSAGE]...`, or the option's names with `<VALUE>`.
std::string arg_entry(const Arg& arg) {
  if (arg.is_positional()) {
    std::string label = arg.is_required() ? '<' + value_name(arg) + '>' : '[' + value_name(arg) + ']';
    if (is_list(arg)) label += "...";
    return code(label);
  }
  std::string out;
  if (arg.get_short_name() != 0) out += code(std::string{'-', arg.get_short_name()});
  if (arg.get_short_name() != 0 && !arg.get_long_name().empty()) out += ", ";
  if (!arg.get_long_name().empty()) {
    std::string long_form = "--" + std::string(arg.get_long_name());
    if (!arg.is_flag()) long_form += " <" + value_name(arg) + '>';
    out += code(long_form);
  } else if (!arg.is_flag()) {
    out += ' ' + code('<' + value_name(arg) + '>');
  }
  return out;
}

std::string reference_to(const Command& command, std::string_view id) {
  const Arg* arg = command.find_arg(id);
  if (arg == nullptr) return code(id);
  if (arg->is_positional()) return code('<' + value_name(*arg) + '>');
  return option_names(arg->get_short_name(), arg->get_long_name());
}

/// The help text and what a reader needs beyond it, as one table cell.
std::string arg_description(const Command& command, const Arg& arg) {
  std::vector<std::string> parts;
  const std::string_view help = arg.get_long_help().empty() ? arg.get_help() : arg.get_long_help();
  if (!help.empty()) parts.push_back(escaped(help, true));
  for (std::string& note : arg_notes(command, arg, {.value = code, .arg = [&command](std::string_view id) {
                                                      return reference_to(command, id);
                                                    }})) {
    parts.push_back(std::move(note));
  }
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "<br>") + part;
  return out;
}

struct Section {
  const Command* command;
  std::string path;    ///< "quib live start"
  std::string anchor;  ///< "quib-live-start"
  std::size_t depth;   ///< 0 for the root
};

/// The anchor a Markdown renderer such as GitHub's gives a heading: lower case, letters,
/// digits, `-` and `_` kept, spaces turned into hyphens; repeats numbered.
std::string anchor_for(std::string_view heading, std::set<std::string>& used) {
  std::string base;
  for (const char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') {
      base += '-';
    } else if (std::isalnum(u) != 0 || c == '-' || c == '_' || u >= 0x80) {
      base += static_cast<char>(std::tolower(u));
    }
  }
  std::string anchor = base;
  for (int n = 1; used.contains(anchor); ++n) anchor = base + '-' + std::to_string(n);
  used.insert(anchor);
  return anchor;
}

void collect(const Command& command, const std::string& path, std::size_t depth, std::set<std::string>& used,
             std::vector<Section>& out) {
  out.push_back({&command, path, anchor_for(path, used), depth});
  for (const Command* child : visible_subcommands(command)) {
    collect(*child, path + ' ' + std::string(child->name()), depth + 1, used, out);
  }
}

void append_table(std::string& out, std::string_view title, std::string_view head,
                  const std::vector<std::pair<std::string, std::string>>& rows) {
  if (rows.empty()) return;
  out += "**";
  out += title;
  out += "**\n\n| ";
  out += head;
  out += " | Description |\n|---|---|\n";
  for (const auto& [entry, description] : rows) {
    out += "| ";
    out += entry;
    out += " | ";
    out += description;
    out += " |\n";
  }
  out += '\n';
}

void append_section(std::string& out, const Section& section, const std::vector<Section>& all) {
  const Command& command = *section.command;
  out += "## " + escaped(section.path, false) + "\n\n";
  const std::string_view about = command.get_long_about().empty() ? command.get_about() : command.get_long_about();
  if (!about.empty()) out += escaped(about, false) + "\n\n";
  out += code_block(render_usage(command, section.path)) + '\n';
  if (!command.get_version().empty()) out += "Version: " + code(command.get_version()) + "\n\n";

  std::vector<std::pair<std::string, std::string>> rows;
  if (!command.get_subcommands().empty()) {
    for (const Command* child : visible_subcommands(command)) {
      const auto it = std::find_if(all.begin(), all.end(), [&](const Section& s) { return s.command == child; });
      rows.emplace_back('[' + code(child->name()) + "](#" + it->anchor + ')', escaped(child->get_about(), true));
    }
    rows.emplace_back(code("help"), escaped(help_command_about(), true));
  }
  append_table(out, "Commands", "Command", rows);

  rows.clear();
  const std::vector<const Arg*> args = visible_args(command);
  for (const Arg* arg : args) {
    if (arg->is_positional()) rows.emplace_back(arg_entry(*arg), arg_description(command, *arg));
  }
  append_table(out, "Arguments", "Argument", rows);

  rows.clear();
  for (const Arg* arg : args) {
    if (!arg->is_positional()) rows.emplace_back(arg_entry(*arg), arg_description(command, *arg));
  }
  for (const BuiltinOption& option : builtin_options(command)) {
    rows.emplace_back(option_names(option.short_name, option.long_name), escaped(option.help, true));
  }
  append_table(out, "Options", "Option", rows);
}

}  // namespace

std::string markdown_reference(const Command& root) {
  const std::string title = std::string(root.name()) + " command reference";
  std::set<std::string> used;
  anchor_for(title, used);
  anchor_for("Contents", used);
  std::vector<Section> sections;
  collect(root, std::string(root.name()), 0, used, sections);

  std::string out = "# " + escaped(title, false) + "\n\n";
  out += "<!-- Written from the command tree the parser uses; do not edit by hand. -->\n\n";
  out += "## Contents\n\n";
  for (const Section& section : sections) {
    out += std::string(section.depth * 2, ' ') + "- [" + escaped(section.path, false) + "](#" + section.anchor + ")\n";
  }
  out += '\n';
  for (const Section& section : sections) append_section(out, section, sections);
  // One line break at the end, as the file is committed.
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

}  // namespace cmdline::gen
