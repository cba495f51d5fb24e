// Writes a libFuzzer dictionary for one fuzz target from the words its input speaks: the
// quib tree's command words, aliases and option names (as bare words for `parse` and
// `text_form`, as JSON strings for `inspect`), the engine target's own vocabulary, or
// the marks that give text a meaning in the generators' outputs (`gen`).
//
//   write_dict parse|text_form|inspect|engine|gen|complete OUT
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/grammar.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include "engine_vocabulary.h"
#include "text_marks.h"

namespace {

void add_words(const quib::cmdline::Command& command, std::set<std::string>& words) {
  for (const quib::cmdline::Arg& arg : command.get_args()) {
    if (!arg.get_long_name().empty()) words.insert("--" + std::string(arg.get_long_name()));
    if (arg.get_short_name() != 0) words.insert(std::string{'-', arg.get_short_name()});
  }
  for (const quib::cmdline::Command& sub : command.get_subcommands()) {
    words.emplace(sub.name());
    for (const std::string_view alias : sub.get_aliases()) words.emplace(alias);
    add_words(sub, words);
  }
  if (!command.get_subcommands().empty()) words.emplace("help");
}

/// The engine's built-in words, which every tree has.
void add_builtin_words(std::set<std::string>& words) {
  for (const char* w : {"--", "-", "--help", "-h", "--version", "-V"}) words.emplace(w);
}

std::string json_string(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

/// One dictionary line: the bytes in double quotes, escaped the way libFuzzer reads them.
std::string dict_line(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7f) {
      constexpr std::string_view hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4U];
      out += hex[u & 0xfU];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: write_dict parse|text_form|inspect|engine|gen|complete OUT\n");
    return 2;
  }
  const std::string& target = args[1];
  std::set<std::string> words;
  std::vector<std::string> entries;
  if (target == "engine" || target == "complete") {
    for (const std::string_view id : fuzz::engine::arg_ids) words.insert("--" + std::string(id));
    for (const char c : fuzz::engine::short_names) words.insert(std::string{'-', c});
    for (const std::string_view w : fuzz::engine::command_words) words.emplace(w);
    for (const std::string_view d : fuzz::engine::defaults) words.emplace(d);
    add_builtin_words(words);
    words.erase("");
    entries.assign(words.begin(), words.end());
    entries.emplace_back(1, '\0');  // the word separator
  } else if (target == "gen") {
    // The tree's bytes are not words; its texts are, made of these.
    entries.assign(fuzz::gen::text_marks.begin(), fuzz::gen::text_marks.end());
    entries.insert(entries.end(), fuzz::gen::snapshot_marks.begin(), fuzz::gen::snapshot_marks.end());
    entries.emplace_back(1, '\0');  // the text separator
  } else if (target == "parse" || target == "text_form" || target == "inspect") {
    add_words(quib::cli::root_command(), words);
    add_builtin_words(words);
    if (target == "inspect") {
      std::transform(words.begin(), words.end(), std::back_inserter(entries), json_string);
      entries.insert(entries.end(), {"[", "]", ",", "\"\"", "\\u0000", "\\ud800", "null"});
    } else {
      entries.assign(words.begin(), words.end());
      entries.emplace_back(1, '\0');
    }
  } else if (target == "agents") {
    // Tool names, property ids as keys, and the JSON that values are made of.
    const nlohmann::json tools = nlohmann::json::parse(quib::cmdline::tools_json(quib::cli::root_command()));
    for (const auto& tool : tools) {
      entries.push_back(tool["name"].get<std::string>() + "\n");
      for (const auto& [id, property] : tool["inputSchema"]["properties"].items()) {
        entries.push_back(json_string(id) + ":");
      }
    }
    entries.insert(entries.end(),
                   {"{", "}", "[", "]", ",", "true", "false", "null", "1.0", "-1", "18446744073709551616", "4294967296",
                    "\"-x\"", "\"--\"", "\"\"", "\"\\ud800\"", "\"\\n\"", "\"=\""});
  } else {
    std::fprintf(stderr, "write_dict: unknown target '%s'\n", target.c_str());
    return 2;
  }
  std::ofstream out(args[2], std::ios::binary);
  out << "# Written by write_dict from the " << target << " target's vocabulary; do not edit.\n";
  for (const std::string& entry : entries) out << dict_line(entry) << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_dict: cannot write %s\n", args[2].c_str());
    return 1;
  }
  return 0;
}
