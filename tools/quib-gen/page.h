// What quib-gen's manual page and long help say beyond its commands: examples that work
// as shown (the tests run them, in order, in one empty folder, and compare what each
// writes), every exit status and the environment it reads.
#pragma once

#include <array>

#include <quib/cmdline/command.h>
#include <quib/cmdline/terminal.h>

namespace quib_gen::page {

inline constexpr std::array<quib::cmdline::SectionEntry, 5> examples{{
    {"quib-gen zsh | head -n 1",
     "Write quib's zsh completion function; its first line names the command:", "#compdef quib\n"},
    {"quib-gen zsh --program quib-dev | head -n 1",
     "The same for a program of any other name, which prints the same bytes itself with QUIB_DEV_COMPLETE=zsh set "
     "and no words:",
     "#compdef quib-dev\n"},
    {"quib-gen man --program quib-parse --date 2026-12-14 pages && ls pages",
     "Write the manual pages of quib-parse into a folder, made if need be:", "quib-parse.1\n"},
    {"quib-gen snapshot --output now.json && quib-gen compat now.json now.json; echo $?",
     "Keep the grammar's snapshot, then compare two snapshots: nothing differs, so nothing is listed and the "
     "status is 0:",
     "0\n"},
    {"quib-gen compat now.json missing.json 2>/dev/null; echo $?",
     "A snapshot that cannot be read gives status 1:", "1\n"},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 4> exit_statuses{{
    {"0", "Done; for compat, no breaking difference.", {}},
    {"1",
     "A file cannot be read or written (a folder or a device is no file), the pages' folder cannot be made, or a "
     "file is no snapshot: not exactly one JSON document as quib-gen snapshot writes one, a key twice in an object, "
     "or nested deeper than 512 levels; or a grammar has a declaration fault, or declares what a snapshot does not "
     "record (snapshot, release-check).",
     {}},
    {"2", "A refused command line, a bare one included.", {}},
    {"3", "compat finds a breaking difference, or release-check refuses the version.", {}},
}};

inline constexpr std::array<quib::cmdline::SectionEntry, 1> see_also{{{"quib-parse(1)", {}, {}}}};

inline constexpr std::array<quib::cmdline::Section, 4> sections{{
    {quib::cmdline::SectionKind::ExitStatus, {}, {}, exit_statuses},
    {quib::cmdline::SectionKind::Environment,
     {},
     "How help and errors look on a terminal; --color decides over all of these. What quib-gen writes (scripts, "
     "pages, the reference, snapshots) is never styled.",
     quib::cmdline::terminal_environment},
    {quib::cmdline::SectionKind::Examples, {}, {}, examples},
    {quib::cmdline::SectionKind::SeeAlso, {}, {}, see_also},
}};

}  // namespace quib_gen::page
