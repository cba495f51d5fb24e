// The index of a command's arguments the declaration checks ask at run time.
#include "cmdline/argument_index.h"

#include <algorithm>

namespace quib::cmdline::detail {

// The scan's own answers for the last argument give the first of each kind: once, not
// once per argument.
ArgumentIndex::ArgumentIndex(std::span<const Arg> args)
    : args_(args),
      first_list_(ArgumentScan(args).first_list_before(args.size())),
      first_optional_(ArgumentScan(args).first_optional_positional_before(args.size())) {
  if (args.size() <= scan_below) return;
  by_id_.reserve(args.size());
  for (std::size_t j = 0; j < args.size(); ++j) {
    const Arg& a = args[j];
    by_id_.emplace_back(a.id(), j);
    if (!a.get_long_name().empty()) by_long_.emplace_back(a.get_long_name(), j);
    if (a.get_short_name() != 0) by_short_.emplace_back(a.get_short_name(), j);
  }
  std::ranges::sort(by_id_);
  std::ranges::sort(by_long_);
  std::ranges::sort(by_short_);
}

std::size_t ArgumentIndex::first_with_id(std::string_view id) const noexcept {
  if (args_.size() <= scan_below) return ArgumentScan(args_).first_with_id(id);
  const auto at = std::ranges::lower_bound(by_id_, id, {}, &Entry::first);
  return at != by_id_.end() && at->first == id ? at->second : args_.size();
}

std::vector<std::size_t> ArgumentIndex::sharing_before(std::size_t i) const {
  std::vector<std::size_t> out;
  // Each list holds a key's arguments in order: those before `i` come first.
  const auto gather = [&](const auto& entries, const auto& key) {
    auto at = std::ranges::lower_bound(entries, key, {}, [](const auto& e) { return e.first; });
    for (; at != entries.end() && at->first == key && at->second < i; ++at) out.push_back(at->second);
  };
  const Arg& a = args_[i];
  gather(by_id_, a.id());
  if (!a.get_long_name().empty()) gather(by_long_, a.get_long_name());
  if (a.get_short_name() != 0) gather(by_short_, a.get_short_name());
  std::ranges::sort(out);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace quib::cmdline::detail
