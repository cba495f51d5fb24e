/*
 * Turns a command tree into a flat list of levels and renders parts of it as shell text.
 * completion_levels walks the tree depth first: add_level appends a level, lets add_options fill
 * in its options and positionals, then ties each command word to the index its own level will get.
 * Links between options are indexes too, so the order of level.options must not change once
 * excludes are recorded. level_columns and child_cases write the levels out, and the other
 * functions quote, clean or insert text.
 */
#include "completion_model.h"

#include <algorithm>

#include "cmdline/detail/format.h"
#include "cmdline/internal/menu_text.h"
#include "tree.h"

namespace cmdline::gen {
namespace {

ValueCompletion value_completion(ValueType type) noexcept {
  return type == ValueType::Path ? ValueCompletion::Files : ValueCompletion::Nothing;
}

PositionalSpan positional_span(const Arg& arg) noexcept {
  if (arg.is_trailing()) return PositionalSpan::Trailing;
  return arg.takes_multiple_values() ? PositionalSpan::Many : PositionalSpan::One;
}

/// Index of the option declared with this id, or options.size().
std::size_t option_index(const std::vector<std::string_view>& ids, std::string_view id) {
  return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

void exclude_both_ways(std::vector<CompletionOption>& options, std::size_t a, std::size_t b) {
  // An id that is not an option, such as a positional's, comes in as ids.size(), and the pair is
  // dropped. This works only while ids and options have the same length, so these calls must come
  // before the built-in flags are appended; after that, the same index would name the first of
  // them.
  if (a >= options.size() || b >= options.size()) return;
  options[a].excludes.push_back(b);
  options[b].excludes.push_back(a);
}

void add_options(const Command& command, CompletionLevel& level) {
  std::vector<std::string_view> ids;
  for (const Arg& arg : command.get_args()) {
    if (arg.is_positional()) {
      level.positionals.push_back({value_completion(arg.get_value_type()), positional_span(arg)});
      continue;
    }
    CompletionOption option;
    if (!arg.get_long_name().empty()) option.long_name = "--" + std::string(arg.get_long_name());
    if (arg.get_short_name() != 0) option.short_name = std::string{'-', arg.get_short_name()};
    option.takes_value = !arg.is_flag();
    option.value = option.takes_value ? value_completion(arg.get_value_type()) : ValueCompletion::Nothing;
    option.offered = !arg.is_hidden();
    option.description = menu_description(arg.get_help());
    ids.push_back(arg.id());
    level.options.push_back(std::move(option));
  }

  // A conflict is refused whichever of the two is given first, so each side hides the other.
  for (const Arg& arg : command.get_args()) {
    if (arg.is_positional()) continue;
    const std::size_t self = option_index(ids, arg.id());
    for (const std::string_view other : arg.get_conflicts())
      exclude_both_ways(level.options, self, option_index(ids, other));
  }
  // A group that admits one member hides the rest pair by pair: three members give the pairs 0-1,
  // 0-2 and 1-2.
  if (const ArgGroup* group = command.get_group(); group != nullptr && !group->is_multiple()) {
    const auto members = group->get_members();
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        exclude_both_ways(level.options, option_index(ids, members[i]), option_index(ids, members[j]));
      }
    }
  }
  // index counts options only, to match level.options: with a positional, --a and --b declared in
  // that order, --b has index 1. An Append option does not exclude itself, so it can be offered
  // again.
  const auto args = command.get_args();
  std::size_t index = 0;
  for (const Arg& arg : args) {
    if (arg.is_positional()) continue;
    if (arg.get_action() != Action::Append) level.options[index].excludes.push_back(index);
    ++index;
  }

  // The built-in flags stop the parse, so they are never worth offering twice either.
  for (const BuiltinOption& builtin : builtin_options(command)) {
    CompletionOption option;
    if (!builtin.long_name.empty()) option.long_name = "--" + std::string(builtin.long_name);
    if (builtin.short_name != 0) option.short_name = std::string{'-', builtin.short_name};
    option.description = builtin.help;
    option.excludes.push_back(level.options.size());
    level.options.push_back(std::move(option));
  }

  // Two options that each declare the conflict record it twice: option 0 may hold 1, 1, 0, which
  // ends as 0, 1. Sorting comes first because std::unique drops only equal neighbours.
  for (CompletionOption& option : level.options) {
    std::sort(option.excludes.begin(), option.excludes.end());
    option.excludes.erase(std::unique(option.excludes.begin(), option.excludes.end()), option.excludes.end());
  }
}

void add_level(const Command& command, const std::string& path, std::vector<CompletionLevel>& levels) {
  // The level is reached by index, not through a kept reference: the recursive calls append to
  // levels, and a reallocation would leave such a reference dangling.
  const std::size_t self = levels.size();
  levels.emplace_back();
  levels[self].path = path;
  levels[self].has_commands = !command.get_subcommands().empty();
  // A command declared with the word "help" takes the place of the built-in one.
  levels[self].help_command = detail::has_builtin_help_command(command);
  add_options(command, levels[self]);
  for (const Command& sub : command.get_subcommands()) {
    // The recursive call below takes the next free index, so it is read before that call. For a
    // root with commands a and b, where a has a command x, the levels are root 0, a 1, x 2, b 3.
    const std::size_t child = levels.size();
    const std::string description = menu_description(sub.get_about());
    levels[self].words.push_back({std::string(sub.name()), child, !sub.is_hidden(), description});
    for (const std::string_view alias : sub.get_aliases()) {
      levels[self].words.push_back({std::string(alias), child, false, description});
    }
    add_level(sub, path + ' ' + std::string(sub.name()), levels);
  }
}

}  // namespace

std::vector<CompletionLevel> completion_levels(const Command& root) {
  std::vector<CompletionLevel> levels;
  add_level(root, std::string(root.name()), levels);
  return levels;
}

std::string flag_text(bool value) { return value ? "1" : "0"; }

LevelColumns level_columns(const CompletionLevel& level, std::size_t first_index) {
  LevelColumns c;
  for (const CompletionOption& o : level.options) {
    c.long_names.push_back(o.long_name);
    c.short_names.push_back(o.short_name);
    c.takes.push_back(flag_text(o.takes_value));
    c.files.push_back(flag_text(o.value == ValueCompletion::Files));
    c.offered.push_back(flag_text(o.offered));
    std::string list;
    // Excludes 0 and 2 with first_index 1 become "1 3". An option that excludes nothing still adds
    // an empty item, which keeps the columns the same length.
    for (const std::size_t e : o.excludes) {
      if (!list.empty()) list += ' ';
      list += std::to_string(e + first_index);
    }
    c.excludes.push_back(std::move(list));
  }
  for (const CompletionPositional& p : level.positionals) {
    c.pfiles.push_back(flag_text(p.value == ValueCompletion::Files));
    // The number is the enumerator's value, so reordering PositionalSpan would change what the
    // scripts read.
    c.pspan.push_back(std::to_string(static_cast<int>(p.span)));
  }
  return c;
}

std::string child_cases(const std::vector<CompletionLevel>& levels, std::string_view indent) {
  const std::string one(indent);
  const std::string two = one + one;
  const std::string three = two + one;
  std::string out;
  for (std::size_t n = 0; n < levels.size(); ++n) {
    // A level without words gets no arm, so q_child keeps what the caller had put there.
    if (levels[n].words.empty()) continue;
    out.append(one).append("(").append(std::to_string(n)).append(")\n");
    out.append(two).append("case $2 in\n");
    for (const CompletionWord& w : levels[n].words) {
      out.append(three).append("(").append(single_quoted(w.word)).append(") q_child=");
      out.append(std::to_string(w.level)).append(" ;;\n");
    }
    out.append(two).append("esac\n").append(two).append(";;\n");
  }
  return out;
}

std::string menu_description(std::string_view text, std::size_t width) { return detail::menu_description(text, width); }

std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    // A quote cannot stand inside single quotes: close, write it escaped, reopen.
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string fill_template(std::string_view script, std::initializer_list<TemplateField> fields) {
  std::string out;
  out.reserve(script.size());
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t open = script.find('@', at);
    if (open == std::string_view::npos) break;
    out.append(script.substr(at, open - at));
    const std::size_t close = script.find('@', open + 1);
    const TemplateField* field = nullptr;
    if (close != std::string_view::npos) {
      const std::string_view name = script.substr(open + 1, close - open - 1);
      for (const TemplateField& f : fields) {
        if (f.name == name) field = &f;
      }
    }
    // With no closing @ or an unknown name, only the opening @ is copied and the search resumes
    // right behind it, so the second @ may still open a placeholder: in a@b@F@ the name b fails,
    // then F is found.
    if (field == nullptr) {
      out += '@';
      at = open + 1;
      continue;
    }
    out.append(field->text);
    at = close + 1;
  }
  out.append(script.substr(std::min(at, script.size())));
  return out;
}

std::string comment_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast keeps UTF-8 text intact: where char is signed, bytes from 0x80 up are negative and
    // would pass the < 0x20 test. A newline must go, since the text after it would fall outside
    // the comment.
    if (static_cast<unsigned char>(c) < 0x20U || c == 0x7F) c = '?';
  }
  return out;
}

std::string function_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += alnum ? c : '_';
  }
  return out;
}

}  // namespace cmdline::gen
