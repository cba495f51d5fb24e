// What quib-parse's manual page and long help say beyond its options: examples that
// work as shown, the JSON answer, the batch input, every exit status and the
// environment it reads. The examples are run by the tests, which compare what each
// writes with what is shown.
#pragma once

#include <array>

#include <quib/cmdline/command.h>
#include <quib/cmdline/terminal.h>

namespace inspect::page {

inline constexpr std::array<quib::cmdline::SectionEntry, 6> examples{{
    {"quib-parse live start waffle --period 600", "Show the record a quib command line parses into:",
     "Live { command: Start { id: \"waffle\", period: Some(600) } }\n"},
    {"quib-parse setup --help",
     "Show quib's help for a command: every word after the first that is not the inspector's own is quib's:",
     "Register a perch (listener inbox)\n\nUsage: quib setup <ID> [MODE]\n\nArguments:\n  <ID>\n  [MODE]  [default: "
     "listen]\n\nOptions:\n  -h, --help  Print help\n"},
    {"quib-parse --json live start waffle", "Answer with one JSON object, for a program to read:",
     R"({"ok":true,"text":"Live { command: Start { id: \"waffle\", period: None } }","record":{"variant":"Live","command":{"variant":"Start","id":"waffle","period":null}},"args":["live","start","waffle"],"outcome":"record","status":0,"hidden":false,"deprecated":false})"
     "\n"},
    {"quib-parse --json reply bob",
     "A command kept for older callers still parses; the answer carries the warning quib gives:",
     R"({"ok":true,"text":"Reply { sender: \"bob\", my_id: None }","record":{"variant":"Reply","sender":"bob","my_id":null},"args":["reply","bob"],"warning":"'quib reply' is deprecated; use 'quib send --reply-to' instead","outcome":"record","status":0,"hidden":true,"deprecated":true})"
     "\n"},
    {"printf '%s\\n' '[\"setup\",\"A\"]' '[\"ring\",\"bob\"]' | quib-parse --batch",
     "Answer a batch of command lines, one JSON array of words per line, each answer after its line's number:",
     "1: Setup { id: \"A\", mode: \"listen\" }\n2: Ring { target: \"bob\", from: None }\n"},
    {"quib-parse lve 2>/dev/null; echo $?", "A refused command line exits with status 2:", "2\n"},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 12> json_fields{{
    {"ok", "true when a record came of the line; false for a refusal, help and version requests included.", {}},
    {"outcome",
     "record, report (help or version, asked for) or refusal; unreadable for a batch line that is no JSON "
     "array of strings.",
     {}},
    {"status", "The exit status a single run gives: 0 for a record or a report, 2 for a refusal.", {}},
    {"text", "The record's text form, as the inspector prints it without --json.", {}},
    {"record",
     "The record as an object: \"variant\" names the command, then each field by its name; the live group's "
     "record holds its own command's in \"command\".",
     {}},
    {"args",
     "The record's canonical words after the program's name: the command's own word (never an alias), its "
     "fields in order, defaults left out, --name=VALUE for a value that begins with a hyphen and -- before such "
     "a positional. Given back to the inspector they give the same answer.",
     {}},
    {"hidden, deprecated",
     "Whether the command is left out of help, and whether it is kept for older callers only.",
     {}},
    {"warning",
     "Only for a command kept for older callers: the warning quib gives, such as 'quib reply' is deprecated; use "
     "'quib send --reply-to' instead.",
     {}},
    {"kind", "The refusal's kind, such as InvalidSubcommand or DisplayHelp.", {}},
    {"message", "The refusal's text as quib shows it, never styled.", {}},
    {"command, word, word_index, arguments, suggestion",
     "For a refusal or report, what the parser knew: the words leading to the command concerned, the offending word "
     "and its place after quib (null when none is to blame), the arguments involved as help names them, and what "
     "the tip proposes.",
     {}},
    {"expansion",
     "Only with --shell: the words of the line a shell would expand ($, backquotes, globs, a leading ~), read "
     "as written.",
     {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 3> batch_input{{
    {"--batch",
     "Standard input holds one JSON array of words per line. Each non-blank line gets one answer, in order, "
     "after its line number (blank lines count): with --json the object above with \"line\":N first; without "
     "it, N: and the record's text form or the refusal's one-line form (Kind: message, line breaks written "
     "\\n), and for a hidden or deprecated command one more line N: note: saying so. A line that is no JSON "
     "array of strings is answered with kind BadInput (outcome unreadable) and the batch goes on.",
     {}},
    {"--shell",
     "Each line is a command line as it stands in a POSIX shell script, read as the shell reads it with "
     "nothing expanded and nothing run: quotes and backslashes are removed by the shell's rules, a leading "
     "quib word may be there or not, blank lines and comments (a # that begins a word) are counted but get no "
     "answer. A word the shell would expand ($ or a backquote outside single quotes, an unquoted *, ? or [, a "
     "leading unquoted ~) is read as written, and the answer says so: the expansion field, or a line N: note: "
     "depends on the shell's expansion of '$TARGET', read as written. A line that is not one simple command is "
     "BadInput: an unclosed quote, backquote, $( or ${; an operator (|, &&, ;, >: pipes, lists and redirections "
     "are not followed, so write the quib command alone); a backslash at the end of the line.",
     {}},
    {"--check",
     "The batch exits 1 when a line was refused or could not be read, and writes one line on standard error, "
     "such as: quib-parse: 18 lines read, 13 answered: 3 refused, 2 unreadable, 1 depending on the shell's "
     "expansion, 1 deprecated, 2 hidden. Help and version lines are reports, not refusals.",
     {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 3> exit_statuses{{
    {"0", "A record; quib's or the inspector's help or version; a batch answered to its end.", {}},
    {"1",
     "Reading standard input or writing standard output failed; the reason is on standard error. Or a batch "
     "checked with --check had a line refused or unreadable.",
     {}},
    {"2",
     "A refused quib command line, a bare one included; or a mistake in the inspector's own command line (an "
     "option given twice, WORDs after --batch, --shell or --check without --batch).",
     {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 1> see_also{{{"quib-gen(1)", {}, {}}}};

inline constexpr std::array<quib::cmdline::Section, 6> sections{{
    {quib::cmdline::SectionKind::Other, "JSON OUTPUT",
     "With --json, standard output holds one JSON object on one line for each command line, and standard error "
     "nothing; the exit status is the same as without it; a batch answer has \"line\":N first. A record is answered "
     "{\"ok\":true,\"text\":...,\"record\":...,\"args\":[...]}, a refusal {\"ok\":false,\"kind\":...,\"message\":...}. "
     "A string that is not UTF-8 (only a path can hold one) shows each bad byte as U+FFFD. The fields:",
     json_fields},
    {quib::cmdline::SectionKind::Other, "BATCH INPUT",
     "With --batch, one answer for each line of standard input:", batch_input},
    {quib::cmdline::SectionKind::ExitStatus, {}, {}, exit_statuses},
    {quib::cmdline::SectionKind::Environment,
     {},
     "How help and errors look on a terminal; --color decides over all of these. JSON and batch answers are never "
     "styled.",
     quib::cmdline::terminal_environment},
    {quib::cmdline::SectionKind::Examples, {}, {}, examples},
    {quib::cmdline::SectionKind::SeeAlso, {}, {}, see_also},
}};

}  // namespace inspect::page
