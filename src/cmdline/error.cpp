// Error kinds by name, completion of plain errors and the one-line text form.
#include <quib/cmdline/error.h>

#include <utility>

#include <quib/cmdline/command.h>
#include <quib/cmdline/escape.h>
#include <quib/cmdline/render.h>

#include "cmdline/message.h"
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

ParseError::ParseError(const ParseError& other)
    : kind_(other.kind_),
      shape_(other.shape_),
      message_(other.message_),
      path_(other.path_),
      facts_(other.facts_),
      command_(other.command_ != nullptr ? new Command(*other.command_) : nullptr) {}

ParseError::ParseError(ParseError&& other) noexcept
    : kind_(other.kind_),
      shape_(other.shape_),
      message_(std::move(other.message_)),
      path_(std::move(other.path_)),
      facts_(std::move(other.facts_)),
      command_(std::exchange(other.command_, nullptr)) {}

ParseError& ParseError::operator=(const ParseError& other) {
  if (this != &other) *this = ParseError(other);
  return *this;
}

ParseError& ParseError::operator=(ParseError&& other) noexcept {
  if (this != &other) {
    delete command_;
    kind_ = other.kind_;
    shape_ = other.shape_;
    message_ = std::move(other.message_);
    path_ = std::move(other.path_);
    facts_ = std::move(other.facts_);
    command_ = std::exchange(other.command_, nullptr);
  }
  return *this;
}

ParseError::~ParseError() { delete command_; }

ParseError ParseError::report(ErrorKind kind, const Command& command, std::string_view path, bool long_form) {
  ParseError report(kind, {}, {.command = std::string(detail::command_path(command, path))});
  report.path_ = report.facts_.command;
  if (kind == ErrorKind::DisplayVersion) {
    // The name and the version are all it shows; the version is kept as text, since a
    // program may have set it from a string of its own that lives shorter than this.
    report.shape_ = Shape::Version;
    report.message_ = command.get_version();
    report.command_ = new Command(command.name());
  } else {
    report.shape_ = long_form ? Shape::LongHelp : Shape::Help;
    report.command_ = new Command(command);
  }
  return report;
}

ParseError& ParseError::complete(const Command& command, std::string_view path) {
  if (command_ != nullptr) return *this;
  path_ = detail::command_path(command, path);
  if (facts_.command.empty()) facts_.command = path_;
  shape_ = Shape::Error;
  command_ = new Command(command);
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
