// The field views: each record's fields by name, in declaration order, pointing at the
// record's own members, for a record alone and for one held in a command set.
#include "cli/fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/commands.h"
#include "cli/live_commands.h"

namespace {

std::vector<std::string_view> names(const cli::RecordView& view) {
  std::vector<std::string_view> out;
  for (const auto& field : view.fields) out.push_back(field.name);
  return out;
}

template <class T>
const T* pointer_of(const cli::RecordView& view, std::string_view name) {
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
    cli::RecordView view;
    std::string_view name;
    std::vector<std::string_view> fields;
  };
  const cli::Poll poll{};
  const cli::EchoCommune echo{};
  const cli::live::Fork fork{};
  const cli::Commands live = cli::Live{cli::live::ListPsyches{}};
  const std::vector<Row> rows = {
      {cli::fields_of(poll),
       "Poll",
       {"id", "mode", "setup", "live", "psyche", "timeout", "session_id", "pulse_interval", "once"}},
      // Flags declared before positionals stay before them.
      {cli::fields_of(echo), "EchoCommune", {"force", "forward_to_self", "session_uuid", "self_id", "psyche_id"}},
      {cli::fields_of(fork), "Fork", {"src", "new_id", "period"}},
      {cli::fields_of(cli::Commands{cli::Whoami{}}), "Whoami", {}},
      {cli::fields_of(live), "Live", {"command"}},
      {cli::fields_of(cli::LiveCommands{cli::live::Stop{}}), "Stop", {"id", "all"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.view.name, row.name);
    EXPECT_EQ(names(row.view), row.fields);
  }
}

TEST(Fields, PointAtTheRecordsOwnMembers) {
  const cli::Commands held = cli::NewAlarm{.self_id = "s", .time_spec = "5m", .message = {"a", "b"}};
  const auto& alarm = std::get<cli::NewAlarm>(held);
  const cli::RecordView view = cli::fields_of(held);
  EXPECT_EQ(pointer_of<std::string>(view, "self_id"), &alarm.self_id);
  EXPECT_EQ(pointer_of<std::string>(view, "time_spec"), &alarm.time_spec);
  EXPECT_EQ(pointer_of<std::optional<std::filesystem::path>>(view, "message_file"), &alarm.message_file);
  EXPECT_EQ(pointer_of<std::vector<std::string>>(view, "message"), &alarm.message);

  const cli::PsycheWrapper wrapper{.period = 7, .gen = 3};
  const cli::RecordView own = cli::fields_of(wrapper);
  // Each number keeps its own width: a view never widens a 32-bit field.
  EXPECT_EQ(pointer_of<std::uint64_t>(own, "period"), &wrapper.period);
  EXPECT_EQ(pointer_of<std::uint32_t>(own, "gen"), &wrapper.gen);
  EXPECT_EQ(pointer_of<std::uint64_t>(own, "gen"), nullptr);
}

TEST(Fields, WriteThroughAMutableView) {
  cli::Commands command = cli::Live{cli::live::Start{.id = "old"}};
  for (const auto& field : cli::fields_of(command).fields) {
    auto* const* group = std::get_if<cli::LiveCommands*>(&field.value);
    ASSERT_NE(group, nullptr);
    for (const auto& own : cli::fields_of(**group).fields) {
      if (auto* const* id = std::get_if<std::string*>(&own.value)) **id = "new";
      if (auto* const* period = std::get_if<std::optional<std::uint64_t>*>(&own.value)) **period = 600;
    }
  }
  const cli::Commands want = cli::Live{cli::live::Start{.id = "new", .period = 600}};
  EXPECT_EQ(command, want);
}

}  // namespace
