// The members of the two command sets that reach every command: compiled here once
// instead of in each file that copies, moves, destroys or compares a record.
#include "cli/commands.h"

#include "cli/live_commands.h"

namespace cli {

namespace {
template <class Set>
bool same(const Set& a, const Set& b) {
  return static_cast<const typename Set::Variant&>(a) == static_cast<const typename Set::Variant&>(b);
}
}  // namespace

LiveCommands::LiveCommands() = default;
LiveCommands::LiveCommands(const LiveCommands& other) = default;
LiveCommands::LiveCommands(LiveCommands&& other) noexcept = default;
LiveCommands& LiveCommands::operator=(const LiveCommands& other) = default;
LiveCommands& LiveCommands::operator=(LiveCommands&& other) noexcept = default;
LiveCommands::~LiveCommands() = default;
bool operator==(const LiveCommands& a, const LiveCommands& b) { return same(a, b); }

Commands::Commands() = default;
Commands::Commands(const Commands& other) = default;
Commands::Commands(Commands&& other) noexcept = default;
Commands& Commands::operator=(const Commands& other) = default;
Commands& Commands::operator=(Commands&& other) noexcept = default;
Commands::~Commands() = default;
bool operator==(const Commands& a, const Commands& b) { return same(a, b); }

}  // namespace cli
