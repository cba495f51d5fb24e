// The tools of a command tree and their input schemas.
#include "cmdline/agents/tools.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include "cmdline/agents/json_text.h"
#include "cmdline/doc_model.h"
#include "cmdline/kept_apart.h"
#include "cmdline/render.h"
#include "cmdline/suggest.h"
#include "cmdline/utf8.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {

std::string tool_name(std::span<const std::string_view> words) {
  std::string name;
  for (const std::string_view word : words) {
    if (!name.empty()) name += '_';
    name += word;
  }
  return name;
}

namespace detail {

namespace {

/// Walks the commands of the tree below `command` as tools_of lists its tools:
/// `enter(c)` before the commands below a command that has some, `leave(c)` after them,
/// `tool(c)` for each command that has none; `words` holds the command words to each.
/// Hidden commands and what is below them are no tools.
template <class Enter, class Leave, class OnTool>
void walk_tools(const Command& command, std::vector<std::string_view>& words, const Enter& enter, const Leave& leave,
                const OnTool& tool) {
  if (command.get_subcommands().empty()) {
    tool(command);
    return;
  }
  enter(command);
  for (const Command& sub : command.get_subcommands()) {
    if (sub.is_hidden()) continue;
    words.push_back(sub.name());
    walk_tools(sub, words, enter, leave, tool);
    words.pop_back();
  }
  leave(command);
}

/// Whether `arg` of a command a tool reaches is one of its properties: a positional of a
/// command above would stand before the next command word, which a call cannot place;
/// only options and flags reach down. `own`: the command is the tool's own.
bool reaches_tool(const Arg& arg, bool own) noexcept { return is_property(arg) && (own || !arg.is_positional()); }

std::string path_of(const Command& root, std::span<const std::string_view> words) {
  std::string path(root.name());
  for (const std::string_view word : words) {
    path += ' ';
    path += word;
  }
  return path;
}

char lower(char c) noexcept { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::vector<Tool> tools_of(const Command& root) {
  std::vector<Tool> out;
  std::vector<const Command*> levels;
  std::vector<std::string_view> words;
  walk_tools(
      root, words, [&](const Command& c) { levels.push_back(&c); }, [&](const Command& /*c*/) { levels.pop_back(); },
      [&](const Command& c) {
        levels.push_back(&c);
        out.push_back({levels, words, tool_name(words)});
        levels.pop_back();
      });
  if (root.get_subcommands().empty()) out.front().name = root.name();
  return out;
}

std::vector<Property> properties_of(const Tool& tool) {
  std::vector<Property> out;
  for (std::size_t level = 0; level < tool.levels.size(); ++level) {
    const bool own = level + 1 == tool.levels.size();
    for (const Arg& arg : tool.levels[level]->get_args()) {
      if (reaches_tool(arg, own)) out.push_back({&arg, level});
    }
  }
  return out;
}

std::string tool_path(const Command& root, const Tool& tool) { return path_of(root, tool.words); }

bool is_allowed_tool_name(std::string_view name) noexcept {
  constexpr std::size_t longest = 128;
  return !name.empty() && name.size() <= longest && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

void append_tool_name_faults(const Command& root, std::vector<DeclarationFault>& faults) {
  std::map<std::string, std::string, std::less<>> first;  // a tool name, and the command that has it
  // Properties are named by their ids alone, so one reached from a command above must
  // not share its id with one of the tool's own: each property is said once for every
  // property before it of its id at another level, which is to say at a level above it.
  // Those are counted on the way down, once per command, not once for each tool below.
  std::map<std::string_view, std::size_t> above;  // the ids reached from the commands above, counted
  std::vector<std::string_view> said;             // an id for each fault of the levels above, in order
  std::vector<std::size_t> said_before;           // said's size as each level above was entered
  const auto each_fault = [&](const Command& c, bool own, const auto& each) {
    for (const Arg& arg : c.get_args()) {
      if (!reaches_tool(arg, own)) continue;
      const auto it = above.find(arg.id());
      for (std::size_t k = it == above.end() ? 0 : it->second; k > 0; --k) each(arg.id());
    }
  };
  const auto enter = [&](const Command& c) {
    said_before.push_back(said.size());
    each_fault(c, false, [&](std::string_view id) { said.push_back(id); });
    for (const Arg& arg : c.get_args()) {
      if (reaches_tool(arg, false)) ++above[arg.id()];
    }
  };
  const auto leave = [&](const Command& c) {
    for (const Arg& arg : c.get_args()) {
      if (!reaches_tool(arg, false)) continue;
      if (const auto it = above.find(arg.id()); --it->second == 0) above.erase(it);
    }
    said.resize(said_before.back());
    said_before.pop_back();
  };
  std::vector<std::string_view> words;
  const auto tool = [&](const Command& c) {
    const std::string path = path_of(root, words);
    const std::string name = words.empty() ? std::string(root.name()) : tool_name(words);
    if (!is_allowed_tool_name(name)) {
      std::string what = "the tool name '";
      append_lossy(what, name);
      what += "' is not one the protocol allows (1 to 128 of A-Z, a-z, 0-9, '_', '-', '.')";
      faults.push_back({path, std::move(what)});
      return;
    }
    const auto [at, added] = first.emplace(name, path);
    if (!added) faults.push_back({path, "the tool name '" + name + "' is that of '" + at->second + "' too"});
    const auto say = [&](std::string_view id) {
      faults.push_back({path, "the tool property '" + std::string(id) + "' is declared by a command above it too"});
    };
    for (const std::string_view id : said) say(id);
    each_fault(c, true, say);
  };
  walk_tools(root, words, enter, leave, tool);
}

std::string folded_name(std::string_view name) {
  while (name.starts_with('-')) name.remove_prefix(1);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '-' || c == ' ' || c == '.' || c == '/') {
      out += '_';
    } else if (c >= 'A' && c <= 'Z') {
      // An inner capital after a lower-case letter or digit begins a word: replyTo.
      if (i > 0 && ((name[i - 1] >= 'a' && name[i - 1] <= 'z') || (name[i - 1] >= '0' && name[i - 1] <= '9'))) {
        out += '_';
      }
      out += lower(c);
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> nearest_names(std::string_view wrong, const std::vector<std::string_view>& candidates) {
  const std::string folded = folded_name(wrong);
  std::vector<std::string> out;
  for (const std::string_view c : candidates) {
    if (folded_name(c) == folded) out.emplace_back(c);
  }
  if (!out.empty() || folded.empty()) return out;
  // Close enough as the parser's own tips judge it, the names folded alike.
  std::vector<std::pair<std::size_t, std::string_view>> scored;
  for (const std::string_view c : candidates) {
    if (const std::size_t score = closeness(folded, folded_name(c)); score != no_suggestion)
      scored.emplace_back(score, c);
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  constexpr std::size_t most = 3;
  for (std::size_t i = 0; i < scored.size() && i < most; ++i) out.emplace_back(scored[i].second);
  return out;
}

}  // namespace detail

namespace {

using detail::write_json_key;
using detail::write_json_string;

/// `, "a" and "b"` of the ids, as the descriptions name them.
std::string id_list(const std::vector<std::string_view>& ids, std::string_view last_join) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += i + 1 == ids.size() ? last_join : std::string_view(", ");
    out += '\'';
    out += ids[i];
    out += '\'';
  }
  return out;
}

/// The JSON type of one value of an argument.
void write_value_schema(std::string& out, const Arg& arg) {
  switch (arg.get_value_type()) {
    case ValueType::Flag:
      out += R"("type":"boolean")";
      break;
    case ValueType::U64:
    case ValueType::U32:
      out += R"("type":"integer","minimum":0,"maximum":)";
      detail::write_json_number(out, detail::largest_value(arg.get_value_type()));
      break;
    case ValueType::Path:
      out += R"("type":"string","minLength":1)";
      break;
    case ValueType::Text:
      out += R"("type":"string")";
      break;
  }
  if (const auto allowed = arg.get_allowed_values(); !allowed.empty()) {
    write_json_key(out, "enum");
    detail::write_json_strings(out, allowed);
  }
}

/// A default as the JSON value its type reads it as.
void write_default(std::string& out, const Arg& arg) {
  write_json_key(out, "default");
  if (arg.get_value_type() == ValueType::U64 || arg.get_value_type() == ValueType::U32) {
    out += arg.get_default();  // digits, which the declaration checks hold to the type
  } else {
    write_json_string(out, arg.get_default());
  }
}

/// When a property counts as given for a conflict: a flag when true, an argument with a
/// default when it differs from it (the canonical line leaves an equal value out), any
/// other when present.
void write_given_condition(std::string& out, const Arg& arg) {
  if (arg.is_flag()) {
    out += R"({"const":true})";
  } else if (arg.has_default()) {
    out += R"({"not":{"const":)";
    std::string value;
    write_default(value, arg);
    out += value.substr(std::string_view(R"(,"default":)").size());
    out += "}}";
  } else {
    out += "{}";
  }
}

/// What the schema says beyond each property alone, for the properties of one tool.
struct Rules {
  std::vector<std::pair<const Arg*, const Arg*>> apart;               // pairs that may not stand together
  std::vector<std::pair<const Arg*, std::vector<const Arg*>>> wants;  // given, one of these must be given too
  std::vector<std::vector<const Arg*>> one_of;                        // sets of which one must be given
  std::vector<std::pair<const Arg*, const Arg*>> needs;               // a positional that needs an earlier one written
};

bool is_among(const std::vector<detail::Property>& properties, const Arg* arg) {
  return std::any_of(properties.begin(), properties.end(), [&](const detail::Property& p) { return p.arg == arg; });
}

void add_rules(const Command& command, const std::vector<detail::Property>& properties, Rules& rules) {
  const auto args = command.get_args();
  const auto find = [&](std::string_view id) -> const Arg* {
    for (const Arg& arg : args) {
      if (arg.id() == id && is_among(properties, &arg)) return &arg;
    }
    return nullptr;
  };
  const auto add_apart = [&](const Arg* a, const Arg* b) {
    if (a == nullptr || b == nullptr || a == b) return;
    if (std::less<const Arg*>{}(b, a)) std::swap(a, b);
    if (std::find(rules.apart.begin(), rules.apart.end(), std::pair(a, b)) == rules.apart.end()) {
      rules.apart.emplace_back(a, b);
    }
  };
  // Which arguments the parser keeps apart is its own rule, asked here as it asks it.
  const detail::KeptApart<Command> kept_apart(command);
  for (std::size_t i = 0; i < args.size(); ++i) {
    for (const std::size_t other : detail::kept_apart(kept_apart, i))
      add_apart(find(args[i].id()), find(args[other].id()));
  }
  if (const ArgGroup* group = command.get_group(); group != nullptr) {
    const auto members = group->get_members();
    if (group->is_required() && !members.empty()) {
      std::vector<const Arg*> set;
      for (const std::string_view id : members) {
        if (const Arg* arg = find(id); arg != nullptr) set.push_back(arg);
      }
      rules.one_of.push_back(std::move(set));
    }
  }
  // What an argument needs: another argument, or any member of the command's group.
  for (const Arg& arg : args) {
    if (find(arg.id()) == nullptr) continue;
    for (const std::string_view id : arg.get_needs()) {
      std::vector<const Arg*> any;
      if (const ArgGroup* group = command.get_group(); group != nullptr && group->id() == id) {
        for (const std::string_view member : group->get_members()) {
          if (const Arg* m = find(member); m != nullptr) any.push_back(m);
        }
      } else if (const Arg* needed = find(id); needed != nullptr) {
        any.push_back(needed);
      }
      if (!any.empty()) rules.wants.emplace_back(&arg, std::move(any));
    }
  }
  // A positional can stand only after every positional before it: an optional one with
  // no default must be given for a later one to be.
  const Arg* previous = nullptr;
  for (const Arg& arg : args) {
    if (!arg.is_positional() || !is_among(properties, &arg)) continue;
    if (previous != nullptr && !previous->is_required() && !previous->has_default()) {
      rules.needs.emplace_back(&arg, previous);
    }
    previous = &arg;
  }
}

Rules rules_of(const detail::Tool& tool, const std::vector<detail::Property>& properties) {
  Rules rules;
  for (const Command* level : tool.levels) add_rules(*level, properties, rules);
  return rules;
}

std::vector<std::string_view> ids_of(const std::vector<const Arg*>& args) {
  std::vector<std::string_view> ids;
  ids.reserve(args.size());
  for (const Arg* arg : args) ids.push_back(arg->id());
  return ids;
}

/// The property's description: its help text, then what the schema states apart.
std::string property_description(const Arg& arg, const Rules& rules) {
  std::string text(arg.get_long_help().empty() ? arg.get_help() : arg.get_long_help());
  const auto sentence = [&text](const std::string& s) {
    if (!text.empty()) text += text.ends_with('.') ? " " : ". ";
    text += s;
  };
  std::vector<std::string_view> apart;
  for (const auto& [a, b] : rules.apart) {
    if (a == &arg) apart.push_back(b->id());
    if (b == &arg) apart.push_back(a->id());
  }
  if (!apart.empty()) sentence("Cannot be given with " + id_list(apart, " or ") + ".");
  for (const auto& set : rules.one_of) {
    if (std::find(set.begin(), set.end(), &arg) != set.end()) {
      sentence("One of " + id_list(ids_of(set), " or ") + " is required.");
    }
  }
  for (const auto& [later, earlier] : rules.needs) {
    if (later == &arg) sentence("Needs '" + std::string(earlier->id()) + "' given too.");
  }
  for (const auto& [given, any] : rules.wants) {
    if (given == &arg) sentence("Needs " + id_list(ids_of(any), " or ") + " given too.");
  }
  return text;
}

void write_property(std::string& out, const Arg& arg, const Rules& rules) {
  write_json_string(out, arg.id());
  out += ":{";
  if (detail::takes_array(arg)) {
    out += R"("type":"array","items":{)";
    write_value_schema(out, arg);
    out += '}';
    if (arg.is_required()) out += R"(,"minItems":1)";
  } else {
    write_value_schema(out, arg);
  }
  if (!arg.is_flag()) {
    write_json_key(out, "title");
    write_json_string(out, detail::value_name(arg));
  }
  if (const std::string description = property_description(arg, rules); !description.empty()) {
    write_json_key(out, "description");
    write_json_string(out, description);
  }
  if (arg.is_flag()) {
    out += R"(,"default":false)";
  } else if (arg.has_default()) {
    write_default(out, arg);
  }
  out += '}';
}

void write_id_array(std::string& out, const std::vector<std::string_view>& ids) {
  detail::write_json_strings(out, ids);
}

void write_input_schema(std::string& out, const detail::Tool& tool) {
  const std::vector<detail::Property> properties = detail::properties_of(tool);
  const Rules rules = rules_of(tool, properties);
  out += R"({"type":"object","properties":{)";
  std::vector<std::string_view> required;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (i > 0) out += ',';
    write_property(out, *properties[i].arg, rules);
    if (properties[i].arg->is_required()) required.push_back(properties[i].arg->id());
  }
  out += '}';
  if (!required.empty()) {
    write_json_key(out, "required");
    write_id_array(out, required);
  }
  if (!rules.needs.empty()) {
    out += R"(,"dependentRequired":{)";
    for (std::size_t k = 0; k < rules.needs.size(); ++k) {
      if (k > 0) out += ',';
      write_json_string(out, rules.needs[k].first->id());
      out += ':';
      write_id_array(out, {rules.needs[k].second->id()});
    }
    out += '}';
  }
  // What one property's schema cannot say: pairs kept apart, and groups of which one is required.
  if (!rules.apart.empty() || !rules.one_of.empty() || !rules.wants.empty()) {
    out += R"(,"allOf":[)";
    bool first = true;
    // Given (as a conflict counts it), it needs one of these given too.
    for (const auto& [given, any] : rules.wants) {
      if (!first) out += ',';
      first = false;
      out += R"({"if":{"type":"object","required":)";
      write_id_array(out, {given->id()});
      out += R"(,"properties":{)";
      write_json_string(out, given->id());
      out += ':';
      write_given_condition(out, *given);
      out += R"(}},"then":{"anyOf":[)";
      for (std::size_t k = 0; k < any.size(); ++k) {
        if (k > 0) out += ',';
        out += R"({"type":"object","required":)";
        write_id_array(out, {any[k]->id()});
        out += R"(,"properties":{)";
        write_json_string(out, any[k]->id());
        out += ':';
        write_given_condition(out, *any[k]);
        out += "}}";
      }
      out += "]}}";
    }
    for (const auto& [a, b] : rules.apart) {
      if (!first) out += ',';
      first = false;
      out += R"({"not":{"type":"object","required":)";
      write_id_array(out, {a->id(), b->id()});
      out += R"(,"properties":{)";
      write_json_string(out, a->id());
      out += ':';
      write_given_condition(out, *a);
      out += ',';
      write_json_string(out, b->id());
      out += ':';
      write_given_condition(out, *b);
      out += "}}}";
    }
    for (const auto& set : rules.one_of) {
      if (!first) out += ',';
      first = false;
      out += R"({"anyOf":[)";
      for (std::size_t k = 0; k < set.size(); ++k) {
        if (k > 0) out += ',';
        out += R"({"type":"object","required":)";
        write_id_array(out, {set[k]->id()});
        out += '}';
      }
      out += "]}";
    }
    out += ']';
  }
  out += R"(,"additionalProperties":false})";
}

std::string tool_description(const Command& root, const detail::Tool& tool) {
  const Command& command = tool.command();
  const std::string_view about = command.get_about();
  const std::string_view long_about = command.get_long_about();
  std::string text(about);
  if (!long_about.empty() && long_about != about) {
    if (long_about.starts_with(about)) {
      text = long_about;
    } else {
      text += "\n\n";
      text += long_about;
    }
  }
  if (command.is_deprecated() && !command.get_replacement().empty()) {
    text += "\n\nKept for older callers: use '";
    text += root.name();
    text += ' ';
    text += command.get_replacement();
    text += "' instead.";
  }
  return text;
}

}  // namespace

std::string tools_json(const Command& root) {
  std::string out = "[";
  bool first = true;
  for (const detail::Tool& tool : detail::tools_of(root)) {
    if (!first) out += ',';
    first = false;
    out += R"({"name":)";
    write_json_string(out, tool.name);
    write_json_key(out, "description");
    write_json_string(out, tool_description(root, tool));
    write_json_key(out, "inputSchema");
    write_input_schema(out, tool);
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace quib::cmdline
