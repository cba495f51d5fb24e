// What quib-parse's manual page and long help say beyond its options: examples that
// work as shown, the JSON answer, the batch input, every exit status and the
// environment it reads. The examples are run by the tests, which compare what each
// writes with what is shown.
#pragma once

#include <array>

#include <quib/cmdline/command.h>
#include <quib/cmdline/terminal.h>
#include "scripts/findings.h"

namespace quib_parse::page {

inline constexpr std::array<quib::cmdline::SectionEntry, 10> examples{{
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
    {R"(printf '%s\n' '["setup","A"]' '["ring","bob"]' | quib-parse --batch)",
     "Answer a batch of command lines, one JSON array of words per line, each answer after its line's number:",
     "1: Setup { id: \"A\", mode: \"listen\" }\n2: Ring { target: \"bob\", from: None }\n"},
    {"quib-parse lve 2>/dev/null; echo $?", "A refused command line exits with status 2:", "2\n"},
    {R"(printf 'if quib whoami; then\n  quib send lead "$MSG" --deferred >/dev/null\nfi\n' > hook.sh)",
     "Write a small hook, for the examples that follow:", ""},
    {"quib-parse --script --check hook.sh",
     "Check every quib call of a script where it stands; a value from the shell is not judged, and the note says "
     "which argument takes it:",
     "hook.sh:1:4: Whoami\nhook.sh:2:3: Send { target: \"lead\", from: Some(\"$MSG\"), reply_to: None, deferred: "
     "true }\nhook.sh:2:3: note: depends on the shell: '$MSG' as [FROM]; values from the shell are not judged\n"
     "quib-parse: 1 file, 2 calls found: 0 refused, 0 not checkable, 0 unreadable, 0 warned, 0 deprecated, 0 "
     "hidden\n"},
    {R"(mkdir -p bin && printf '#!/bin/sh\nexec quib-parse --stand-in -- "$@"\n' > bin/quib && chmod +x bin/quib)",
     "Make a stand-in quib for the hook's own tests: a two-line script named quib, first on the test's PATH:", ""},
    {"MSG=hello QUIB_PARSE_LOG=calls.log PATH=\"$PWD/bin:$PATH\" sh hook.sh && quib-parse --batch --check < calls.log",
     "Run the hook with it: each call gets the status quib's parse would give, nothing is carried out, and the log "
     "holds one JSON answer per call, which a checked batch reads back:",
     "1: Whoami\n2: Send { target: \"lead\", from: Some(\"hello\"), reply_to: None, deferred: true }\nquib-parse: 2 "
     "lines read, 2 answered: 0 refused, 0 unreadable, 0 depending on the shell's expansion, 0 deprecated, 0 "
     "hidden\n"},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 19> json_fields{{
    {"ok", "true when a record came of the line; false for a refusal, help and version requests included.", {}},
    {"outcome",
     "record, report (help or version, asked for) or refusal; unreadable for a batch line that is no JSON "
     "array of strings, or a part of a script that could not be read; not_checkable for a script's call whose "
     "command word comes from the shell; unseen for a place where a script runs what the check cannot see; misread "
     "for a CR LF line end or a NUL byte.",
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
     "Only with --shell and --script: the words of the line a shell would expand ($, backquotes, globs, a leading ~), "
     "read as written.",
     {}},
    {"file, line, column",
     "Only with --script, first: the script's name as given (- for standard input) and where the call's program "
     "word stands, from 1, the column in bytes; null for a file that could not be read.",
     {}},
    {"from_shell",
     "Only with --script: for each word the shell makes, its \"word\" as written, the \"argument\" that takes it as "
     "help names it (null when none is known) and \"shown_as\", the value the record shows in its place (\"0\") when "
     "the parser could not take it as written, otherwise null.",
     {}},
    {"warnings",
     "With --script, and in a batch for a line that has any: what the check warns of in the call, such as an "
     "option taken as a word of a list.",
     {}},
    {"word_line, word_column",
     "Only with --script, after warnings: where the word at fault stands (the word a refusal blames, the word a "
     "call is not checkable for); the call's own place otherwise. line and column stay the call's.",
     {}},
    {"via",
     "Only with --script: how the check saw quib when the program word is not plainly quib (a variable assigned "
     "quib, xargs, find -exec or parallel adding words from their input); null otherwise.",
     {}},
    {"rule",
     "Only with --script: the id of the rule the answer is a finding of (see RULES), or null for a call with "
     "nothing to find.",
     {}},
    {"summary",
     "Only with --script: the last object, {\"summary\":{...},\"status\":N}, with the counts files, "
     "unreadable_files, calls, refused, not_checkable, unreadable, warned, deprecated, hidden, unseen, misread and "
     "silenced, and the status the run exits with.",
     {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 3> batch_input{{
    {"--batch",
     "Standard input holds one JSON array of words per line. Each non-blank line gets one answer, in order, "
     "after its line number (blank lines count): with --json the object above with \"line\":N first; without "
     "it, N: and the record's text form or the refusal's one-line form (Kind: message, line breaks written "
     "\\n), and for a hidden or deprecated command one more line N: note: saying so. A line that is no JSON "
     "array of strings and nothing more (a NUL byte or any bytes after it included), or is longer than 1048576 "
     "bytes, is answered with kind BadInput (outcome unreadable) and the batch goes on; a longer line is read "
     "past, not kept, so the batch needs little memory however long its input.",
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

inline constexpr std::array<quib::cmdline::SectionEntry, 9> script_input{{
    {"--script FILE...",
     "Each FILE is read as a bash script, nothing expanded or run, and every call of quib a shell would make is "
     "answered: after ;, &&, ||, |, & and !, inside if, while, until, for, case, { }, ( ), function bodies and "
     "$( ) or backquoted substitutions, in the strings trap, eval, sh -c (or bash -c), env -S, flock -c and watch "
     "run, after NAME=value words and the wrappers exec, command, builtin, env, nohup, time, timeout, nice, sudo, "
     "setsid, flock, stdbuf, ionice and chrt (written as paths too, /usr/bin/env), with a program word quib, "
     "quib.exe or a path ending in /quib, or a variable the script assigns one of those (QUIB=${QUIB:-quib}; "
     "\"$QUIB\" ring lead). The command of xargs, find -exec/-execdir and parallel is checked for the words it "
     "has; the words they take from input are values from the shell. Braces are expanded as bash expands them "
     "({lead,waffle}, {1..3}, {01..10..2}, nested, quotes and escapes kept) unless another expansion stands beside "
     "them, which makes the words the shell's. Redirections (>/dev/null, 2>&1, <<EOF, <<<) are "
     "not words; here-document bodies are no commands; a backslash at the end of a line continues the command; "
     "[[ ]], arrays, $(( )) and <( ) are read as bash reads them. A script may hold 16 MiB: a larger or endless "
     "one is answered FILE: BadInput: cannot read the file, and read no further.",
     {}},
    {"Answers",
     "One line per call, in the order of the script and written as it is found: FILE:LINE:COLUMN: and the "
     "answer a batch line gets (the record's text form or Kind: message), then the call's place before each note: "
     "line. A refusal, a NotCheckable answer and a warning: line stand at the word at fault (a continued line's "
     "word, a word inside an sh -c string). Lines without a call get no answer. A part the reader cannot read (an "
     "unclosed quote, a stray ')') is answered BadInput at its place, and reading goes on at the next line; a "
     "carriage return that ends a line and a NUL byte are answered BadInput where they stand (a shell misreads "
     "them); a program word or a string the shell makes, which may be quib, gets a warning: line (a call the check "
     "cannot see); a file that cannot be read, FILE: BadInput: cannot read the file: and the reason.",
     {}},
    {"Values from the shell",
     "A word the shell makes (\"$PERIOD\", ${T:-500}, $(...)) is never refused for its value: the parser is given it "
     "as written, and where it cannot take it so, 0 in the place of each expansion; the note names each such word "
     "and the argument it goes to, such as note: depends on the shell: '$PERIOD' as --period <PERIOD> (shown as "
     "0); values from the shell are not judged. A call whose command word comes from the shell, or whose "
     "refusal a word the shell may split or drop could mend (\"$@\" or an unquoted $VAR where a word is too many "
     "or one is missing), is answered NotCheckable (outcome not_checkable), never refused. What no value could mend, "
     "an unknown option written out, a missing argument, a mistyped command "
     "word, is refused as always.",
     {}},
    {"Warnings",
     "A list that takes every word after its first also takes the command's own options written after it: quib "
     "new-alarm ID 10m \"check the build\" --message-file F puts --message-file and F in the message. The call "
     "gets a warning: line naming the word and the option; put the options before the list, or write -- before "
     "it to mean the words. A hidden or deprecated command keeps its note: line.",
     {}},
    {"--check",
     "With --script: status 0 when every call parses (warnings, unseen calls, reports and calls not checkable "
     "included), 1 when a call is refused or a line is misread (CR LF, NUL), 3 when a file or a part of a script "
     "could not be read (some calls then went unchecked). With --format gcc one line on standard error sums up, "
     "such as: quib-parse: 1 file, 22 calls found: 1 refused, 1 not checkable, 0 unreadable, 1 warned, 1 "
     "deprecated, 2 hidden, then N not seen, N misread by a shell and N silenced when there are any; the other "
     "formats leave standard error empty. Without --check the status is 0 once all is answered, unless a file "
     "could not be read (3).",
     {}},
    {"--strict",
     "Checks as --check does, and a warning or a call the check cannot see fails the check with status 1 as a "
     "refused call does.",
     {}},
    {"--format FORMAT",
     "gcc (the default: the answers above), json (as --json), sarif (one SARIF 2.1.0 log on standard output: one "
     "run, a rule per kind of finding with its id and help, a result per finding with partialFingerprints that "
     "stay when lines move), checkstyle (XML, a file element per script) or github (workflow commands, ::error "
     "lines before ::warning and ::notice). The last three hold the findings only, not the records.",
     {}},
    {"# quib-parse disable=RULE[,RULE]",
     "A comment on a call's line, or on the line before it, silences those findings for that call (rule ids or "
     "names, see RULES); they no longer count towards the status, and the summary counts them as silenced.",
     {}},
    {"Options",
     "With --script the inspector's options may stand anywhere before --, after the FILEs too "
     "(quib-parse --script hook.sh --check); every word after -- is a FILE.",
     {}},
}};

/// The rules, as the page lists them: the id, then its meaning.
inline constexpr auto rule_entries = [] {
  using quib::scripts::rules;
  std::array<quib::cmdline::SectionEntry, rules.size()> out{};
  for (std::size_t i = 0; i < rules.size(); ++i) out[i] = {rules[i].id, rules[i].help, {}};
  return out;
}();

inline constexpr std::array<quib::cmdline::SectionEntry, 1> stand_in{{
    {"--stand-in",
     "Stands in for quib in a hook's own tests, where the values exist only at run time: the words after the "
     "inspector's options are the words a call received. Nothing is carried out: a record prints nothing (a "
     "deprecated command's warning goes to standard error, as quib writes it), a refusal is printed as quib "
     "prints it, and the status is the one quib's parse gives (0 or 2). When QUIB_PARSE_LOG names a file, one line "
     "is appended to it per call, {\"call\":[WORD...]} followed by the members of the JSON answer; --batch reads "
     "such a line back as its words, so quib-parse --batch --check < LOG checks every call the tests made, with "
     "the warnings --script gives (N: warning: lines). Standard input is read to its end for the commands quib "
     "reads it for (the reference says Reads standard input: a commune's body, an alarm's message given neither "
     "as words nor as a file, the hook handlers' payloads) and left alone for every other call. The "
     "stand-in is a two-line script named quib, first on the test's PATH: #!/bin/sh and exec quib-parse "
     "--stand-in -- \"$@\".",
     {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 4> exit_statuses{{
    {"0", "A record; quib's or the inspector's help or version; a batch answered to its end.", {}},
    {"1",
     "Reading standard input or writing standard output failed; the reason is on standard error. Or a batch "
     "checked with --check had a line refused or unreadable; or a script checked with --check had a call "
     "refused (with --strict, or a warning).",
     {}},
    {"2",
     "A refused quib command line, a bare one included; or a mistake in the inspector's own command line (an "
     "option given twice, WORDs after --batch, --shell or --check without --batch or --script, --script without "
     "a FILE, --format without --script or with a word it does not take).",
     {}},
    {"3",
     "A script checked with --check (or --strict) could not all be read: a part no shell reads; or, checked or "
     "not, a file could not be read at all.",
     {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 1> see_also{{{"quib-gen(1)", {}, {}}}};

inline constexpr std::array<quib::cmdline::Section, 9> sections{{
    {quib::cmdline::SectionKind::Other, "JSON OUTPUT",
     "With --json, standard output holds one JSON object on one line for each command line (each call and each "
     "finding of a script), and standard error nothing (but a checked batch's one summary line; a script's check "
     "puts its summary on standard output as the last object); the exit status is the same as without it; a batch "
     "answer has "
     "\"line\":N first. A record is answered "
     "{\"ok\":true,\"text\":...,\"record\":...,\"args\":[...]}, a refusal {\"ok\":false,\"kind\":...,\"message\":...}. "
     "A string that is not UTF-8 (only a path can hold one) shows each bad byte as U+FFFD. The fields:",
     json_fields},
    {quib::cmdline::SectionKind::Other, "BATCH INPUT",
     "With --batch, one answer for each line of standard input:", batch_input},
    {quib::cmdline::SectionKind::Other, "SCRIPT INPUT",
     "With --script, one answer for each quib call of each script, at its file, line and column, as compilers and "
     "shellcheck write them:",
     script_input},
    {quib::cmdline::SectionKind::Other, "RULES",
     "Each finding of a script's check is of one rule, whose id never changes (SARIF's ruleId, checkstyle's source, "
     "the JSON answer's rule, what a disable comment names):",
     rule_entries},
    {quib::cmdline::SectionKind::Other, "STAND-IN",
     "With --stand-in, the inspector is quib for a hook's tests:", stand_in},
    {quib::cmdline::SectionKind::ExitStatus, {}, {}, exit_statuses},
    {quib::cmdline::SectionKind::Environment,
     {},
     "How help and errors look on a terminal; --color decides over all of these. JSON, batch and script answers are "
     "never styled. With --stand-in, QUIB_PARSE_LOG names the file each call's answer is appended to.",
     quib::cmdline::terminal_environment},
    {quib::cmdline::SectionKind::Examples, {}, {}, examples},
    {quib::cmdline::SectionKind::SeeAlso, {}, {}, see_also},
}};

}  // namespace quib_parse::page
