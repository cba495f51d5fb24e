// The one-line text form of records and of every kind of field value, and the escapes
// inside quoted texts and paths.
#include <quib/cli/text_form.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cmdline/native.h>

namespace {

using Words = std::vector<std::string>;

struct Row {
  std::string got;
  std::string_view want;
};

void expect_rows(std::span<const Row> rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.want);
    EXPECT_EQ(row.got, row.want);
  }
}

TEST(TextForm, WritesTheWorkedExamples) {
  namespace live = quib::cli::live;
  const std::vector<Row> rows = {
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Setup{.id = "testid", .mode = "listen"}}),
       R"(Setup { id: "testid", mode: "listen" })"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Send{.target = "target", .from = "from", .deferred = true}}),
       R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: true })"},
      {quib::cli::text_form(
           quib::cli::Commands{quib::cli::Poll{.id = "myid", .mode = "listen", .timeout = 500, .pulse_interval = 30}}),
       R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, )"
       R"(session_id: None, pulse_interval: Some(30), once: false })"},
      {quib::cli::text_form(quib::cli::Commands{
           quib::cli::NewAlarm{.self_id = "selfid", .time_spec = "600", .message = Words{"extra", "work", "done"}}}),
       R"(NewAlarm { self_id: "selfid", time_spec: "600", message_file: None, message: ["extra", "work", "done"] })"},
      {quib::cli::text_form(quib::cli::Commands{
           quib::cli::PsycheWrapper{.self_id = "selfid", .period = 600, .gen = 3, .session_name = "sess123"}}),
       R"(PsycheWrapper { self_id: "selfid", period: 600, gen: 3, session_name: "sess123" })"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Live{live::ContextSave{.self_id = "selfid"}}}),
       R"(Live { command: ContextSave { self_id: "selfid", summary: [] } })"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Live{live::Signoff{.id = "myid", .message = "done"}}}),
       R"(Live { command: Signoff { id: "myid", has_psyche: None, message: Some("done") } })"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Live{live::Start{.id = "waffle", .period = 600}}}),
       R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Ring{.target = "target"}}),
       R"(Ring { target: "target", from: None })"},
  };
  expect_rows(rows);
}

TEST(TextForm, WritesAFieldlessCommandAsItsNameAlone) {
  const std::vector<Row> rows = {
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Whoami{}}), "Whoami"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::HookCheck{}}), "HookCheck"},
      {quib::cli::text_form(quib::cli::LiveCommands{quib::cli::live::ListPsyches{}}), "ListPsyches"},
      {quib::cli::text_form(quib::cli::Commands{quib::cli::Live{quib::cli::live::ListPsyches{}}}),
       "Live { command: ListPsyches }"},
      // A command on its own, outside its set, is written the same way.
      {quib::cli::text_form(quib::cli::live::Stop{.all = true}), "Stop { id: None, all: true }"},
      {quib::cli::text_form(quib::cli::Stop{.all = true}), "Stop { id: None, all: true }"},
      {quib::cli::text_form(quib::cli::LiveCommands{quib::cli::live::List{.offline = true}}),
       "List { all: false, offline: true, here: false, verbose: false }"},
  };
  expect_rows(rows);
}

TEST(TextForm, WritesEveryKindOfValue) {
  const std::vector<Row> rows = {
      {quib::cli::text_form(std::string("testid")), R"("testid")"},
      {quib::cli::text_form(std::string()), R"("")"},
      {quib::cli::text_form(std::optional<std::string>("")), R"(Some(""))"},
      {quib::cli::text_form(std::optional<std::string>("myid")), R"(Some("myid"))"},
      {quib::cli::text_form(std::optional<std::string>()), "None"},
      {quib::cli::text_form(true), "true"},
      {quib::cli::text_form(false), "false"},
      {quib::cli::text_form(std::uint64_t{0}), "0"},
      {quib::cli::text_form(std::uint64_t{500}), "500"},
      {quib::cli::text_form(std::uint64_t{18446744073709551615U}), "18446744073709551615"},
      {quib::cli::text_form(std::uint32_t{4294967295U}), "4294967295"},
      {quib::cli::text_form(std::uint32_t{0}), "0"},
      {quib::cli::text_form(std::optional<std::uint64_t>(30)), "Some(30)"},
      {quib::cli::text_form(std::optional<std::uint64_t>(0)), "Some(0)"},
      {quib::cli::text_form(std::optional<std::uint64_t>()), "None"},
      {quib::cli::text_form(Words{}), "[]"},
      {quib::cli::text_form(Words{"done"}), R"(["done"])"},
      {quib::cli::text_form(Words{"extra", "work", "done"}), R"(["extra", "work", "done"])"},
      {quib::cli::text_form(Words{"", "a\"b"}), R"(["", "a\"b"])"},
      {quib::cli::text_form(std::optional<std::filesystem::path>("body.txt")), R"(Some("body.txt"))"},
      {quib::cli::text_form(std::optional<std::filesystem::path>()), "None"},
      {quib::cli::text_form(std::filesystem::path("dir/a b.txt")), R"("dir/a b.txt")"},
  };
  expect_rows(rows);
}

TEST(TextForm, EscapesWhatWouldNotShowAsItself) {
  struct EscapeRow {
    std::string text;
    std::string_view want;
  };
  const std::vector<EscapeRow> rows = {
      {"plain text ~!", R"("plain text ~!")"},
      {"\"", R"("\"")"},
      {"\\", R"("\\")"},
      {"\t", R"("\t")"},
      {"\n", R"("\n")"},
      {"\r", R"("\r")"},
      {std::string("a\0b", 3), R"("a\0b")"},
      {"it's", R"("it's")"},
      {"say \"hi\"\tto\\them\n", R"("say \"hi\"\tto\\them\n")"},
      {"\x01", R"("\u{1}")"},
      {"\x1b[0m", R"("\u{1b}[0m")"},
      {"\x1f", R"("\u{1f}")"},
      {"\x7f", R"("\u{7f}")"},
      // Printable non-ASCII letters and symbols stand for themselves.
      {"caf\u00e9", "\"caf\u00e9\""},
      {"\u65e5\u672c\u8a9e", "\"\u65e5\u672c\u8a9e\""},
      {"\u2192 \u2014", "\"\u2192 \u2014\""},
      {"\U0001F600", "\"\U0001F600\""},
      // A spacing mark that does not extend a grapheme shows as itself.
      {"\u0915\u0903", "\"\u0915\u0903\""},
      // Marks that join the character before them (Grapheme_Extend).
      {"e\u0301", R"("e\u{301}")"},
      {"\u09be", R"("\u{9be}")"},
      {"\ufe0f", R"("\u{fe0f}")"},
      // Controls (Cc), format characters (Cf), separators (Zs, Zl, Zp), private use (Co)
      // and unassigned code points (Cn).
      {"\u0085", R"("\u{85}")"},
      {"\u009f", R"("\u{9f}")"},
      {"\u00ad", R"("\u{ad}")"},
      {"\u200b", R"("\u{200b}")"},
      {"\u200d", R"("\u{200d}")"},
      {"\ufeff", R"("\u{feff}")"},
      {"a\u00a0b", R"("a\u{a0}b")"},
      {"\u3000", R"("\u{3000}")"},
      {"\u2028", R"("\u{2028}")"},
      {"\u2029", R"("\u{2029}")"},
      {"\ue000", R"("\u{e000}")"},
      {"\U0010fffd", R"("\u{10fffd}")"},
      {"\u0378", R"("\u{378}")"},
      {"\U0010ffff", R"("\u{10ffff}")"},
      // Bytes that are not valid UTF-8, each on its own.
      {"\xff", R"("\xFF")"},
      {"a\xc3", R"("a\xC3")"},
      {"\xc3(", R"("\xC3(")"},
      {"\xc0\xaf", R"("\xC0\xAF")"},
      {"\xed\xa0\x80", R"("\xED\xA0\x80")"},
      {"\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"},
      {"\xe2\x82"
       "x",
       R"("\xE2\x82x")"},
      {"\u00e9\xfe\u00e9", "\"\u00e9\\xFE\u00e9\""},
  };
  for (const EscapeRow& row : rows) {
    SCOPED_TRACE(row.want);
    EXPECT_EQ(quib::cli::text_form(row.text), row.want);
    // write_quoted is the same writing, appended to what is already there.
    std::string out = ">";
    quib::cli::write_quoted(out, row.text);
    std::string want = ">";
    want += row.want;
    EXPECT_EQ(out, want);
  }
}

// A path is written in its UTF-8 spelling, escaped like a text. Where a path is a byte
// string, each byte that is not part of valid UTF-8 is written as \x and two upper-case
// hex digits.
TEST(TextForm, WritesAPathInUtf8AndAPathThatIsNotUtf8ByteByByte) {
  std::vector<Row> rows = {
      {quib::cli::text_form(std::filesystem::path(u8"caf\u00e9\n\"x\"")), "\"caf\u00e9\\n\\\"x\\\"\""},
      {quib::cli::text_form(std::filesystem::path(u8"Gr\u00fc\u00dfe/\u65e5\u672c.txt")),
       "\"Gr\u00fc\u00dfe/\u65e5\u672c.txt\""},
  };
  if constexpr (quib::cmdline::paths_are_bytes) {
    rows.insert(rows.end(),
                {
                    {quib::cli::text_form(std::filesystem::path("\xff.txt")), R"("\xFF.txt")"},
                    {quib::cli::text_form(std::optional<std::filesystem::path>("dir/\xc3\x28/\xfe")),
                     R"(Some("dir/\xC3(/\xFE"))"},
                    {quib::cli::text_form(quib::cli::Commands{
                         quib::cli::NewAlarm{.self_id = "S", .time_spec = "1m", .message_file = "\x80"}}),
                     R"(NewAlarm { self_id: "S", time_spec: "1m", message_file: Some("\x80"), message: [] })"},
                });
  }
  expect_rows(rows);
}

TEST(TextForm, StaysOnOneLine) {
  const std::string text = quib::cli::text_form(quib::cli::Commands{
      quib::cli::NewAlarm{.self_id = "a\nb", .time_spec = "\r\n", .message = Words{"x\u2028y", "\n"}}});
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  EXPECT_EQ(text.find("\u2028"), std::string::npos) << text;
}

TEST(TextForm, AppendsToWhatIsAlreadyWritten) {
  std::string out = "got ";
  quib::cli::write_text_form(out, quib::cli::Commands{quib::cli::Whoami{}});
  out += ", ";
  quib::cli::write_text_form(out, std::optional<std::uint64_t>(7));
  EXPECT_EQ(out, "got Whoami, Some(7)");
}

}  // namespace
