// The inspector's JSON form and answers, on hand-built records and errors: exact output,
// and output that a JSON reader reads back to the same values.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/commands.h>
#include <quib/cli/text_form.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/native.h>
#include "scripts/answer.h"
#include "scripts/json_form.h"

namespace {

using nlohmann::ordered_json;

constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();

TEST(JsonFormTest, CommandsAreObjectsInFieldOrder) {
  struct Row {
    std::string_view name;
    quib::cli::Commands value;
    std::string json;
  };
  const std::vector<Row> rows = {
      {"no fields", quib::cli::Whoami{}, R"({"variant":"Whoami"})"},
      {"texts", quib::cli::Setup{.id = "testid", .mode = "listen"},
       R"({"variant":"Setup","id":"testid","mode":"listen"})"},
      {"optional text and flag",
       quib::cli::Send{.target = "t", .from = "f", .reply_to = std::nullopt, .deferred = true},
       R"({"variant":"Send","target":"t","from":"f","reply_to":null,"deferred":true})"},
      {"integers and absent optional integer",
       quib::cli::Poll{.id = "myid", .mode = "listen", .timeout = 500, .pulse_interval = std::nullopt},
       R"({"variant":"Poll","id":"myid","mode":"listen","setup":false,"live":false,"psyche":false,)"
       R"("timeout":500,"session_id":null,"pulse_interval":null,"once":false})"},
      {"largest integers",
       quib::cli::PsycheWrapper{.self_id = "s", .period = u64_max, .gen = u32_max, .session_name = ""},
       R"({"variant":"PsycheWrapper","self_id":"s","period":18446744073709551615,"gen":4294967295,)"
       R"("session_name":""})"},
      {"zero", quib::cli::PsycheWrapper{.self_id = "s", .period = 0, .gen = 0, .session_name = "x"},
       R"({"variant":"PsycheWrapper","self_id":"s","period":0,"gen":0,"session_name":"x"})"},
      {"path and list",
       quib::cli::NewAlarm{.self_id = "s", .time_spec = "600", .message_file = "/tmp/m", .message = {"extra", "work"}},
       R"({"variant":"NewAlarm","self_id":"s","time_spec":"600","message_file":"/tmp/m","message":["extra","work"]})"},
      {"absent path and empty list", quib::cli::NewAlarm{.self_id = "s", .time_spec = "1"},
       R"({"variant":"NewAlarm","self_id":"s","time_spec":"1","message_file":null,"message":[]})"},
      // The path the parser makes of these bytes: on Windows its UTF-16 holds U+FFFD already.
      {"path with bytes that are not UTF-8, one U+FFFD per maximal ill-formed subpart",
       quib::cli::NewAlarm{
           .self_id = "s", .time_spec = "1", .message_file = quib::cmdline::path_from_utf8("a\xFF\xC3(b\xE2\x82")},
       "{\"variant\":\"NewAlarm\",\"self_id\":\"s\",\"time_spec\":\"1\",\"message_file\":\"a\uFFFD\uFFFD("
       "b\uFFFD\","
       "\"message\":[]}"},
      {"live command nested", quib::cli::Live{.command = quib::cli::live::Start{.id = "waffle", .period = 600}},
       R"({"variant":"Live","command":{"variant":"Start","id":"waffle","period":600}})"},
      {"live command without fields", quib::cli::Live{.command = quib::cli::live::ListPsyches{}},
       R"({"variant":"Live","command":{"variant":"ListPsyches"}})"},
      {"live variant sharing a name, with its own field",
       quib::cli::Live{.command =
                           quib::cli::live::Signoff{.id = "myid", .has_psyche = std::nullopt, .message = "done"}},
       R"({"variant":"Live","command":{"variant":"Signoff","id":"myid","has_psyche":null,"message":"done"}})"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string json = quib::scripts::json_form(row.value);
    EXPECT_EQ(json, row.json);
    EXPECT_TRUE(ordered_json::accept(json)) << json;
  }
}

TEST(JsonFormTest, StringsAreEscapedAndReadBackUnchanged) {
  struct Row {
    std::string_view name;
    std::string text;
    std::string json;
  };
  const std::vector<Row> rows = {
      {"empty", "", R"("")"},
      {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other controls as \\u00XX", std::string("\x00\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      {"DEL and C1 as \\u00XX, single quote unchanged", "\x7f\xc2\x9b'", R"("\u007f\u009b'")"},
      {"non-ASCII unchanged", "é中😀\u0301", "\"é中😀\u0301\""},
      {"slash unchanged", "a/b", R"("a/b")"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    quib::scripts::write_json_string(out, row.text);
    EXPECT_EQ(out, row.json);
    const auto back = ordered_json::parse(out);
    EXPECT_EQ(back.get<std::string>(), row.text);
  }
  // Long strings are looked at eight bytes at a time: an escaped character is found
  // wherever it stands in one, and the plain bytes around it are kept.
  const std::vector<std::pair<std::string, std::string>> escaped = {
      {std::string(1, '\0'), R"(\u0000)"},
      {"\x1f", R"(\u001f)"},
      {"\"", R"(\")"},
      {"\\", R"(\\)"},
      {"\x7f", R"(\u007f)"},
      {"\xc2\x9b", R"(\u009b)"},
      {"\xc3\xa9", "\xc3\xa9"},
  };
  for (const auto& [character, written] : escaped) {
    for (std::size_t at = 0; at <= 16; ++at) {
      SCOPED_TRACE(testing::Message() << written << " at byte " << at);
      const std::string before(at, 'a');
      const std::string after(16 - at, 'z');
      std::string out;
      quib::scripts::write_json_string(out, before + character + after);
      EXPECT_EQ(out, '"' + before + written + after + '"');
    }
  }
}

// The engine's rule, as in every other reader of text here: each maximal ill-formed
// subpart (the longest start of a sequence that could still have been well formed)
// becomes one U+FFFD, so a truncated sequence is one replacement, not one per byte.
TEST(JsonFormTest, EachMaximalIllFormedSubpartBecomesOneReplacement) {
  struct Row {
    std::string_view name;
    std::string bytes;
    std::string text;  // the string a JSON reader reads back
  };
  const std::vector<Row> rows = {
      {"lone continuation byte", "a\x80z", "a\uFFFDz"},
      {"invalid lead bytes", "\xC0\xC1\xF5\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong two-byte form of '/'", "\xC0\xAF", "\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
      {"surrogate U+D800", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "x\xE2\x82", "x\uFFFD"},
      {"truncated before ASCII", "\360\237\230a", "\uFFFDa"},
      {"truncated before a valid sequence", "\xE2\x82\xC3\xA9", "\uFFFD\u00E9"},
      {"truncated, then a stray continuation byte", "\xF1\x80\x80\xC3\x80\x80", "\uFFFD\u00C0\uFFFD"},
      {"valid neighbours kept", "\xFF\xC3\xA9\xFF", "\uFFFD\u00E9\uFFFD"},
      {"largest code point kept", "\xF4\x8F\xBF\xBF", "\U0010FFFF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    quib::scripts::write_json_string(out, row.bytes);
    EXPECT_EQ(out, '"' + row.text + '"');
    const auto back = ordered_json::parse(out);  // throws on invalid UTF-8
    EXPECT_EQ(back.get<std::string>(), row.text);
  }
}

TEST(JsonFormTest, AnswersCarryRecordOrRefusal) {
  struct Row {
    std::string_view name;
    quib::cmdline::Result<quib::cli::Cli> result;
    std::string json;
    std::string text;
    int status;
  };
  const std::vector<Row> rows = {
      {"record", quib::cli::Cli{.command = quib::cli::Ring{.target = "t\"q", .from = std::nullopt}},
       R"({"ok":true,"text":"Ring { target: \"t\\\"q\", from: None }","record":{"variant":"Ring","target":"t\"q","from":null},"args":["ring","t\"q"],)"
       R"("outcome":"record","status":0,"hidden":false,"deprecated":false})",
       R"(Ring { target: "t\"q", from: None })", 0},
      {"a command kept for older callers carries quib's warning",
       quib::cli::Cli{.command = quib::cli::Stash{.id = "a", .has_psyche = std::nullopt}},
       R"({"ok":true,"text":"Stash { id: \"a\", has_psyche: None }","record":{"variant":"Stash","id":"a","has_psyche":null},"args":["stash","a"],"warning":"'quib stash' is deprecated; use 'quib live signoff' instead",)"
       R"("outcome":"record","status":0,"hidden":true,"deprecated":true})",
       "Stash { id: \"a\", has_psyche: None }\nnote: 'quib stash' is a hidden command, left out of help; 'quib stash' "
       "is "
       "deprecated; use 'quib live signoff' instead",
       0},
      {"record without a command: it has no words", quib::cli::Cli{},
       R"({"ok":true,"text":"","record":null,"args":null,"outcome":"record","status":0,"hidden":false,"deprecated":false})",
       "", 0},
      {"help", quib::cmdline::ParseError(quib::cmdline::ErrorKind::DisplayHelp, "Usage: quib\n"),
       R"({"ok":false,"kind":"DisplayHelp","message":"Usage: quib\n","outcome":"report","status":0)"
       R"(,"command":null,"word":null,"word_index":null,"arguments":[],"suggestion":null})",
       R"(DisplayHelp: Usage: quib)", 0},
      {"version", quib::cmdline::ParseError(quib::cmdline::ErrorKind::DisplayVersion, "quib 1.10.23\n"),
       R"({"ok":false,"kind":"DisplayVersion","message":"quib 1.10.23\n","outcome":"report","status":0)"
       R"(,"command":null,"word":null,"word_index":null,"arguments":[],"suggestion":null})",
       "DisplayVersion: quib 1.10.23", 0},
      {"help when bare is a refusal",
       quib::cmdline::ParseError(quib::cmdline::ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, "help"),
       R"({"ok":false,"kind":"DisplayHelpOnMissingArgumentOrSubcommand","message":"help","outcome":"refusal","status":2)"
       R"(,"command":null,"word":null,"word_index":null,"arguments":[],"suggestion":null})",
       "DisplayHelpOnMissingArgumentOrSubcommand: help", 2},
      {"other refusal", quib::cmdline::ParseError(quib::cmdline::ErrorKind::InvalidSubcommand, "error: 'x'\n\tmore"),
       R"({"ok":false,"kind":"InvalidSubcommand","message":"error: 'x'\n\tmore","outcome":"refusal","status":2)"
       R"(,"command":null,"word":null,"word_index":null,"arguments":[],"suggestion":null})",
       R"(InvalidSubcommand: error: 'x'\n\tmore)", 2},
      {"a refusal's facts",
       quib::cmdline::ParseError(quib::cmdline::ErrorKind::ArgumentConflict, "m",
                                 {.command = "quib send",
                                  .word = "--reply-to=\"",
                                  .word_index = 3,
                                  .arguments = {"--reply-to <REPLY_TO>", "<TARGET>"},
                                  .suggestion = "-- x"}),
       R"({"ok":false,"kind":"ArgumentConflict","message":"m","outcome":"refusal","status":2,"command":"quib send",)"
       R"("word":"--reply-to=\"","word_index":3,"arguments":["--reply-to <REPLY_TO>","<TARGET>"],"suggestion":"-- x"})",
       "ArgumentConflict: m", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string json;
    quib::scripts::write_json_answer(json, row.result);
    EXPECT_EQ(json, row.json);
    EXPECT_TRUE(ordered_json::accept(json)) << json;
    std::string text;
    quib::scripts::write_text_answer(text, row.result);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(quib::scripts::exit_status(row.result), row.status);
  }
}

TEST(JsonFormTest, TextInJsonAnswerIsTheTextForm) {
  const quib::cli::Cli record{
      .command = quib::cli::Live{.command = quib::cli::live::ContextSave{.self_id = "s\n", .summary = {}}}};
  std::string json;
  quib::scripts::write_json_answer(json, record);
  const auto back = ordered_json::parse(json);
  EXPECT_EQ(back.at("text").get<std::string>(), quib::cli::text_form(*record.command));
}

TEST(JsonFormTest, BadInputAnswers) {
  std::string json;
  quib::scripts::write_json_bad_input(json, "element 2 is a number, not a string");
  EXPECT_EQ(json,
            R"({"ok":false,"kind":"BadInput","message":"element 2 is a number, not a string","outcome":"unreadable"})");
  json.clear();
  quib::scripts::write_json_bad_input(json, "x", 7);
  EXPECT_EQ(json, R"({"line":7,"ok":false,"kind":"BadInput","message":"x","outcome":"unreadable"})");
  std::string text;
  quib::scripts::write_text_bad_input(text, "last read: 'a\\b\r'");
  EXPECT_EQ(text, R"(BadInput: last read: 'a\\b\r')");
  // Bytes of the line that are not UTF-8 (quoted by the JSON reader) become U+FFFD.
  text.clear();
  quib::scripts::write_text_bad_input(text, "last read: '\xd1\xd0'");
  EXPECT_EQ(text, "BadInput: last read: '\xef\xbf\xbd\xef\xbf\xbd'");
}

TEST(BatchLineTest, ArraysOfStringsGiveTheirWords) {
  struct Row {
    std::string_view line;
    std::vector<std::string> words;
  };
  const std::vector<Row> rows = {
      {R"(["setup","A"])", {"setup", "A"}},
      {R"(  [ "live" , "start" ,"w" ]  )", {"live", "start", "w"}},
      {R"([])", {}},
      {R"([""])", {""}},
      {R"(["\u00e9\n\"", "\ud83d\ude00"])", {"é\n\"", "😀"}},
      {"[\"--json\"]\r", {"--json"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    std::vector<std::string> words{"quib"};
    EXPECT_EQ(quib::scripts::read_words(row.line, words), "");
    std::vector<std::string> expected{"quib"};
    expected.insert(expected.end(), row.words.begin(), row.words.end());
    EXPECT_EQ(words, expected);
  }
}

TEST(BatchLineTest, OtherLinesSayWhatIsWrong) {
  struct Row {
    std::string_view line;
    std::string_view problem;  // the start of the message
  };
  const std::vector<Row> rows = {
      {"nope", "not JSON: "},
      {R"(["a")", "not JSON: "},
      {R"(["a"] ["b"])", "not JSON: "},
      {"[\"\xFF\"]", "not JSON: "},
      {R"({"words":["a"]})", "expected a JSON array of strings, got an object"},
      {R"("setup")", "expected a JSON array of strings, got a string"},
      {"42", "expected a JSON array of strings, got a number"},
      {"null", "expected a JSON array of strings, got null"},
      {R"(["a",1])", "element 2 is a number, not a string"},
      {R"([true])", "element 1 is a boolean, not a string"},
      {R"(["a","b",null])", "element 3 is null, not a string"},
      {R"([["a"]])", "element 1 is an array, not a string"},
      {R"(["a",{}])", "element 2 is an object, not a string"},
      {R"([1.5])", "element 1 is a number, not a string"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    std::vector<std::string> words{"quib"};
    const std::string problem = quib::scripts::read_words(row.line, words);
    EXPECT_TRUE(problem.starts_with(row.problem)) << problem;
  }
}

TEST(BatchLineTest, BlankLines) {
  struct Row {
    std::string_view line;
    bool blank;
  };
  const std::vector<Row> rows = {{"", true}, {"  \t \r", true}, {"[]", false}, {" x ", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(quib::scripts::is_blank(row.line), row.blank);
  }
}

}  // namespace
