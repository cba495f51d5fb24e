// The field views: each record's fields by name, in declaration order, pointing at the
// record's own members, for a record alone and for one held in a command set.
#include <quib/cli/fields.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cli/live_commands.h>

namespace {

std::vector<std::string_view> names(const quib::cli::RecordView& view) {
  std::vector<std::string_view> out;
  for (const auto& field : view.fields) out.push_back(field.name);
  return out;
}

template <class T>
const T* pointer_of(const quib::cli::RecordView& view, std::string_view name) {
  for (const auto& field : view.fields) {
    if (field.name == name) {
      const auto* const* found = std::get_if<const T*>(&field.value);
      return found != nullptr ? *found : nullptr;
    }
  }
  return nullptr;
}

TEST(Fields, NamesEachFieldInDeclarationOrder) {
  struct Row {
    quib::cli::RecordView view;
    std::string_view name;
    std::vector<std::string_view> fields;
  };
  const quib::cli::Poll poll{};
  const quib::cli::EchoCommune echo{};
  const quib::cli::live::Fork fork{};
  const quib::cli::Commands live = quib::cli::Live{quib::cli::live::ListPsyches{}};
  const std::vector<Row> rows = {
      {quib::cli::fields_of(poll),
       "Poll",
       {"id", "mode", "setup", "live", "psyche", "timeout", "session_id", "pulse_interval", "once"}},
      // Flags declared before positionals stay before them.
      {quib::cli::fields_of(echo), "EchoCommune", {"force", "forward_to_self", "session_uuid", "self_id", "psyche_id"}},
      {quib::cli::fields_of(fork), "Fork", {"src", "new_id", "period"}},
      {quib::cli::fields_of(quib::cli::Commands{quib::cli::Whoami{}}), "Whoami", {}},
      {quib::cli::fields_of(live), "Live", {"command"}},
      {quib::cli::fields_of(quib::cli::LiveCommands{quib::cli::live::Stop{}}), "Stop", {"id", "all"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.view.name, row.name);
    EXPECT_EQ(names(row.view), row.fields);
  }
}

TEST(Fields, PointAtTheRecordsOwnMembers) {
  const quib::cli::Commands held = quib::cli::NewAlarm{.self_id = "s", .time_spec = "5m", .message = {"a", "b"}};
  const auto& alarm = std::get<quib::cli::NewAlarm>(held);
  const quib::cli::RecordView view = quib::cli::fields_of(held);
  EXPECT_EQ(pointer_of<std::string>(view, "self_id"), &alarm.self_id);
  EXPECT_EQ(pointer_of<std::string>(view, "time_spec"), &alarm.time_spec);
  EXPECT_EQ(pointer_of<std::optional<std::filesystem::path>>(view, "message_file"), &alarm.message_file);
  EXPECT_EQ(pointer_of<std::vector<std::string>>(view, "message"), &alarm.message);

  const quib::cli::PsycheWrapper wrapper{.period = 7, .gen = 3};
  const quib::cli::RecordView own = quib::cli::fields_of(wrapper);
  // Each number keeps its own width: a view never widens a 32-bit field.
  EXPECT_EQ(pointer_of<std::uint64_t>(own, "period"), &wrapper.period);
  EXPECT_EQ(pointer_of<std::uint32_t>(own, "gen"), &wrapper.gen);
  EXPECT_EQ(pointer_of<std::uint64_t>(own, "gen"), nullptr);
}

TEST(Fields, WriteThroughAMutableView) {
  quib::cli::Commands command = quib::cli::Live{quib::cli::live::Start{.id = "old"}};
  for (const auto& field : quib::cli::fields_of(command).fields) {
    auto* const* group = std::get_if<quib::cli::LiveCommands*>(&field.value);
    ASSERT_NE(group, nullptr);
    for (const auto& own : quib::cli::fields_of(**group).fields) {
      if (auto* const* id = std::get_if<std::string*>(&own.value)) **id = "new";
      if (auto* const* period = std::get_if<std::optional<std::uint64_t>*>(&own.value)) **period = 600;
    }
  }
  const quib::cli::Commands want = quib::cli::Live{quib::cli::live::Start{.id = "new", .period = 600}};
  EXPECT_EQ(command, want);
}

}  // namespace
