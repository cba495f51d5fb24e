// Value type names.
#include <quib/cmdline/value.h>

namespace quib::cmdline {

std::string_view type_name(ValueType type) noexcept {
  switch (type) {
    case ValueType::Text:
      return "text";
    case ValueType::U64:
      return "u64";
    case ValueType::U32:
      return "u32";
    case ValueType::Path:
      return "path";
    case ValueType::Flag:
      return "flag";
  }
  return "unknown";
}

}  // namespace quib::cmdline
