// The field views, built from the command descriptions: the one place outside the
// grammar's parse and the way back that walks each record's members.
#include <quib/cli/fields.h>

#include <type_traits>
#include <utility>
#include <variant>

#include "cli/descriptions.h"

namespace quib::cli {

namespace {

template <Described T>
MutableRecordView view_of(T& record) {
  MutableRecordView view{T::name, {}};
  view.fields.reserve(field_count<T>);
  for_each_field<T>([&](const auto& field) { view.fields.push_back({field.name, &(record.*field.member)}); });
  return view;
}

// Every entry point goes through a pointer to one command, so the commands are walked
// by one function per set rather than one per entry point.
template <class Set>
MutableRecordView view_of_pointed(const RecordPointer<false, Set>& pointer) {
  return std::visit([](auto* record) { return view_of(*record); }, pointer);
}

template <class Set>
RecordPointer<false, Set> pointer_to(Set& set) {
  return std::visit(
      [](auto& record) {
        using T = std::remove_reference_t<decltype(record)>;
        return RecordPointer<false, Set>(std::in_place_type<T*>, &record);
      },
      set);
}

// A reading view is the writing one with each pointer made const; nothing is written
// through it, so taking the writing view of a const record is sound.
template <class Set>
RecordPointer<false, Set> writable(const RecordPointer<true, Set>& pointer) {
  return std::visit(
      [](const auto* record) {
        using T = std::remove_const_t<std::remove_pointer_t<decltype(record)>>;
        return RecordPointer<false, Set>(std::in_place_type<T*>, const_cast<T*>(record));  // NOLINT
      },
      pointer);
}

RecordView as_reading(const MutableRecordView& view) {
  RecordView out{view.name, {}};
  out.fields.reserve(view.fields.size());
  for (const auto& field : view.fields) {
    out.fields.push_back(
        {field.name, std::visit([](const auto* value) { return BasicFieldValue<true>(value); }, field.value)});
  }
  return out;
}

template <class Set>
RecordView reading_view(const Set& set) {
  return as_reading(view_of_pointed<Set>(pointer_to(const_cast<Set&>(set))));  // NOLINT: see writable
}

}  // namespace

RecordView fields_of(const Commands& command) { return reading_view(command); }
RecordView fields_of(const LiveCommands& command) { return reading_view(command); }
MutableRecordView fields_of(Commands& command) { return view_of_pointed<Commands>(pointer_to(command)); }
MutableRecordView fields_of(LiveCommands& command) { return view_of_pointed<LiveCommands>(pointer_to(command)); }

RecordView fields_of(RecordPointer<true, Commands> record) {
  return as_reading(view_of_pointed<Commands>(writable<Commands>(record)));
}
RecordView fields_of(RecordPointer<true, LiveCommands> record) {
  return as_reading(view_of_pointed<LiveCommands>(writable<LiveCommands>(record)));
}
MutableRecordView fields_of(RecordPointer<false, Commands> record) { return view_of_pointed<Commands>(record); }
MutableRecordView fields_of(RecordPointer<false, LiveCommands> record) { return view_of_pointed<LiveCommands>(record); }

}  // namespace quib::cli
