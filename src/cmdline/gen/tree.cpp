#include "tree.h"

#include <algorithm>

#include "cmdline/detail/format.h"
#include "cmdline/internal/doc_model.h"
#include "cmdline/internal/menu_text.h"

namespace cmdline::gen {

std::vector<const Command*> visible_subcommands(const Command& command) {
  std::vector<const Command*> out;
  for (const detail::CommandRow& row : detail::document(command).commands) {
    if (row.command != nullptr) out.push_back(row.command);
  }
  return out;
}

std::vector<const Arg*> visible_args(const Command& command) {
  std::vector<const Arg*> out;
  for (const detail::ArgRow& row : detail::document(command).args) out.push_back(row.arg);
  return out;
}

std::string_view first_sentence(std::string_view text) noexcept { return detail::first_sentence(text); }

std::vector<BuiltinOption> builtin_options(const Command& command) {
  std::vector<BuiltinOption> out;
  for (const detail::ArgRow& row : detail::builtin_rows(command))
    out.push_back({row.short_name, row.long_name, row.help});
  return out;
}

std::string_view help_command_about() noexcept { return detail::help_command_about; }

}  // namespace cmdline::gen
