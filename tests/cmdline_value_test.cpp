// Words to values: strict UTF-8, the lossy copy used for quoting, and the conversions
// of each value type.
#include <quib/cmdline/value.h>

#include <quib/cmdline/native.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "cmdline/convert.h"
#include "cmdline/utf8.h"

namespace {

using quib::cmdline::ValueType;
using quib::cmdline::detail::ConvertFault;

TEST(Utf8, StrictValidation) {
  struct Row {
    std::string bytes;
    bool valid;
  };
  const std::vector<Row> rows = {
      {"", true},
      {"plain ascii", true},
      {std::string("nul\0inside", 10), true},
      {"\xc3\xa9", true},          // é
      {"\xe2\x82\xac", true},      // €
      {"\xf0\x9d\x84\x9e", true},  // U+1D11E
      {"\xf4\x8f\xbf\xbf", true},  // U+10FFFF
      {"\xed\x9f\xbf", true},      // U+D7FF, last before the surrogates
      {"\xee\x80\x80", true},      // U+E000, first after them
      {"abcdefgh\xc3\xa9", true},  // multibyte right after an ASCII run of eight
      {"abcdefghijklmnop", true},
      {"\xc0\x80", false},          // overlong NUL
      {"\xc1\xbf", false},          // overlong
      {"\xe0\x80\x80", false},      // overlong
      {"\xe0\x9f\xbf", false},      // overlong
      {"\xed\xa0\x80", false},      // surrogate D800
      {"\xed\xbf\xbf", false},      // surrogate DFFF
      {"\xf0\x8f\xbf\xbf", false},  // overlong
      {"\xf4\x90\x80\x80", false},  // U+110000
      {"\xf5\x80\x80\x80", false},
      {"\xff", false},
      {"\x80", false},          // lone continuation
      {"\xe2\x82", false},      // truncated
      {"\xf0\x9d\x84", false},  // truncated
      {"abcdefgh\x80", false},  // fault after an ASCII run
      {"abcdefgh\xc3", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.bytes));
    EXPECT_EQ(quib::cmdline::detail::is_valid_utf8(row.bytes), row.valid);
  }
}

TEST(Utf8, LossyCopyReplacesEachMaximalBadPart) {
  const std::string r = "\xef\xbf\xbd";
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"", ""},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"a\xff"
       "b",
       "a" + r + "b"},
      {"\xe2\x82x", r + "x"},       // one replacement for a truncated sequence
      {"\xf0\x80", r + r},          // F0 cannot be followed by 80
      {"\xed\xa0\x80", r + r + r},  // a surrogate is three bad bytes
      {"\xf0\x9d\x84", r},
      {"\xc3\xa9\xc3", "\xc3\xa9" + r},
  };
  for (const auto& [in, out] : rows) {
    SCOPED_TRACE(testing::PrintToString(in));
    std::string got = "<";
    quib::cmdline::detail::append_lossy(got, in);
    EXPECT_EQ(got, "<" + out);
    EXPECT_TRUE(quib::cmdline::detail::is_valid_utf8(got));
  }
}

TEST(Utf8, DecodesCodePointsAndReplacesLikeTheLossyCopy) {
  struct Row {
    std::string bytes;
    std::vector<char32_t> code_points;
  };
  const std::vector<Row> rows = {
      {"a", {U'a'}},
      {"\xc3\xa9", {0xE9}},
      {"\xe2\x82\xac", {0x20AC}},
      {"\xf0\x9d\x84\x9e", {0x1D11E}},
      {"\xf4\x8f\xbf\xbf", {0x10FFFF}},
      {"\xe2\x82x", {0xFFFD, U'x'}},               // a truncated sequence is one replacement
      {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate is three bad bytes
      {"\xc0\x80", {0xFFFD, 0xFFFD}},              // overlong
      {"\xff\xc3\xa9", {0xFFFD, 0xE9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.bytes));
    std::vector<char32_t> got;
    std::string lossy;
    for (std::size_t at = 0; at < row.bytes.size();) {
      const auto c = quib::cmdline::detail::utf8_decode(row.bytes, at);
      ASSERT_GT(c.length, 0U);
      EXPECT_EQ(c.valid, c.code_point != 0xFFFD);
      got.push_back(c.code_point);
      at += c.length;
    }
    EXPECT_EQ(got, row.code_points);
    // The decoder and the lossy copy agree on where each replacement goes.
    quib::cmdline::detail::append_lossy(lossy, row.bytes);
    std::size_t replacements = 0;
    for (auto at = lossy.find("\xef\xbf\xbd"); at != std::string::npos; at = lossy.find("\xef\xbf\xbd", at + 3)) {
      ++replacements;
    }
    EXPECT_EQ(replacements, static_cast<std::size_t>(std::count(got.begin(), got.end(), char32_t{0xFFFD})));
  }
}

TEST(Value, TypeNames) {
  EXPECT_EQ(quib::cmdline::type_name(ValueType::Text), "text");
  EXPECT_EQ(quib::cmdline::type_name(ValueType::U64), "u64");
  EXPECT_EQ(quib::cmdline::type_name(ValueType::U32), "u32");
  EXPECT_EQ(quib::cmdline::type_name(ValueType::Path), "path");
  EXPECT_EQ(quib::cmdline::type_name(ValueType::Flag), "flag");
}

TEST(Value, Conversions) {
  struct Row {
    ValueType type;
    std::string word;
    ConvertFault fault;
    quib::cmdline::Value value;  ///< compared only when accepted
  };
  constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();
  constexpr auto u32_max = std::numeric_limits<std::uint32_t>::max();
  const std::vector<Row> rows = {
      {ValueType::Text, "", ConvertFault::None, std::string()},
      {ValueType::Text, "42", ConvertFault::None, std::string("42")},
      {ValueType::Text, "\xff", ConvertFault::InvalidUtf8, {}},
      {ValueType::U64, "0", ConvertFault::None, std::uint64_t{0}},
      {ValueType::U64, "000", ConvertFault::None, std::uint64_t{0}},
      {ValueType::U64, "0042", ConvertFault::None, std::uint64_t{42}},
      {ValueType::U64, "18446744073709551615", ConvertFault::None, u64_max},
      {ValueType::U64, "018446744073709551615", ConvertFault::None, u64_max},
      {ValueType::U64, "18446744073709551616", ConvertFault::TooLarge, {}},
      {ValueType::U64, "184467440737095516150", ConvertFault::TooLarge, {}},
      {ValueType::U64, "", ConvertFault::EmptyNumber, {}},
      {ValueType::U64, "-0", ConvertFault::InvalidDigit, {}},
      {ValueType::U64, "+1", ConvertFault::InvalidDigit, {}},
      {ValueType::U64, " 1", ConvertFault::InvalidDigit, {}},
      {ValueType::U64, "1_000", ConvertFault::InvalidDigit, {}},
      {ValueType::U64, "0x1f", ConvertFault::InvalidDigit, {}},
      {ValueType::U64, "99999999999999999999x", ConvertFault::InvalidDigit, {}},
      {ValueType::U32, "4294967295", ConvertFault::None, u32_max},
      {ValueType::U32, "4294967296", ConvertFault::TooLarge, {}},
      {ValueType::U32, "99999999999999999999", ConvertFault::TooLarge, {}},
      {ValueType::Path, "", ConvertFault::EmptyValue, {}},
      {ValueType::Path, "\xff/x", ConvertFault::None,
       quib::cmdline::paths_are_bytes ? std::filesystem::path("\xff/x") : std::filesystem::path(u8"\uFFFD/x")},
      {ValueType::Path, "\u65e5\u672c/\u00e9", ConvertFault::None, std::filesystem::path(u8"\u65e5\u672c/\u00e9")},
      {ValueType::Path, "-", ConvertFault::None, std::filesystem::path("-")},
      {ValueType::Flag, "", ConvertFault::None, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(quib::cmdline::type_name(row.type)) + " " + testing::PrintToString(row.word));
    const auto c = quib::cmdline::detail::convert(row.type, row.word);
    EXPECT_EQ(static_cast<int>(c.fault), static_cast<int>(row.fault));
    if (row.fault == ConvertFault::None) {
      EXPECT_EQ(c.value.index(), static_cast<std::size_t>(row.type));
      EXPECT_TRUE(c.value == row.value);
    }
  }
}

TEST(Value, FaultsMapToKindsAndReasons) {
  using quib::cmdline::ErrorKind;
  const std::vector<std::tuple<ConvertFault, ErrorKind, std::string_view>> rows = {
      {ConvertFault::InvalidUtf8, ErrorKind::InvalidUtf8, ""},
      {ConvertFault::EmptyValue, ErrorKind::InvalidValue, ""},
      {ConvertFault::EmptyNumber, ErrorKind::ValueValidation, "cannot parse integer from empty string"},
      {ConvertFault::InvalidDigit, ErrorKind::ValueValidation, "invalid digit found in string"},
      {ConvertFault::TooLarge, ErrorKind::ValueValidation, "number too large to fit in target type"},
  };
  for (const auto& [fault, kind, reason] : rows) {
    SCOPED_TRACE(static_cast<int>(fault));
    EXPECT_EQ(quib::cmdline::kind_name(quib::cmdline::detail::fault_kind(fault)), quib::cmdline::kind_name(kind));
    EXPECT_EQ(quib::cmdline::detail::fault_reason(fault), reason);
  }
}

}  // namespace
