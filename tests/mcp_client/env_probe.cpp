// A program whose one tool says whether the server's variable is still in the
// environment when the call's handler runs (it must not be: whatever the handler
// starts runs as itself), and that it runs at all only with the variable set.
#include <cstdlib>
#include <span>
#include <string>

#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>

namespace {

quib::cmdline::Command tree() {
  quib::cmdline::Command root("probe");
  root.subcommand(quib::cmdline::Command("env").about("Say whether PROBE_MCP is set"));
  return root;
}

}  // namespace

int main() {
  quib::cmdline::serve_mcp_if_requested(
      tree, [](std::span<const std::string> /*words*/) -> quib::cmdline::Result<quib::cmdline::ToolAnswer> {
        return quib::cmdline::ToolAnswer{std::getenv("PROBE_MCP") == nullptr ? "unset" : "set",
                                         {}};  // NOLINT(concurrency-mt-unsafe)
      });
  return 3;  // not served: the variable was not set
}
