// Fuzz target of hand-built records: the input's bytes choose a command and fill its
// fields (any bytes in texts and paths, any numbers, lists of any length). The text form
// of every record is one line of valid UTF-8; to_args either writes words that parse
// back into the same record or refuses with one of the kinds it documents.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cli/fields.h>
#include <quib/cli/grammar.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/native.h>
#include "fuzz_check.h"

namespace {

/// Words that mean something to the parser; a text often takes one of them, so that
/// to_args meets values that look like options, commands or defaults.
constexpr std::array<std::string_view, 12> telling_words{"",     "-",       "--",   "-m",     "--all", "--period",
                                                         "live", "deliver", "help", "listen", "500",   "a=b"};

/// Reads the input front to back; once it is used up every read gives zeros.
class Bytes {
 public:
  explicit Bytes(std::string_view data) noexcept : data_(data) {}

  std::uint8_t byte() noexcept { return at_ < data_.size() ? static_cast<std::uint8_t>(data_[at_++]) : 0; }

  std::uint64_t number(int bytes) noexcept {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8U) | byte();
    return v;
  }

  std::string text() {
    const std::uint8_t head = byte();
    if (head < telling_words.size()) return std::string(telling_words.at(head));
    const std::size_t length = std::min<std::size_t>(head % 16U, data_.size() - at_);
    std::string out(data_.substr(at_, length));
    at_ += length;
    return out;
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

void fill(std::string& v, Bytes& in) { v = in.text(); }
void fill(bool& v, Bytes& in) { v = (in.byte() & 1U) != 0; }
void fill(std::uint64_t& v, Bytes& in) { v = in.number(8); }
void fill(std::uint32_t& v, Bytes& in) { v = static_cast<std::uint32_t>(in.number(4)); }
void fill(std::filesystem::path& v, Bytes& in) { v = quib::cmdline::path_from_utf8(in.text()); }

template <class V>
void fill(std::optional<V>& v, Bytes& in);
void fill(std::vector<std::string>& v, Bytes& in);
template <quib::cli::Record T>
void fill(T& v, Bytes& in);
void fill(quib::cli::Commands& v, Bytes& in);
void fill(quib::cli::LiveCommands& v, Bytes& in);

template <class V>
void fill(std::optional<V>& v, Bytes& in) {
  if ((in.byte() & 1U) == 0) {
    v.reset();
    return;
  }
  fill(v.emplace(), in);
}

void fill(std::vector<std::string>& v, Bytes& in) {
  v.resize(in.byte() % 5U);
  for (std::string& s : v) fill(s, in);
}

// One function walks every record's fields; the per-record template only finds them.
void fill_fields(const quib::cli::MutableRecordView& record, Bytes& in) {
  for (const auto& field : record.fields) {
    std::visit([&](auto* value) { fill(*value, in); }, field.value);
  }
}

template <quib::cli::Record T>
void fill(T& v, Bytes& in) {
  fill_fields(quib::cli::fields_of(v), in);
}

// A record is filled on its own and then moved into the set: assigning the set is one
// function of the library, where emplacing each command would compile the variant's
// destruction again for every one of them.
template <class Set, class T>
void fill_as(Set& v, Bytes& in) {
  T record{};
  fill(record, in);
  v = Set(std::in_place_type<T>, std::move(record));
}

template <class Set>
void fill_set(Set& v, Bytes& in) {
  using Variant = typename Set::Variant;
  constexpr std::size_t count = std::variant_size_v<Variant>;
  const std::size_t index = in.byte() % count;
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) {
    static_cast<void>(
        ((I == index ? (fill_as<Set, std::variant_alternative_t<I, Variant>>(v, in), true) : false) || ...));
  }
  (std::make_index_sequence<count>{});
}

void fill(quib::cli::Commands& v, Bytes& in) { fill_set(v, in); }
void fill(quib::cli::LiveCommands& v, Bytes& in) { fill_set(v, in); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in({reinterpret_cast<const char*>(data), size});
  quib::cli::Cli record{quib::cli::Commands{}};
  fill(*record.command, in);

  const std::string text = quib::cli::text_form(*record.command);
  fuzz::expect_one_line("the text form", text);

  const auto args = quib::cli::to_args(record);
  if (!args) {
    using quib::cmdline::ErrorKind;
    const ErrorKind kind = args.error().kind();
    if (kind != ErrorKind::InvalidUtf8 && kind != ErrorKind::InvalidValue &&
        kind != ErrorKind::MissingRequiredArgument && kind != ErrorKind::ArgumentConflict) {
      fuzz::fail("to_args refused with an undocumented kind", args.error().text_form());
    }
    fuzz::expect_one_line("to_args' refusal", args.error().message());
    return 0;
  }
  const auto again = quib::cli::parse_args(*args);
  if (!again) fuzz::fail("to_args wrote words that are refused", text + "\n" + again.error().text_form());
  if (!(*again == record)) {
    fuzz::fail("to_args wrote words that give another record", text + "\n" + quib::cli::text_form(*again->command));
  }
  return 0;
}
