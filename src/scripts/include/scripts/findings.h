// What a script check finds, one model for every report format: the rules with their
// stable ids, a finding at its place, and the writers of the formats that take findings
// alone (SARIF 2.1.0, checkstyle XML, GitHub's workflow commands).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quib::scripts {

/// How a report format ranks a finding.
enum class Level : std::uint8_t { Error, Warning, Note };

/// The kinds of finding, each a rule with a stable id.
enum class RuleKind : std::uint8_t {
  Refused,
  NotCheckable,
  Unseen,
  SwallowedOption,
  Unreadable,
  CarriageReturn,
  NulByte,
  TooManyWords,
  UnreadableFile,
};

/// A rule: its id (never reused, never renumbered), a name, its level and what it means.
struct Rule {
  RuleKind kind;
  std::string_view id;
  std::string_view name;
  Level level;
  std::string_view help;  ///< begins with the name
};

/// Every rule, in the order of RuleKind.
inline constexpr std::array<Rule, 9> rules{{
    {RuleKind::Refused, "QP001", "refused-call", Level::Error,
     "refused-call: quib would refuse this call: the words a shell gives it do not parse. The message is quib's own."},
    {RuleKind::NotCheckable, "QP002", "not-checkable", Level::Note,
     "not-checkable: whether quib takes this call depends on what the shell makes of a word (the command word, a word "
     "it may "
     "split or drop, a value no stand-in fits): known only when the script runs."},
    {RuleKind::Unseen, "QP003", "unseen-call", Level::Warning,
     "unseen-call: the shell runs a program, or a string, that comes from an expansion the check cannot resolve: if it "
     "is quib, "
     "the check cannot see the call. --strict fails on it."},
    {RuleKind::SwallowedOption, "QP004", "swallowed-option", Level::Warning,
     "swallowed-option: a list that takes every word after its first also takes an option written after it: put the "
     "options before "
     "the list, or write -- before it to mean the words."},
    {RuleKind::Unreadable, "QP005", "unreadable", Level::Error,
     "unreadable: a part of the script no shell reads (an unclosed quote, a stray ')'): reading goes on at the next "
     "line, and "
     "the calls in it went unchecked."},
    {RuleKind::CarriageReturn, "QP006", "carriage-return", Level::Error,
     "carriage-return: the line ends in CR LF: bash reads the CR as part of the line's last word, so 'then\\r' is no "
     "reserved word "
     "and a value ends in a CR. Save the script with LF line ends."},
    {RuleKind::NulByte, "QP007", "nul-byte", Level::Error,
     "nul-byte: the script holds a NUL byte: bash refuses to run it, or drops the byte where it stands."},
    {RuleKind::TooManyWords, "QP008", "too-many-words", Level::Error,
     "too-many-words: a brace expansion makes more words than the check follows (4096): the call went unchecked."},
    {RuleKind::UnreadableFile, "QP009", "unreadable-file", Level::Error,
     "unreadable-file: the file could not be read, or is larger than the check reads (16 MiB): none of its calls were "
     "checked."},
}};

[[nodiscard]] constexpr const Rule& rule_of(RuleKind kind) noexcept { return rules[static_cast<std::size_t>(kind)]; }

/// The rule a suppression comment names, by id or name; null for none.
[[nodiscard]] const Rule* rule_named(std::string_view word) noexcept;

/// One finding, where it stands.
struct Finding {
  RuleKind rule = RuleKind::Refused;
  std::string_view file;
  std::size_t line = 0;               ///< from 1; 0 for the file as a whole
  std::size_t column = 0;             ///< from 1, in bytes
  std::size_t code_point_column = 0;  ///< the same in code points
  std::string message;
  std::string fingerprint;  ///< the same when lines are inserted above it
};

/// The formats a script check reports in.
enum class ReportFormat : std::uint8_t { Gcc, Json, Sarif, Checkstyle, Github };

/// The format a `--format` word names; nothing for an unknown word.
[[nodiscard]] std::optional<ReportFormat> report_format(std::string_view name) noexcept;

/// Writes the findings of a check in one format, appending to `out`.
class FindingWriter {
 public:
  virtual ~FindingWriter() = default;
  virtual void begin(std::string& out) = 0;
  virtual void finding(std::string& out, const Finding& finding) = 0;
  /// `status` is the one the check exits with.
  virtual void end(std::string& out, int status) = 0;
};

/// The writer of a format that reports findings alone; null for gcc and json, whose
/// answers the check writes call by call.
[[nodiscard]] std::unique_ptr<FindingWriter> finding_writer(ReportFormat format);

/// A fingerprint of `key` (64-bit FNV-1a, 16 hex digits).
[[nodiscard]] std::string fingerprint_of(std::string_view key);

}  // namespace quib::scripts
