// What each kind of output escapes of text that came from its input (a word, a value, a
// file name, a string read from a file), so that no control character of it reaches a
// terminal or a report raw: one table, one row per kind, asked by every writer. The
// styles a program adds itself are not input and are not escaped.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quib::cmdline {

/// The kinds of output that show text from input, each a row of the table of escapes.
/// Every row escapes the C0 characters (U+0000-U+001F), DEL and C1 (U+0080-U+009F); they
/// differ in what else they escape and in how an escape is written.
enum class Escaping : std::uint8_t {
  /// Text for people: a word quoted in a message, an answer, a report, a file name. Tab,
  /// line feed, carriage return and NUL are written `\t`, `\n`, `\r`, `\0`, the other
  /// controls `\u{1b}` (lower-case hex); ill-formed UTF-8 becomes U+FFFD. Nothing else
  /// changes, a backslash included.
  Message,
  /// Text for people over several lines (release notes, a paragraph of a report): as
  /// Message, but a line feed stays a line break.
  Lines,
  /// A text kept on one line (a refusal's one-line form, a batch's answers): as Message,
  /// and a backslash is written `\\`.
  OneLine,
  /// Inside the double quotes of a record's text form: as OneLine, a double quote written
  /// `\"`, and every code point that would not show as itself on a line (format
  /// characters, separators, joining marks, unassigned ones) written `\u{200b}`; each byte
  /// of ill-formed UTF-8 is written `\xFF` (upper-case hex), so none is lost.
  Quoted,
  /// The contents of a JSON string: `\"`, `\\`, `\b`, `\f`, `\n`, `\r` and `\t`, the other
  /// controls `\u001b`; ill-formed UTF-8 becomes U+FFFD. A JSON reader gives back the text,
  /// with the ill-formed bytes replaced.
  Json,
};

/// Appends `text` with the escapes of its row of the table.
void append_escaped(std::string& out, std::string_view text, Escaping escaping);

/// Appends a word, value or name from input in single quotes for a message (`'--colr'`),
/// escaped as Escaping::Message says: the one way every message quotes what it was given.
void append_quoted(std::string& out, std::string_view word);

}  // namespace quib::cmdline
