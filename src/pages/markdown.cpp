#include "pages/markdown.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/doc_model.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "markdown/text.h"

namespace quib::pages {

namespace {

using markdown::code;
using markdown::escaped;
using markdown::longest_backquote_run;

/// A fenced code block holding `text`, fenced longer than any backquote run inside it.
std::string code_block(std::string_view text) {
  const std::string fence(std::max<std::size_t>(3, longest_backquote_run(text) + 1), '`');
  return fence + "text\n" + std::string(text) + '\n' + fence + '\n';
}

using cmdline::detail::ArgRow;
using cmdline::detail::CommandDoc;

std::string option_names(char short_name, std::string_view long_name) {
  std::string out;
  if (short_name != 0) out += code(std::string{'-', short_name});
  if (short_name != 0 && !long_name.empty()) out += ", ";
  if (!long_name.empty()) out += code(std::string("--").append(long_name));
  return out;
}

/// `<ID>`, `[MODE]`, `[MESSAGE]...`, or the option's names with `<VALUE>`.
std::string arg_entry(const ArgRow& row) {
  std::string label;
  if (row.positional) {
    cmdline::detail::append_label({label, false}, row);
    return code(label);
  }
  std::string out;
  if (row.short_name != 0) out += code(std::string{'-', row.short_name});
  if (row.short_name != 0 && !row.long_name.empty()) out += ", ";
  if (!row.long_name.empty()) {
    cmdline::detail::append_label({label, false}, row);  // `--name <VALUE>`
    out += code(label);
  } else if (row.takes_value) {
    out += ' ' + code('<' + row.value_name + '>');
  }
  return out;
}

/// Notes in Markdown: values and arguments as code.
class MarkdownNotes final : public cmdline::detail::NoteMarkup {
 public:
  [[nodiscard]] std::string value(std::string_view text) const override { return code(text); }
  [[nodiscard]] std::string arg(const ArgRow& row) const override {
    return row.positional ? code('<' + row.value_name + '>') : option_names(row.short_name, row.long_name);
  }
};

/// The help text and what a reader needs beyond it, as one table cell.
std::string arg_description(const CommandDoc& doc, const ArgRow& row) {
  std::string out;
  const std::string_view help = row.help_text(true);
  if (!help.empty()) out += escaped(help, true);
  for (const cmdline::detail::Note& note : row.notes) {
    if (!out.empty()) out += "<br>";
    out += cmdline::detail::note_text(doc, note, MarkdownNotes{});
  }
  return out;
}

struct Section {
  CommandDoc doc;
  std::string path;    ///< "quib live start"
  std::string words;   ///< "live start"; empty for the root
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

void collect(const cmdline::Command& command, const std::string& path, const std::string& words, std::size_t depth,
             std::set<std::string>& used, std::vector<Section>& out) {
  out.push_back({cmdline::detail::document(command), path, words, anchor_for(path, used), depth});
  // The rows are copied: `out` grows while they are read.
  const std::vector<cmdline::detail::CommandRow> rows = out.back().doc.commands;
  for (const cmdline::detail::CommandRow& row : rows) {
    if (row.command == nullptr) continue;
    const std::string word(row.word);
    std::string sub_path = path;
    (sub_path += ' ') += word;
    std::string sub_words = words;
    if (!sub_words.empty()) sub_words += ' ';
    sub_words += word;
    collect(*row.command, sub_path, sub_words, depth + 1, used, out);
  }
}

/// A table's rows: the entry, the record's member when the command has a record, the
/// description.
using Row = std::vector<std::string>;

void append_table(std::string& out, std::string_view title, std::string_view head, bool with_field,
                  const std::vector<Row>& rows) {
  if (rows.empty()) return;
  out += "**";
  out += title;
  out += "**\n\n| ";
  out += head;
  out += with_field ? " | Field | Description |\n|---|---|---|\n" : " | Description |\n|---|---|\n";
  for (const Row& row : rows) {
    for (const std::string& cell : row) out += "| " + cell + ' ';
    out += "|\n";
  }
  out += '\n';
}

/// `std::optional<std::uint64_t> period`, as the member is declared.
std::string declaration(const RecordField& field) { return code(field.type + ' ' + field.member); }

/// The cell of the member that holds the argument `row` shows; empty for a built-in
/// option or an argument the record does not name.
std::string field_cell(const CommandRecord& record, const ArgRow& row) {
  if (row.arg == nullptr) return {};
  const auto it = std::find_if(record.fields.begin(), record.fields.end(),
                               [&](const RecordField& field) { return field.id == row.arg->id(); });
  return it == record.fields.end() ? std::string() : declaration(*it);
}

/// The record's line: its type, and the members that hold no argument of the command.
std::string record_line(const CommandRecord& record, const cmdline::Command& command) {
  std::string out = "Record: " + code(record.type);
  std::vector<std::string> others;
  for (const RecordField& field : record.fields) {
    const auto args = command.get_args();
    const bool holds_arg =
        std::any_of(args.begin(), args.end(), [&](const cmdline::Arg& arg) { return arg.id() == field.id; });
    if (!holds_arg) others.push_back(declaration(field));
  }
  for (std::size_t i = 0; i < others.size(); ++i) out += (i == 0 ? ", holding " : ", ") + others[i];
  return out + "\n\n";
}

/// A section the command declares beyond its arguments: its title, its running text,
/// then each example as its description and a block of the command line and its output,
/// or each other entry as a list item.
void append_extra_section(std::string& out, const cmdline::Section& section) {
  out += "**" + escaped(cmdline::detail::section_title(section, false), false) + "**\n\n";
  if (!section.text.empty()) out += escaped(section.text, false) + "\n\n";
  if (section.kind == cmdline::SectionKind::Examples) {
    for (const cmdline::SectionEntry& entry : section.entries) {
      if (!entry.text.empty()) out += escaped(entry.text, false) + "\n\n";
      std::string block = "$ " + std::string(entry.term);
      if (!entry.output.empty()) block += '\n' + std::string(entry.output);
      while (!block.empty() && block.back() == '\n') block.pop_back();
      out += code_block(block) + '\n';
    }
    return;
  }
  for (const cmdline::SectionEntry& entry : section.entries) {
    out += "- " + code(entry.term);
    if (!entry.text.empty()) out += ": " + escaped(entry.text, true);
    out += '\n';
  }
  out += '\n';
}

void append_section(std::string& out, const Section& section, const std::vector<Section>& all,
                    std::span<const CommandRecord> records) {
  const CommandDoc& doc = section.doc;
  const cmdline::Command& command = *doc.command;
  out += "## " + escaped(section.path, false) + "\n\n";
  const std::string_view about = doc.about(true);
  if (!about.empty()) out += escaped(about, false) + "\n\n";
  std::string usage;
  cmdline::detail::append_usage(usage, doc, section.path, {});
  out += code_block(usage) + '\n';
  if (command.reads_input()) out += "Reads standard input.\n\n";
  if (!command.get_version().empty()) out += "Version: " + code(command.get_version()) + "\n\n";
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const CommandRecord& record) { return record.words == section.words; });
  const CommandRecord* record = found == records.end() ? nullptr : &*found;
  if (record != nullptr) out += record_line(*record, command);

  std::vector<Row> rows;
  for (const cmdline::detail::CommandRow& row : doc.commands) {
    if (row.command == nullptr) {
      rows.push_back({code(row.word), escaped(row.about, true)});
      continue;
    }
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Section& s) { return s.doc.command == row.command; });
    rows.push_back({'[' + code(row.word) + "](#" + it->anchor + ')', escaped(row.about, true)});
  }
  append_table(out, "Commands", "Command", false, rows);

  const auto arg_row = [&](const ArgRow& row) {
    if (record == nullptr) return Row{arg_entry(row), arg_description(doc, row)};
    return Row{arg_entry(row), field_cell(*record, row), arg_description(doc, row)};
  };
  rows.clear();
  for (const ArgRow& row : doc.args) {
    if (row.positional) rows.push_back(arg_row(row));
  }
  append_table(out, "Arguments", "Argument", record != nullptr, rows);

  rows.clear();
  for (const ArgRow& row : doc.args) {
    if (!row.positional) rows.push_back(arg_row(row));
  }
  for (const ArgRow& row : doc.builtins) rows.push_back(arg_row(row));
  append_table(out, "Options", "Option", record != nullptr, rows);
  for (const cmdline::Section& extra : command.get_sections()) append_extra_section(out, extra);
}

}  // namespace

std::string markdown_reference(const cmdline::Command& root, std::span<const CommandRecord> records) {
  const std::string title = std::string(root.name()) + " command reference";
  std::set<std::string> used;
  anchor_for(title, used);
  anchor_for("Contents", used);
  std::vector<Section> sections;
  collect(root, std::string(root.name()), "", 0, used, sections);

  std::string out = "# " + escaped(title, false) + "\n\n";
  out += "<!-- Written from the command tree the parser uses; do not edit by hand. -->\n\n";
  if (!records.empty()) {
    out +=
        "Each command names the record it parses into; the Field column gives the member of that record "
        "which holds the argument, declared as in the program's code.\n\n";
  }
  out += "## Contents\n\n";
  for (const Section& section : sections) {
    out += std::string(section.depth * 2, ' ') + "- [" + escaped(section.path, false) + "](#" + section.anchor + ")\n";
  }
  out += '\n';
  for (const Section& section : sections) append_section(out, section, sections, records);
  // One line break at the end, as the file is committed.
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  cmdline::detail::make_valid_utf8(out);
  return out;
}

}  // namespace quib::pages
