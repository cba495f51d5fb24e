// Declarations of a command-line grammar: commands, their arguments and argument groups.
// These are plain values built afresh for every parse; every text is a view of a
// string literal (or other storage that outlives the parse) and is never copied.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quib::cmdline {

/// How the words given to an argument are converted.
enum class ValueType : std::uint8_t {
  Text,  ///< valid UTF-8, taken unchanged (std::string)
  U64,   ///< ASCII decimal digits, 0 to 2^64-1 (std::uint64_t)
  U32,   ///< ASCII decimal digits, 0 to 2^32-1 (std::uint32_t)
  Path,  ///< any non-empty bytes (std::filesystem::path)
  Flag,  ///< no value: true when present, false when absent (bool)
};

/// What each occurrence of an argument does to its values.
enum class Action : std::uint8_t {
  Store,    ///< the one value given; a second occurrence is refused
  Append,   ///< each value given is appended, in command-line order
  SetTrue,  ///< a flag: true when present; a second occurrence is refused
};

/// A check of a value beyond its type and allowed values: why `value` is refused ("a
/// name cannot be empty"), or an empty view when it is taken. The reason is a view of
/// text that outlives the parse, such as a string literal.
using ValueRule = std::string_view (*)(std::string_view value) noexcept;

/// One argument: a positional (no names), an option (a name and a value) or a flag
/// (a name, action SetTrue, no value). Setters return *this for chaining.
class Arg {
 public:
  constexpr explicit Arg(std::string_view id) noexcept : id_(id) {}

  /// Name shown for the value in help and usage (`ID` in `<ID>`).
  constexpr Arg& value_name(std::string_view v) noexcept {
    value_name_ = v;
    return *this;
  }
  /// A required argument that is missing refuses the parse.
  constexpr Arg& required(bool v = true) noexcept {
    required_ = v;
    return *this;
  }
  /// The conversion of the argument's words; Flag also makes the action SetTrue.
  constexpr Arg& value_type(ValueType v) noexcept {
    type_ = v;
    if (v == ValueType::Flag) action_ = Action::SetTrue;
    return *this;
  }
  /// What an occurrence does; SetTrue also makes the value type Flag.
  constexpr Arg& action(Action v) noexcept {
    action_ = v;
    if (v == Action::SetTrue) type_ = ValueType::Flag;
    return *this;
  }
  /// One-line help text.
  constexpr Arg& help(std::string_view v) noexcept {
    help_ = v;
    return *this;
  }
  /// Help text shown by `--help` instead of the one-line text.
  constexpr Arg& long_help(std::string_view v) noexcept {
    long_help_ = v;
    return *this;
  }
  /// Long option name, written `--name`; makes the argument an option or flag.
  constexpr Arg& long_name(std::string_view v) noexcept {
    long_name_ = v;
    return *this;
  }
  /// Short option name, written `-c`; makes the argument an option or flag.
  constexpr Arg& short_name(char v) noexcept {
    short_name_ = v;
    return *this;
  }
  /// Text taken, and converted by the value type, when the argument is omitted.
  constexpr Arg& default_value(std::string_view v) noexcept {
    default_value_ = v;
    has_default_ = true;
    return *this;
  }
  /// Ids of arguments of the same command that may not be given with this one.
  constexpr Arg& conflicts_with(std::span<const std::string_view> ids) noexcept {
    conflicts_ = ids;
    return *this;
  }
  /// Ids of arguments of the same command that must be given too whenever this one is;
  /// the id of the command's group stands for any one of its members.
  constexpr Arg& needs(std::span<const std::string_view> ids) noexcept {
    needs_ = ids;
    return *this;
  }
  /// Stands alone: given, no other argument of its command may be.
  constexpr Arg& exclusive(bool v = true) noexcept {
    exclusive_ = v;
    return *this;
  }
  /// The words a value may be, as written, in the order help lists them and completion
  /// offers them; any other word is refused.
  constexpr Arg& allowed_values(std::span<const std::string_view> words) noexcept {
    allowed_values_ = words;
    return *this;
  }
  /// Refuses each value `rule` gives a reason for, as the value types refuse theirs
  /// ("invalid value '' for '--name <NAME>': REASON").
  constexpr Arg& value_rule(ValueRule rule) noexcept {
    value_rule_ = rule;
    return *this;
  }
  /// The value (auto, always or never) decides whether the program's help and errors are
  /// styled: a refusal of a line that gives it by its long name among the root's leading
  /// options records the choice (`ErrorFacts::color`), wherever the refusal arises.
  constexpr Arg& chooses_color(bool v = true) noexcept {
    chooses_color_ = v;
    return *this;
  }
  /// One or more values per occurrence (positional lists) instead of exactly one.
  constexpr Arg& multiple_values(bool v = true) noexcept {
    multiple_values_ = v;
    return *this;
  }
  /// Once the first value is read, every remaining word is a value of this argument.
  constexpr Arg& trailing(bool v = true) noexcept {
    trailing_ = v;
    return *this;
  }
  /// Left out of help.
  constexpr Arg& hidden(bool v = true) noexcept {
    hidden_ = v;
    return *this;
  }
  /// Name of the value source whose function, registered by the program, offers this
  /// argument's values at completion (values only the running program knows).
  constexpr Arg& value_source(std::string_view name) noexcept {
    value_source_ = name;
    return *this;
  }

  [[nodiscard]] constexpr std::string_view id() const noexcept { return id_; }
  [[nodiscard]] constexpr std::string_view get_value_name() const noexcept { return value_name_; }
  [[nodiscard]] constexpr bool is_required() const noexcept { return required_; }
  [[nodiscard]] constexpr ValueType get_value_type() const noexcept { return type_; }
  [[nodiscard]] constexpr Action get_action() const noexcept { return action_; }
  [[nodiscard]] constexpr std::string_view get_help() const noexcept { return help_; }
  [[nodiscard]] constexpr std::string_view get_long_help() const noexcept { return long_help_; }
  [[nodiscard]] constexpr std::string_view get_long_name() const noexcept { return long_name_; }
  [[nodiscard]] constexpr char get_short_name() const noexcept { return short_name_; }
  [[nodiscard]] constexpr bool has_default() const noexcept { return has_default_; }
  [[nodiscard]] constexpr std::string_view get_default() const noexcept { return default_value_; }
  [[nodiscard]] constexpr std::span<const std::string_view> get_conflicts() const noexcept { return conflicts_; }
  [[nodiscard]] constexpr std::span<const std::string_view> get_needs() const noexcept { return needs_; }
  [[nodiscard]] constexpr bool is_exclusive() const noexcept { return exclusive_; }
  [[nodiscard]] constexpr std::span<const std::string_view> get_allowed_values() const noexcept {
    return allowed_values_;
  }
  [[nodiscard]] constexpr bool is_color_choice() const noexcept { return chooses_color_; }
  /// The value rule, or nullptr when there is none.
  [[nodiscard]] constexpr ValueRule get_value_rule() const noexcept { return value_rule_; }
  [[nodiscard]] constexpr bool takes_multiple_values() const noexcept { return multiple_values_; }
  [[nodiscard]] constexpr bool is_trailing() const noexcept { return trailing_; }
  [[nodiscard]] constexpr bool is_hidden() const noexcept { return hidden_; }
  [[nodiscard]] constexpr std::string_view get_value_source() const noexcept { return value_source_; }
  /// No long or short name: the argument takes words by position.
  [[nodiscard]] constexpr bool is_positional() const noexcept { return long_name_.empty() && short_name_ == 0; }
  /// A named argument that takes no value.
  [[nodiscard]] constexpr bool is_flag() const noexcept { return action_ == Action::SetTrue; }

 private:
  std::string_view id_;
  std::string_view value_name_;
  std::string_view help_;
  std::string_view long_help_;
  std::string_view long_name_;
  std::string_view default_value_;
  std::string_view value_source_;
  std::span<const std::string_view> conflicts_;
  std::span<const std::string_view> needs_;
  std::span<const std::string_view> allowed_values_;
  ValueRule value_rule_ = nullptr;
  char short_name_ = 0;
  ValueType type_ = ValueType::Text;
  Action action_ = Action::Store;
  bool required_ = false;
  bool has_default_ = false;
  bool multiple_values_ = false;
  bool trailing_ = false;
  bool hidden_ = false;
  bool exclusive_ = false;
  bool chooses_color_ = false;
};

/// A named set of a command's arguments; it can require one of them, or forbid several together.
class ArgGroup {
 public:
  constexpr explicit ArgGroup(std::string_view id) noexcept : id_(id) {}

  /// Ids of the member arguments.
  constexpr ArgGroup& members(std::span<const std::string_view> ids) noexcept {
    members_ = ids;
    return *this;
  }
  /// Whether several members may be given together (when false, a second is a conflict).
  constexpr ArgGroup& multiple(bool v = true) noexcept {
    multiple_ = v;
    return *this;
  }
  /// Whether at least one member must be given.
  constexpr ArgGroup& required(bool v = true) noexcept {
    required_ = v;
    return *this;
  }

  [[nodiscard]] constexpr std::string_view id() const noexcept { return id_; }
  [[nodiscard]] constexpr std::span<const std::string_view> get_members() const noexcept { return members_; }
  [[nodiscard]] constexpr bool is_multiple() const noexcept { return multiple_; }
  [[nodiscard]] constexpr bool is_required() const noexcept { return required_; }

 private:
  std::string_view id_;
  std::span<const std::string_view> members_;
  bool multiple_ = false;
  bool required_ = false;
};

/// What an extra section of a command's documentation is about; each format gives it
/// its conventional title and place.
enum class SectionKind : std::uint8_t {
  ExitStatus,   ///< each status the program exits with, and when
  Environment,  ///< each environment variable the program reads
  Files,        ///< each file the program reads or writes
  Examples,     ///< command lines that work, each with what it shows
  SeeAlso,      ///< related pages, such as "quib-gen(1)"
  Other,        ///< a section of the command's own, titled by `Section::title`
};

/// One entry of an extra section.
struct SectionEntry {
  /// What the entry is about: a status ("2"), a variable, a file, a page ("quib-gen(1)"),
  /// or an example's command line as typed in a shell.
  std::string_view term;
  /// What it means, or what an example does.
  std::string_view text;
  /// For an example: what it writes on standard output, exactly; empty when nothing.
  std::string_view output;
};

/// A section of a command's documentation beyond its arguments: the manual page and the
/// Markdown reference show it, and so does `--help` (the long help), examples excepted.
struct Section {
  SectionKind kind = SectionKind::Other;
  /// The title of a section of kind Other, as a manual page heads it ("JSON OUTPUT").
  std::string_view title;
  /// Running text before the entries; may be empty.
  std::string_view text;
  std::span<const SectionEntry> entries;
};

/// A command: its word, texts, settings, arguments and commands of its own.
class Command {
 public:
  explicit Command(std::string_view name) noexcept : name_(name) {}

  /// One-line description: the parent's list of commands and the head of the help.
  Command& about(std::string_view v) noexcept {
    about_ = v;
    return *this;
  }
  /// Description shown by `--help` instead of the one-line text.
  Command& long_about(std::string_view v) noexcept {
    long_about_ = v;
    return *this;
  }
  /// Version text; enables `-V`/`--version` on this command only.
  Command& version(std::string_view v) noexcept {
    version_ = v;
    return *this;
  }
  /// Parses like any other command but is left out of the parent's list.
  Command& hidden(bool v = true) noexcept {
    hidden_ = v;
    return *this;
  }
  /// Kept for older callers: parsed like any other command, and a program may tell its
  /// user what to use instead. `replacement` is that, as typed after the program's name
  /// ("live signoff", "send --reply-to"); empty when nothing replaces the command.
  Command& deprecated(std::string_view replacement = {}) noexcept {
    deprecated_ = true;
    replacement_ = replacement;
    return *this;
  }
  /// The command reads its standard input (a body, a payload): a fact for what runs it
  /// and for the pages, not for parsing.
  Command& reads_input(bool v = true) noexcept {
    reads_input_ = v;
    return *this;
  }
  /// Further words that select this command; never shown in help.
  Command& aliases(std::span<const std::string_view> v) noexcept {
    aliases_ = v;
    return *this;
  }
  /// A parse that matches this command must match one of its commands too.
  Command& subcommand_required(bool v = true) noexcept {
    subcommand_required_ = v;
    return *this;
  }
  /// Nothing after the command's word refuses the parse with this command's help.
  Command& help_when_bare(bool v = true) noexcept {
    help_when_bare_ = v;
    return *this;
  }
  /// Sections of the documentation beyond the arguments (examples, exit status, ...), in
  /// the order they are shown. The table must outlive the command.
  Command& sections(std::span<const Section> v) noexcept {
    sections_ = v;
    return *this;
  }
  /// The command's argument group.
  Command& group(ArgGroup v) noexcept {
    group_ = v;
    has_group_ = true;
    return *this;
  }
  /// Appends an argument; declaration order is positional order and help order.
  Command& arg(const Arg& v) {
    if (!borrowed_args_.empty()) {
      // Appending to a borrowed table: own a copy of it first.
      owned_args_.assign(borrowed_args_.begin(), borrowed_args_.end());
      borrowed_args_ = {};
    }
    owned_args_.push_back(v);
    return *this;
  }
  /// Appends a table of arguments that outlives the command, such as a constant array,
  /// without copying it: a grammar declared as constants builds its tree for free.
  Command& args(std::span<const Arg> table) {
    if (owned_args_.empty() && borrowed_args_.empty()) {
      borrowed_args_ = table;
    } else {
      for (const Arg& a : table) arg(a);
    }
    return *this;
  }
  /// Appends a command of this command's own; declaration order is help order.
  Command& subcommand(Command v) {
    subcommands_.push_back(std::move(v));
    return *this;
  }
  /// Appends a new command with this word and returns it, to be declared in place
  /// instead of being built apart and moved in. The reference holds until the next
  /// command is appended beyond the room `reserve` made.
  Command& add_subcommand(std::string_view name) { return subcommands_.emplace_back(name); }
  /// Room for this many arguments and commands, so that building allocates once each.
  Command& reserve(std::size_t args, std::size_t subcommands) {
    owned_args_.reserve(args);
    subcommands_.reserve(subcommands);
    return *this;
  }

  [[nodiscard]] std::string_view name() const noexcept { return name_; }
  [[nodiscard]] std::string_view get_about() const noexcept { return about_; }
  [[nodiscard]] std::string_view get_long_about() const noexcept { return long_about_; }
  [[nodiscard]] std::string_view get_version() const noexcept { return version_; }
  [[nodiscard]] bool is_hidden() const noexcept { return hidden_; }
  [[nodiscard]] bool is_deprecated() const noexcept { return deprecated_; }
  [[nodiscard]] bool reads_input() const noexcept { return reads_input_; }
  /// What to use instead of a deprecated command; empty when nothing replaces it.
  [[nodiscard]] std::string_view get_replacement() const noexcept { return replacement_; }
  [[nodiscard]] std::span<const std::string_view> get_aliases() const noexcept { return aliases_; }
  [[nodiscard]] std::span<const Section> get_sections() const noexcept { return sections_; }
  [[nodiscard]] bool is_subcommand_required() const noexcept { return subcommand_required_; }
  [[nodiscard]] bool is_help_when_bare() const noexcept { return help_when_bare_; }
  /// The argument group, or nullptr when none was declared.
  [[nodiscard]] const ArgGroup* get_group() const noexcept { return has_group_ ? &group_ : nullptr; }
  [[nodiscard]] std::span<const Arg> get_args() const noexcept {
    return borrowed_args_.empty() ? std::span<const Arg>(owned_args_) : borrowed_args_;
  }
  [[nodiscard]] std::span<const Command> get_subcommands() const noexcept { return subcommands_; }
  /// The argument with this id, or nullptr.
  [[nodiscard]] const Arg* find_arg(std::string_view id) const noexcept;
  /// The command selected by this exact word (declared word or alias), or nullptr.
  [[nodiscard]] const Command* find_subcommand(std::string_view word) const noexcept;

 private:
  std::string_view name_;
  std::string_view about_;
  std::string_view long_about_;
  std::string_view version_;
  std::string_view replacement_;
  std::span<const std::string_view> aliases_;
  std::span<const Section> sections_;
  ArgGroup group_{""};
  // Arguments appended one by one are owned; a table appended whole is borrowed.
  std::vector<Arg> owned_args_;
  std::span<const Arg> borrowed_args_;
  std::vector<Command> subcommands_;
  bool has_group_ = false;
  bool hidden_ = false;
  bool deprecated_ = false;
  bool reads_input_ = false;
  bool subcommand_required_ = false;
  bool help_when_bare_ = false;
};

}  // namespace quib::cmdline
