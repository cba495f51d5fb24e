// What quib-parse's manual page and long help say beyond its options: examples that
// work as shown, the JSON answer, every exit status and the environment it reads. The
// examples are run by the tests, which compare what each writes with what is shown.
#pragma once

#include <array>

#include "cmdline/command.h"
#include "cmdline/terminal.h"

namespace inspect::page {

inline constexpr std::array<cmdline::SectionEntry, 6> examples{{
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

inline constexpr std::array<cmdline::SectionEntry, 12> json_fields{{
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
     "The record's canonical words after the program's name: the command's own word, its fields in order, "
     "defaults left out. Given back to the inspector they give the same answer.",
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

inline constexpr std::array<cmdline::SectionEntry, 3> exit_statuses{{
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

inline constexpr std::array<cmdline::SectionEntry, 1> see_also{{{"quib-gen(1)", {}, {}}}};

inline constexpr std::array<cmdline::Section, 5> sections{{
    {cmdline::SectionKind::Other, "JSON OUTPUT",
     "With --json, standard output holds one JSON object on one line for each command line, and standard error "
     "nothing; the exit status is the same as without it; a batch answer has \"line\":N first. A record is answered "
     "{\"ok\":true,\"text\":...,\"record\":...,\"args\":[...]}, a refusal {\"ok\":false,\"kind\":...,\"message\":...}. "
     "The fields:",
     json_fields},
    {cmdline::SectionKind::ExitStatus, {}, {}, exit_statuses},
    {cmdline::SectionKind::Environment,
     {},
     "How help and errors look on a terminal; --color decides over all of these. JSON and batch answers are never "
     "styled.",
     cmdline::terminal_environment},
    {cmdline::SectionKind::Examples, {}, {}, examples},
    {cmdline::SectionKind::SeeAlso, {}, {}, see_also},
}};

}  // namespace inspect::page
