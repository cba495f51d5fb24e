// Shared by the grammar's tests: parse a command line given as words, compare records
// and show them through their text form on failure, and check tables of whole records
// (each also written back with `to_args` and read again) and of refusals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cmdline/error.h>

namespace grammar_test {

/// The largest values of the two kinds of number a field holds.
inline constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();

/// Parses "quib" followed by `words`.
quib::cmdline::Result<quib::cli::Cli> parse(const std::vector<std::string>& words);

/// Records compared with ==; a difference is shown through their text forms.
testing::AssertionResult same_record(const quib::cli::Commands& got, const quib::cli::Commands& want);

/// The words of a command line as one line, quoted so that empty and odd words show.
std::string shown(const std::vector<std::string>& words);

/// A command line and the record it parses into.
struct RecordRow {
  std::vector<std::string> words;
  quib::cli::Commands expected;
};

/// A command line and the kind of error that refuses it.
struct RefusalRow {
  std::vector<std::string> words;
  quib::cmdline::ErrorKind expected;
};

/// Each row parses into exactly its record, and its canonical words (`to_args`) parse
/// into it again.
void expect_records(std::span<const RecordRow> rows);

/// Each row is refused with its kind of error.
void expect_refusals(std::span<const RefusalRow> rows);

}  // namespace grammar_test
