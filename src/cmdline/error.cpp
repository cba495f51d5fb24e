// Error kinds by name, completion of plain errors and the one-line text form.
#include <quib/cmdline/error.h>

#include <utility>

#include <quib/cmdline/command.h>
#include <quib/cmdline/escape.h>
#include <quib/cmdline/render.h>

#include "cmdline/render.h"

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

ParseError::ParseError(ErrorKind kind, std::string message, ErrorFacts facts)
    : kind_(kind), message_(std::move(message)), facts_(std::move(facts)) {}

ParseError::ParseError(const ParseError& other) = default;
ParseError::ParseError(ParseError&& other) noexcept = default;
ParseError& ParseError::operator=(const ParseError& other) = default;
ParseError& ParseError::operator=(ParseError&& other) noexcept = default;
ParseError::~ParseError() = default;

ParseError ParseError::report(ErrorKind kind, const Command& command, std::string_view path, bool long_form) {
  if (kind != ErrorKind::DisplayVersion) return report(kind, std::make_shared<const Command>(command), path, long_form);
  // The name and the version are all a version report shows.
  ParseError version = report(kind, std::make_shared<const Command>(command.name()), path, long_form);
  version.message_ = command.get_version();
  return version;
}

ParseError ParseError::report(ErrorKind kind, std::shared_ptr<const Command> command, std::string_view path,
                              bool long_form) {
  ParseError report(kind, {}, {.command = std::string(detail::command_path(*command, path))});
  report.path_ = report.facts_.command;
  if (kind == ErrorKind::DisplayVersion) {
    // The version is kept as text, since a program may have set it from a string of its
    // own that lives shorter than this.
    report.shape_ = Shape::Version;
    report.message_ = command->get_version();
  } else {
    report.shape_ = long_form ? Shape::LongHelp : Shape::Help;
  }
  report.command_ = std::move(command);
  return report;
}

ParseError& ParseError::complete(const Command& command, std::string_view path) {
  if (command_ != nullptr) return *this;
  return complete(std::make_shared<const Command>(command), path);
}

ParseError& ParseError::complete(std::shared_ptr<const Command> command, std::string_view path) {
  if (command_ != nullptr) return *this;
  path_ = detail::command_path(*command, path);
  if (facts_.command.empty()) facts_.command = path_;
  shape_ = Shape::Error;
  command_ = std::move(command);
  return *this;
}

std::string ParseError::render(const RenderOptions& options) const {
  switch (shape_) {
    case Shape::Plain:
      break;
    case Shape::Error: {
      // A tip needs both its words and what it suggests.
      const detail::Tip tip = facts_.tip.empty() ? detail::Tip{} : detail::Tip{facts_.tip, facts_.suggestion};
      return detail::render_error(message_, tip, *command_, path_, options);
    }
    case Shape::Help:
    case Shape::LongHelp:
      return render_help(*command_, path_, shape_ == Shape::LongHelp, options);
    case Shape::Version: {
      Command named(command_->name());
      named.version(message_);
      return render_version(named, options);
    }
  }
  return message_;
}

std::string ParseError::message() const { return render({}); }

void append_one_line(std::string& out, std::string_view text) { append_escaped(out, text, Escaping::OneLine); }

std::string ParseError::text_form() const {
  const std::string text = message();
  std::string_view message = text;
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  std::string out(kind_name(kind_));
  out += ": ";
  append_one_line(out, message);
  return out;
}

}  // namespace quib::cmdline
