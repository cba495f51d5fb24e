// The members of the two command sets that reach every command: compiled here once
// instead of in each file that copies, moves, destroys or compares a record.
#include <quib/cli/commands.h>

#include <quib/cli/live_commands.h>

namespace quib::cli::detail {

template <class V>
RecordSet<V>::RecordSet() = default;
template <class V>
RecordSet<V>::RecordSet(const RecordSet& other) = default;
template <class V>
RecordSet<V>::RecordSet(RecordSet&& other) noexcept = default;
template <class V>
RecordSet<V>& RecordSet<V>::operator=(const RecordSet& other) = default;
template <class V>
RecordSet<V>& RecordSet<V>::operator=(RecordSet&& other) noexcept = default;
template <class V>
RecordSet<V>::~RecordSet() = default;
template <class V>
bool RecordSet<V>::operator==(const RecordSet& other) const {
  return static_cast<const V&>(*this) == static_cast<const V&>(other);
}

template struct RecordSet<LiveVariant>;
template struct RecordSet<CommandsVariant>;

}  // namespace quib::cli::detail
