// Error kinds by name, completion of plain errors and the one-line text form.
#include <quib/cmdline/error.h>

#include <quib/cmdline/command.h>
#include "cmdline/format.h"

namespace quib::cmdline {

std::string_view kind_name(ErrorKind kind) noexcept {
  switch (kind) {
    case ErrorKind::InvalidSubcommand:
      return "InvalidSubcommand";
    case ErrorKind::UnknownArgument:
      return "UnknownArgument";
    case ErrorKind::MissingRequiredArgument:
      return "MissingRequiredArgument";
    case ErrorKind::MissingSubcommand:
      return "MissingSubcommand";
    case ErrorKind::InvalidValue:
      return "InvalidValue";
    case ErrorKind::ValueValidation:
      return "ValueValidation";
    case ErrorKind::InvalidUtf8:
      return "InvalidUtf8";
    case ErrorKind::ArgumentConflict:
      return "ArgumentConflict";
    case ErrorKind::DisplayHelp:
      return "DisplayHelp";
    case ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand:
      return "DisplayHelpOnMissingArgumentOrSubcommand";
    case ErrorKind::DisplayVersion:
      return "DisplayVersion";
  }
  return "Unknown";
}

ParseError& ParseError::complete(const Command& command, std::string_view path, const RenderOptions& options) {
  if (completed_) return *this;
  message_ = detail::render_error(message_, {}, command, path, options);
  if (facts_.command.empty()) facts_.command = path.empty() ? command.name() : path;
  completed_ = true;
  return *this;
}

void append_one_line(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
        break;
    }
  }
}

std::string ParseError::text_form() const {
  std::string_view message = message_;
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  std::string out(kind_name(kind_));
  out += ": ";
  append_one_line(out, message);
  return out;
}

}  // namespace quib::cmdline
