// A small grammar of its own for the engine's tests ("tool"), and a dump of matches
// into one line so that tables can state expected values as text.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/native.h>

namespace cmdline_test {

inline constexpr std::array<std::string_view, 1> offline_conflicts{"all"};
inline constexpr std::array<std::string_view, 2> remove_aliases{"rm", "delete"};
inline constexpr std::array<std::string_view, 1> sync_aliases{"pull"};
inline constexpr std::array<std::string_view, 2> format_members{"json", "csv"};
inline constexpr std::array<std::string_view, 6> fetch_members{"url", "dest", "retries", "limit", "quiet", "dry_run"};

/// tool: fetch, note, list, sync (alias pull), export, remote {add, remove (aliases rm,
/// delete), prune (hidden)}, debug-dump (hidden). Versioned, help when bare.
inline quib::cmdline::Command make_tool() {
  using quib::cmdline::Action;
  using quib::cmdline::Arg;
  using quib::cmdline::ArgGroup;
  using quib::cmdline::Command;
  using quib::cmdline::ValueType;
  Command root("tool");
  root.reserve(0, 7);
  root.group(ArgGroup("Tool").multiple());
  root.subcommand(
      Command("fetch")
          .about("Fetch a resource from a URL")
          .group(ArgGroup("Fetch").members(fetch_members).multiple())
          .arg(Arg("url").value_name("URL").required().help("Where to fetch from"))
          .arg(Arg("dest").value_name("DEST").value_type(ValueType::Path).help("Where to write it"))
          .arg(Arg("retries")
                   .value_name("RETRIES")
                   .long_name("retries")
                   .value_type(ValueType::U32)
                   .default_value("3")
                   .help("How many times to retry"))
          .arg(Arg("limit")
                   .value_name("LIMIT")
                   .long_name("limit")
                   .value_type(ValueType::U64)
                   .help("Stop after this many bytes"))
          .arg(Arg("quiet").long_name("quiet").short_name('q').value_type(ValueType::Flag).help("Print nothing"))
          .arg(Arg("dry_run")
                   .long_name("dry-run")
                   .short_name('n')
                   .value_type(ValueType::Flag)
                   .help("Only show what would be fetched")));
  root.subcommand(Command("note")
                      .about("Attach a note to an entry")
                      .arg(Arg("id").value_name("ID").required().value_type(ValueType::U64).help("Entry number"))
                      .arg(Arg("message")
                               .value_name("MESSAGE")
                               .long_name("message")
                               .short_name('m')
                               .action(Action::Append)
                               .help("A line of the note"))
                      .arg(Arg("words")
                               .value_name("WORDS")
                               .action(Action::Append)
                               .multiple_values()
                               .trailing()
                               .help("Further words of the note")));
  root.subcommand(Command("list")
                      .about("List entries")
                      .arg(Arg("mode").value_name("MODE").default_value("short").help("Layout of the list"))
                      .arg(Arg("all").long_name("all").short_name('a').value_type(ValueType::Flag).help("Every entry"))
                      .arg(Arg("offline")
                               .long_name("offline")
                               .value_type(ValueType::Flag)
                               .conflicts_with(offline_conflicts)
                               .help("Only entries not reachable now"))
                      .arg(Arg("verbose").long_name("verbose").short_name('v').value_type(ValueType::Flag)));
  root.subcommand(Command("sync")
                      .about("Synchronise with the remote")
                      .aliases(sync_aliases)
                      .arg(Arg("file").value_name("FILE").long_name("file").value_type(ValueType::Path)));
  root.subcommand(Command("export")
                      .about("Export entries")
                      .group(ArgGroup("Format").members(format_members).required())
                      .arg(Arg("json").long_name("json").value_type(ValueType::Flag))
                      .arg(Arg("csv").long_name("csv").value_type(ValueType::Flag)));
  root.subcommand(Command("remote")
                      .about("Manage remotes")
                      .subcommand_required()
                      .help_when_bare()
                      .subcommand(Command("add")
                                      .about("Add a remote")
                                      .arg(Arg("name").value_name("NAME").required())
                                      .arg(Arg("url").value_name("URL").required()))
                      .subcommand(Command("remove")
                                      .about("Remove a remote")
                                      .aliases(remove_aliases)
                                      .arg(Arg("name").value_name("NAME").required()))
                      .subcommand(Command("prune").about("Hidden: drop stale remotes").hidden()));
  root.subcommand(Command("debug-dump")
                      .about("Hidden: dump internal state")
                      .hidden()
                      .arg(Arg("verbose").long_name("verbose").value_type(ValueType::Flag)));
  root.about("Move entries between places").version("2.4.1").help_when_bare();
  return root;
}

namespace detail {

template <class T>
std::string show(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return quib::cmdline::utf8_of(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else {
    return std::to_string(v);
  }
}

template <class T>
void dump_values(std::string& out, quib::cmdline::Matches& m, std::string_view id) {
  auto values = m.take_all<T>(id);
  if (!values) return;
  out += ' ';
  out += id;
  out += '=';
  for (std::size_t i = 0; i < values->size(); ++i) {
    if (i != 0) out += '|';
    out += show(static_cast<T>((*values)[i]));
  }
}

}  // namespace detail

/// Takes every value of every level of `m` (read against `command`) into one line:
/// "note id=7 message=a|b", levels separated by a space, absent values left out.
inline std::string dump(const quib::cmdline::Command& command, quib::cmdline::Matches& m) {
  std::string out;
  for (const quib::cmdline::Arg& a : command.get_args()) {
    switch (a.get_value_type()) {
      case quib::cmdline::ValueType::Text:
        detail::dump_values<std::string>(out, m, a.id());
        break;
      case quib::cmdline::ValueType::U64:
        detail::dump_values<std::uint64_t>(out, m, a.id());
        break;
      case quib::cmdline::ValueType::U32:
        detail::dump_values<std::uint32_t>(out, m, a.id());
        break;
      case quib::cmdline::ValueType::Path:
        detail::dump_values<std::filesystem::path>(out, m, a.id());
        break;
      case quib::cmdline::ValueType::Flag:
        detail::dump_values<bool>(out, m, a.id());
        break;
    }
  }
  if (auto sub = m.take_subcommand()) {
    const quib::cmdline::Command* chosen = command.find_subcommand(sub->first);
    out += ' ';
    out += sub->first;
    if (chosen != nullptr) out += dump(*chosen, sub->second);
  }
  return out;
}

}  // namespace cmdline_test
