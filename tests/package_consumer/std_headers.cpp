// The standard headers the two consumers use, and nothing else: what their compile
// time is measured against (scripts/consumer-cost.sh).
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

int main() { return 0; }
