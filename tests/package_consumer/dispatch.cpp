// A consumer that dispatches on the parsed command, as a command handler's main would:
// it copies the record out of the parse result and visits it with one handler for
// `setup`, one for the `live` group (which visits that group's own command) and one
// for the rest. Prints which handler ran and with what.
#include <cstdio>
#include <string>
#include <variant>

#include <quib/cli/grammar.h>

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string handle(const quib::cli::Commands& command) {
  return std::visit(Overloaded{
                        [](const quib::cli::Setup& setup) { return "setup: " + setup.id; },
                        [](const quib::cli::Live& live) {
                          return std::visit([](const auto& own) { return "live: " + std::string(own.name); },
                                            live.command);
                        },
                        [](const auto& other) { return "other: " + std::string(other.name); },
                    },
                    command);
}

}  // namespace

int main(int argc, char** argv) {
  const auto result = quib::cli::parse_args(argc, argv);
  if (!result.has_value()) {
    std::puts(result.error().message().c_str());
    return 2;
  }
  const quib::cli::Commands command = *result->command;
  std::puts(handle(command).c_str());
  return 0;
}
