// A structured call: its JSON arguments turned into the canonical words of the command
// line, which the program's own parse judges; a refusal answered in the call's terms.
#include "cmdline/agents/call.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/parse.h>
#include <quib/cmdline/render.h>
#include "cmdline/agents/canonical_words.h"
#include "cmdline/agents/json_text.h"
#include "cmdline/agents/tools.h"
#include "cmdline/doc_model.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {

namespace {

using Json = nlohmann::ordered_json;
using detail::write_json_key;
using detail::write_json_string;

/// `,"key":` then a JSON string, or null for an empty one.
void write_optional_string(std::string& out, std::string_view key, std::string_view value) {
  write_json_key(out, key);
  if (value.empty()) {
    out += "null";
  } else {
    write_json_string(out, value);
  }
}

/// The JSON type a property takes, as a call's refusal names it.
std::string_view json_type_of(const Arg& arg) {
  if (detail::takes_array(arg)) return "array";
  switch (arg.get_value_type()) {
    case ValueType::Flag:
      return "boolean";
    case ValueType::U64:
    case ValueType::U32:
      return "integer";
    case ValueType::Text:
    case ValueType::Path:
      break;
  }
  return "string";
}

/// `"expected":{...}`: what the property takes, as its schema says it.
void write_expected(std::string& out, const Arg& arg, const std::vector<std::string_view>& conflicts) {
  write_json_key(out, "expected");
  out += R"({"type":)";
  write_json_string(out, json_type_of(arg));
  if (detail::takes_array(arg)) {
    write_json_key(out, "items");
    write_json_string(
        out, arg.get_value_type() == ValueType::U64 || arg.get_value_type() == ValueType::U32 ? "integer" : "string");
  }
  if (const std::uint64_t largest = detail::largest_value(arg.get_value_type()); largest != 0) {
    out += R"(,"minimum":0,"maximum":)";
    detail::write_json_number(out, largest);
  }
  if (arg.get_value_type() == ValueType::Path) out += R"(,"minLength":1)";
  if (const auto allowed = arg.get_allowed_values(); !allowed.empty()) {
    write_json_key(out, "enum");
    detail::write_json_strings(out, allowed);
  }
  if (arg.is_required()) out += R"(,"required":true)";
  if (!conflicts.empty()) {
    write_json_key(out, "conflicts_with");
    detail::write_json_strings(out, conflicts);
  }
  out += '}';
}

/// A JSON value's type as a refusal names it.
std::string_view kind_of(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number with a fraction";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  return "an object";
}

/// What a call refusal says beyond the parser's facts.
struct CallFacts {
  std::string_view kind;  ///< the refusal's kind
  std::string message;    ///< one line
  std::string tool;       ///< the tool as called
  const detail::Tool* found = nullptr;
  std::string_view root_name;
  const Arg* property = nullptr;  ///< the property at fault
  std::string property_name;      ///< the property as called, when no property has it
  std::vector<std::string> suggestions;
};

/// The usage line of a tool's command, without its line break.
std::string usage_of(const Command& root, const detail::Tool& tool) {
  std::string usage = render_usage(tool.command(), detail::tool_path(root, tool));
  while (!usage.empty() && usage.back() == '\n') usage.pop_back();
  return usage;
}

/// The members of a call's refusal after the parser's facts: `tool`, `property`,
/// `properties`, `expected`, `suggestions`, `usage`, `words`.
void write_call_members(std::string& out, const Command& root, std::string_view tool, const detail::Tool* found,
                        const Arg* property, std::string_view property_name,
                        const std::vector<std::string_view>& involved, const std::vector<std::string_view>& conflicts,
                        const std::vector<std::string>& suggestions, const std::vector<std::string>* words) {
  write_json_key(out, "tool");
  write_json_string(out, tool);
  write_optional_string(out, "property", property != nullptr ? property->id() : property_name);
  write_json_key(out, "properties");
  out += '[';
  for (std::size_t i = 0; i < involved.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, involved[i]);
  }
  out += ']';
  if (property != nullptr) {
    write_expected(out, *property, conflicts);
  } else {
    out += R"(,"expected":null)";
  }
  write_json_key(out, "suggestions");
  detail::write_json_strings(out, suggestions);
  write_optional_string(out, "usage", found != nullptr ? usage_of(root, *found) : std::string());
  write_json_key(out, "words");
  if (words != nullptr) {
    detail::write_json_strings(out, *words);
  } else {
    out += "null";
  }
}

/// A refusal made before the parser saw any word, in the same members as the parser's.
std::string call_refusal(const Command& root, const CallFacts& facts) {
  std::string out = R"({"kind":)";
  write_json_string(out, facts.kind);
  write_json_key(out, "message");
  write_json_string(out, facts.message);
  write_optional_string(out, "command", facts.found != nullptr ? detail::tool_path(root, *facts.found) : "");
  out += R"(,"word":null,"word_index":null,"arguments":[])";
  write_optional_string(out, "suggestion", facts.suggestions.empty() ? std::string() : facts.suggestions.front());
  std::vector<std::string_view> involved;
  if (facts.property != nullptr) involved.push_back(facts.property->id());
  write_call_members(out, root, facts.tool, facts.found, facts.property, facts.property_name, involved, {},
                     facts.suggestions, nullptr);
  out += '}';
  return out;
}

/// The one word that an integer property reads as the JSON number, or none when the value
/// is no integer. A number with a zero fraction (`1.0`) is the integer JSON Schema takes it
/// for; a negative one or one past the type's bound is written as it is, for the parser to refuse.
std::optional<std::string> integer_word(const Json& value) {
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (!value.is_number_float()) return std::nullopt;
  const double v = value.get<double>();
  if (!std::isfinite(v) || std::floor(v) != v) return std::nullopt;
  constexpr double two_to_64 = 18446744073709551616.0;
  if (v >= 0 && v < two_to_64) return std::to_string(static_cast<std::uint64_t>(v));
  std::array<char, 400> digits{};
  const int n = std::snprintf(digits.data(), digits.size(), "%.0f", v);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  return std::string(digits.data(), static_cast<std::size_t>(std::max(n, 0)));
}

/// The word of one value of `arg`, or none when the JSON value is of no type it takes.
std::optional<std::string> value_word(const Arg& arg, const Json& value) {
  switch (arg.get_value_type()) {
    case ValueType::U64:
    case ValueType::U32:
      return integer_word(value);
    case ValueType::Text:
    case ValueType::Path:
      if (value.is_string()) return value.get<std::string>();
      return std::nullopt;
    case ValueType::Flag:
      break;
  }
  return std::nullopt;
}

/// A call made ready for the parser: its words and the property each word came from.
struct Prepared {
  const detail::Tool* tool = nullptr;
  std::vector<std::string> words;
  std::vector<std::string_view> origins;  ///< beside each word, the id of the property it came from
  std::string refusal;                    ///< the JSON refusal of a call that has no words
};

/// What a name that is no tool's stands for when it names a hidden command (no tool) or
/// an alias of a tool (not offered); empty for any other name. For an alias, the tool is
/// the one suggestion.
std::string hidden_note(const Command& root, std::string_view name, std::vector<std::string>& suggestions) {
  std::string note;
  std::vector<std::string_view> typed;  // the words as the name spells them, aliases included
  std::vector<std::string_view> real;   // the commands' own words
  const auto walk = [&](const auto& self, const Command& command, bool hidden) -> void {
    for (const Command& sub : command.get_subcommands()) {
      const bool sub_hidden = hidden || sub.is_hidden();
      std::vector<std::string_view> spellings{sub.name()};
      for (const std::string_view alias : sub.get_aliases()) spellings.push_back(alias);
      real.push_back(sub.name());
      for (std::size_t k = 0; k < spellings.size() && note.empty(); ++k) {
        typed.push_back(spellings[k]);
        if (tool_name(typed) == name) {
          if (sub_hidden) {
            note = "'";
            note += root.name();
            for (const std::string_view word : real) {
              note += ' ';
              note += word;
            }
            note += "' is hidden from help, and hidden commands are not offered as tools";
          } else if (k > 0 && sub.get_subcommands().empty()) {
            note = "'" + std::string(spellings[k]) + "' is another word for the tool '" + tool_name(real) + "'";
            suggestions = {tool_name(real)};
          }
        }
        self(self, sub, sub_hidden);
        typed.pop_back();
      }
      real.pop_back();
    }
  };
  walk(walk, root, false);
  return note;
}

Prepared prepare(const Command& root, const std::vector<detail::Tool>& tools, std::string_view name,
                 const Json& arguments) {
  Prepared call;
  CallFacts facts;
  facts.tool = std::string(name);
  facts.root_name = root.name();
  for (const detail::Tool& tool : tools) {
    if (tool.name == name) call.tool = &tool;
  }
  if (call.tool == nullptr) {
    std::vector<std::string_view> names;
    names.reserve(tools.size());
    for (const detail::Tool& tool : tools) names.emplace_back(tool.name);
    facts.kind = "UnknownTool";
    facts.suggestions = detail::nearest_names(name, names);
    std::string note = hidden_note(root, name, facts.suggestions);
    facts.message = "no tool is named '";
    detail::append_lossy(facts.message, name);
    facts.message += '\'';
    if (!note.empty()) {
      facts.message += ": ";
      facts.message += note;
    }
    if (!facts.suggestions.empty()) facts.message += "; the nearest is '" + facts.suggestions.front() + "'";
    call.refusal = call_refusal(root, facts);
    return call;
  }
  const detail::Tool& tool = *call.tool;
  facts.found = &tool;
  const std::vector<detail::Property> properties = detail::properties_of(tool);
  if (!arguments.is_null() && !arguments.is_object()) {
    facts.kind = "InvalidArguments";
    facts.message = "the arguments of '" + tool.name + "' are " + std::string(kind_of(arguments)) +
                    ", not an object of its properties";
    call.refusal = call_refusal(root, facts);
    return call;
  }
  // Every property named must be one of the tool's.
  std::vector<const Json*> given(properties.size(), nullptr);
  if (arguments.is_object()) {
    for (const auto& [key, value] : arguments.items()) {
      std::size_t at = properties.size();
      for (std::size_t i = 0; i < properties.size(); ++i) {
        if (properties[i].arg->id() == key) at = i;
      }
      if (at == properties.size()) {
        std::vector<std::string_view> ids;
        ids.reserve(properties.size());
        for (const detail::Property& p : properties) ids.push_back(p.arg->id());
        facts.suggestions = detail::nearest_names(key, ids);
        // A short option's letter, such as "-m", names its property too.
        if (facts.suggestions.empty() && key.size() == 2 && key[0] == '-') {
          for (const detail::Property& p : properties) {
            if (p.arg->get_short_name() == key[1]) facts.suggestions.emplace_back(p.arg->id());
          }
        }
        facts.kind = "UnknownProperty";
        facts.property_name = key;
        facts.message = "the tool '" + tool.name + "' has no property '";
        detail::append_lossy(facts.message, key);
        facts.message += '\'';
        if (!facts.suggestions.empty()) facts.message += "; the nearest is '" + facts.suggestions.front() + "'";
        call.refusal = call_refusal(root, facts);
        return call;
      }
      given[at] = &value;
    }
  }
  // Each value must be of a JSON type its property takes.
  std::vector<std::vector<std::string>> values(properties.size());
  std::vector<bool> flags(properties.size(), false);
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (given[i] == nullptr) continue;
    const Arg& arg = *properties[i].arg;
    const Json& value = *given[i];
    bool fits = true;
    if (arg.is_flag()) {
      fits = value.is_boolean();
      if (fits) flags[i] = value.get<bool>();
    } else if (detail::takes_array(arg)) {
      fits = value.is_array();
      for (std::size_t k = 0; fits && k < value.size(); ++k) {
        std::optional<std::string> word = value_word(arg, value[k]);
        fits = word.has_value();
        if (fits) values[i].push_back(std::move(*word));
      }
    } else {
      std::optional<std::string> word = value_word(arg, value);
      fits = word.has_value();
      if (fits) values[i].push_back(std::move(*word));
    }
    if (!fits) {
      facts.kind = "InvalidType";
      facts.property = &arg;
      facts.message = "the property '" + std::string(arg.id()) + "' of '" + tool.name + "' takes " +
                      (json_type_of(arg) == "string" ? "a string" : "an " + std::string(json_type_of(arg))) + ", not " +
                      std::string(kind_of(value));
      if (detail::takes_array(arg) && value.is_array()) facts.message += " among its items";
      call.refusal = call_refusal(root, facts);
      return call;
    }
  }
  // The words: the command words, each command's properties after its word.
  call.words.emplace_back(root.name());
  call.origins.emplace_back();
  std::size_t first = 0;
  for (std::size_t level = 0; level < tool.levels.size(); ++level) {
    if (level > 0) {
      call.words.emplace_back(tool.words[level - 1]);
      call.origins.emplace_back();
    }
    std::size_t end = first;
    while (end < properties.size() && properties[end].level == level) ++end;
    // A positional is written when it or a later one stands for itself (a value given
    // that differs from its default); one left out before a written one takes its default.
    std::vector<bool> wanted(end - first, false);
    for (std::size_t i = first; i < end; ++i) {
      const Arg& arg = *properties[i].arg;
      if (!arg.is_positional() || given[i] == nullptr || values[i].empty()) continue;
      wanted[i - first] = !(arg.has_default() && !detail::takes_array(arg) && values[i].front() == arg.get_default());
    }
    detail::CanonicalLevel words(call.words, &call.origins);
    bool positionals_end = false;  // a required positional is missing: the parser says so
    for (std::size_t i = first; i < end; ++i) {
      const Arg& arg = *properties[i].arg;
      words.from(arg.id());
      if (arg.is_flag()) {
        if (flags[i]) words.flag(arg);
        continue;
      }
      if (!arg.is_positional()) {
        if (detail::takes_array(arg)) {
          for (std::string& value : values[i]) words.option(arg, std::move(value));
        } else if (given[i] != nullptr && !(arg.has_default() && values[i].front() == arg.get_default())) {
          words.option(arg, values[i].front());
        }
        continue;
      }
      const bool later = std::any_of(wanted.begin() + static_cast<std::ptrdiff_t>(i - first + 1), wanted.end(),
                                     [](bool w) { return w; });
      if (positionals_end || (!wanted[i - first] && !later)) continue;
      if (detail::takes_array(arg)) {
        words.list(values[i]);
      } else if (given[i] != nullptr) {
        words.positional(values[i].front());
      } else if (arg.has_default()) {
        words.positional(std::string(arg.get_default()));
      } else if (arg.is_required()) {
        positionals_end = true;
      } else {
        facts.kind = "MissingProperty";
        facts.property = &arg;
        facts.message = "the property '" + std::string(arg.id()) + "' of '" + tool.name +
                        "' must be given for a later positional property to be";
        call.words.clear();
        call.origins.clear();
        call.refusal = call_refusal(root, facts);
        return call;
      }
    }
    first = end;
  }
  return call;
}

/// The property an argument's label names ("--period <PERIOD>", "<ID>"), if any.
const Arg* property_labelled(const std::vector<detail::Property>& properties, std::string_view label) {
  for (const detail::Property& p : properties) {
    if (detail::arg_label(*p.arg) == label) return p.arg;
  }
  return nullptr;
}

/// The parser's refusal of a call's words, in the call's terms.
std::string parser_refusal(const Command& root, const Prepared& call, const ParseError& error) {
  const detail::Tool& tool = *call.tool;
  const std::vector<detail::Property> properties = detail::properties_of(tool);
  const ErrorFacts& facts = error.facts();
  std::string out = "{";
  append_refusal_facts(out, error);
  out.erase(1, 1);  // the comma before the first member
  std::vector<std::string_view> involved;
  for (const std::string& label : facts.arguments) {
    if (const Arg* arg = property_labelled(properties, label); arg != nullptr) {
      involved.push_back(arg->id());
    } else if (label.size() > 2 && label.front() == '<' && label.back() == '>') {
      // A required group, "<--json|--csv>": each of its members.
      std::string_view rest = std::string_view(label).substr(1, label.size() - 2);
      while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        if (const Arg* member = property_labelled(properties, rest.substr(0, bar)); member != nullptr) {
          involved.push_back(member->id());
        }
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      }
    }
  }
  const Arg* property = nullptr;
  if (facts.word_index > 0 && facts.word_index < call.origins.size() && !call.origins[facts.word_index].empty()) {
    for (const detail::Property& p : properties) {
      if (p.arg->id() == call.origins[facts.word_index]) property = p.arg;
    }
  }
  if (property == nullptr && !facts.arguments.empty())
    property = property_labelled(properties, facts.arguments.front());
  if (property == nullptr && error.kind() == ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand) {
    for (const detail::Property& p : properties) {
      if (property == nullptr && p.arg->is_required()) property = p.arg;
    }
  }
  std::vector<std::string_view> conflicts;
  if (error.kind() == ErrorKind::ArgumentConflict) {
    for (const std::string_view id : involved) {
      if (property == nullptr || id != property->id()) conflicts.push_back(id);
    }
  }
  if (property != nullptr && std::find(involved.begin(), involved.end(), property->id()) == involved.end()) {
    involved.insert(involved.begin(), property->id());
  }
  std::vector<std::string> suggestions;
  if (!facts.suggestion.empty()) suggestions.push_back(facts.suggestion);
  write_call_members(out, root, tool.name, &tool, property, {}, involved, conflicts, suggestions, &call.words);
  out += '}';
  return out;
}

}  // namespace

void append_refusal_text(std::string& out, const ParseError& error) {
  write_json_key(out, "kind");
  write_json_string(out, kind_name(error.kind()));
  write_json_key(out, "message");
  write_json_string(out, error.message());
}

void append_refusal_place(std::string& out, const ParseError& error) {
  const ErrorFacts& facts = error.facts();
  write_optional_string(out, "command", facts.command);
  // Index 0 is the program's name, which no refusal blames: 0 means no word.
  if (facts.word_index == 0) {
    out += R"(,"word":null,"word_index":null)";
  } else {
    write_json_key(out, "word");
    write_json_string(out, facts.word);
    write_json_key(out, "word_index");
    detail::write_json_number(out, facts.word_index);
  }
  write_json_key(out, "arguments");
  detail::write_json_strings(out, facts.arguments);
  write_optional_string(out, "suggestion", facts.suggestion);
}

void append_refusal_facts(std::string& out, const ParseError& error) {
  append_refusal_text(out, error);
  append_refusal_place(out, error);
}

namespace detail {

std::string error_result(const std::string& refusal) {
  std::string out = R"({"content":[{"type":"text","text":)";
  write_json_string(out, refusal);
  out += R"(}],"structuredContent":)";
  out += refusal;
  out += R"(,"isError":true})";
  return out;
}

std::string call_tool(const Command& root, std::string_view tool, const Json& arguments, const ToolJudge& judge) {
  const std::vector<Tool> tools = tools_of(root);
  const Prepared call = prepare(root, tools, tool, arguments);
  if (!call.refusal.empty()) return error_result(call.refusal);
  Result<ToolAnswer> answer = judge(call.words);
  if (!answer) return error_result(parser_refusal(root, call, answer.error()));
  std::string out = R"({"content":[{"type":"text","text":)";
  write_json_string(out, answer->text);
  out += "}]";
  if (!answer->structured.empty()) {
    out += R"(,"structuredContent":)";
    out += answer->structured;
  }
  out += R"(,"isError":false})";
  return out;
}

}  // namespace detail

CallWords call_words(const Command& root, std::string_view tool, std::string_view arguments) {
  Json parsed;
  if (!arguments.empty()) {
    parsed = Json::parse(arguments, nullptr, false);
    if (parsed.is_discarded()) parsed = "";  // not JSON: refused as arguments that are no object
  }
  const std::vector<detail::Tool> tools = detail::tools_of(root);
  Prepared call = prepare(root, tools, tool, parsed);
  return {std::move(call.words), std::move(call.refusal)};
}

std::string call_tool(const Command& root, std::string_view tool, std::string_view arguments, const ToolJudge& judge) {
  Json parsed;
  if (!arguments.empty()) {
    parsed = Json::parse(arguments, nullptr, false);
    if (parsed.is_discarded()) parsed = "";
  }
  return detail::call_tool(root, tool, parsed, judge);
}

ToolCall call_of(const Command& root, std::span<const std::string> words) {
  Result<Matches> parsed = parse(root, words);
  if (!parsed) return {};
  // Down the chosen commands to the tool's.
  std::vector<std::string_view> path;
  std::vector<std::pair<const Command*, Matches>> levels;
  const Command* command = &root;
  Matches matches = std::move(*parsed);
  while (true) {
    auto sub = matches.take_subcommand();
    levels.emplace_back(command, std::move(matches));
    if (!sub) break;
    const Command* next = command->find_subcommand(sub->first);
    if (next == nullptr) return {};
    path.push_back(next->name());
    command = next;
    matches = std::move(sub->second);
  }
  const std::vector<detail::Tool> tools = detail::tools_of(root);
  const std::string name = root.get_subcommands().empty() ? std::string(root.name()) : tool_name(path);
  const auto found = std::find_if(tools.begin(), tools.end(), [&](const detail::Tool& t) { return t.name == name; });
  if (found == tools.end() || &found->command() != command) return {};
  Json arguments = Json::object();
  for (const detail::Property& p : detail::properties_of(*found)) {
    Matches& level = levels[p.level].second;
    const Arg& arg = *p.arg;
    const std::string id(arg.id());
    // Each value as the JSON its property's schema takes; a path as its UTF-8 spelling.
    const auto put = [&]<class T>(const auto& as_json) {
      if (detail::takes_array(arg)) {
        if (auto v = level.take_all<T>(id); v && !v->empty()) {
          Json items = Json::array();
          for (const T& item : *v) items.push_back(as_json(item));
          arguments[id] = std::move(items);
        }
      } else if (auto v = level.take_one<T>(id)) {
        arguments[id] = as_json(*v);
      }
    };
    const auto same = [](const auto& v) { return v; };
    switch (arg.get_value_type()) {
      case ValueType::Flag:
        if (auto v = level.take_one<bool>(id); v && *v) arguments[id] = true;
        break;
      case ValueType::Text:
        put.operator()<std::string>(same);
        break;
      case ValueType::Path:
        put.operator()<std::filesystem::path>([](const std::filesystem::path& v) { return utf8_of(v); });
        break;
      case ValueType::U64:
        put.operator()<std::uint64_t>(same);
        break;
      case ValueType::U32:
        put.operator()<std::uint32_t>(same);
        break;
    }
  }
  return {found->name, arguments.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

namespace detail {

std::string error_answer(const std::string& id, int code, std::string_view message) {
  std::string out = R"({"jsonrpc":"2.0","id":)";
  out += id;
  out += R"(,"error":{"code":)";
  out += std::to_string(code);
  out += R"(,"message":)";
  detail::write_json_string(out, message);
  out += "}}";
  return out;
}

}  // namespace detail

// The protocol server's messages.
namespace {

using detail::error_answer;
using detail::parse_error;
using detail::served_revisions;

// JSON-RPC 2.0's other error codes.
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int internal_error = -32603;

std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string result_answer(const std::string& id, std::string_view result) {
  std::string out = R"({"jsonrpc":"2.0","id":)";
  out += id;
  out += R"(,"result":)";
  out += result;
  out += '}';
  return out;
}

/// Whether `id` is one JSON-RPC allows: a string, a number or null.
bool is_valid_id(const Json& id) { return id.is_string() || id.is_number() || id.is_null(); }

}  // namespace

namespace {

/// One request or notification of a session, answered; empty for a notification.
class Exchange {
 public:
  Exchange(const Command& root, const ToolJudge& judge, std::string_view version, std::string_view tools)
      : root_(root), judge_(judge), version_(version), tools_(tools) {}

  std::string answer(const Json& message) const {
    if (!message.is_object()) return error_answer("null", invalid_request, "Invalid Request: not an object");
    const auto id_at = message.find("id");
    const bool has_id = id_at != message.end();
    const std::string id = has_id && is_valid_id(*id_at) ? dumped(*id_at) : "null";
    if (has_id && !is_valid_id(*id_at)) {
      return error_answer("null", invalid_request, "Invalid Request: the id must be a string, a number or null");
    }
    const auto version = message.find("jsonrpc");
    if (version == message.end() || *version != "2.0") {
      return error_answer(id, invalid_request, R"(Invalid Request: "jsonrpc" must be "2.0")");
    }
    const auto method_at = message.find("method");
    if (method_at == message.end()) {
      // A response to a request of ours; this server sends none, so nothing answers it.
      if (message.contains("result") || message.contains("error")) return {};
      return error_answer(id, invalid_request, R"(Invalid Request: no "method")");
    }
    if (!method_at->is_string()) return error_answer(id, invalid_request, R"(Invalid Request: "method" is no string)");
    const auto& method = method_at->get_ref<const std::string&>();
    const auto params_at = message.find("params");
    const Json none;
    const Json& params = params_at == message.end() ? none : *params_at;
    if (!params.is_null() && !params.is_object() && !params.is_array()) {
      return error_answer(id, invalid_request, R"(Invalid Request: "params" must be an object or an array)");
    }
    if (!has_id) return {};  // a notification (notifications/initialized, cancelled, ...) asks for no answer
    try {
      return result_or_error(id, method, params);
    } catch (const std::exception& e) {
      return error_answer(id, internal_error, std::string("Internal error: ") + e.what());
    }
  }

 private:
  std::string result_or_error(const std::string& id, const std::string& method, const Json& params) const {
    if (method == "initialize") return result_answer(id, initialize(params));
    if (method == "ping") return result_answer(id, "{}");
    if (method == "tools/list") {
      std::string result = R"({"tools":)";
      result += tools_;
      result += '}';
      return result_answer(id, result);
    }
    if (method == "tools/call") {
      if (!params.is_object()) return error_answer(id, invalid_params, R"(Invalid params: tools/call takes an object)");
      const auto name = params.find("name");
      if (name == params.end() || !name->is_string()) {
        return error_answer(id, invalid_params, R"(Invalid params: tools/call needs the tool's "name", a string)");
      }
      const auto arguments = params.find("arguments");
      const Json none;
      return result_answer(id, detail::call_tool(root_, name->get_ref<const std::string&>(),
                                                 arguments == params.end() ? none : *arguments, judge_));
    }
    return error_answer(id, method_not_found, "Method not found: " + method);
  }

  std::string initialize(const Json& params) const {
    // The client's revision when it is one served, else the newest, which the client
    // may take or leave.
    std::string_view agreed = served_revisions.front();
    if (params.is_object()) {
      if (const auto asked = params.find("protocolVersion"); asked != params.end() && asked->is_string()) {
        for (const std::string_view revision : served_revisions) {
          if (*asked == revision) agreed = revision;
        }
      }
    }
    std::string out = R"({"protocolVersion":)";
    detail::write_json_string(out, agreed);
    out += R"(,"capabilities":{"tools":{"listChanged":false}},"serverInfo":{"name":)";
    detail::write_json_string(out, root_.name());
    out += R"(,"version":)";
    detail::write_json_string(out, version_);
    out += R"(},"instructions":)";
    std::string instructions = "Each tool is a command of ";
    instructions += root_.name();
    instructions +=
        ", its properties the command's arguments. A call is turned into the command's words and judged by its "
        "parser; a refused call answers with isError, the property at fault, what it expects and the nearest "
        "valid names.";
    detail::write_json_string(out, instructions);
    out += '}';
    return out;
  }

  const Command& root_;
  const ToolJudge& judge_;
  std::string_view version_;
  std::string_view tools_;
};

}  // namespace

std::string McpServer::answer(std::string_view message) {
  const Json parsed = Json::parse(message, nullptr, false);
  if (parsed.is_discarded()) return error_answer("null", parse_error, "Parse error: the message is not JSON");
  const Exchange exchange(root_, judge_, version_, tools_);
  if (!parsed.is_array()) return exchange.answer(parsed);
  // A batch: one answer per request, in one array; none at all for notifications alone.
  if (parsed.empty()) return error_answer("null", invalid_request, "Invalid Request: an empty batch");
  std::string out;
  for (const Json& element : parsed) {
    std::string one = exchange.answer(element);
    if (one.empty()) continue;
    out += out.empty() ? '[' : ',';
    out += one;
  }
  if (!out.empty()) out += ']';
  return out;
}

}  // namespace quib::cmdline
