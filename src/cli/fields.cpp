// The field views, built from the command descriptions: the one place outside the
// grammar's parse and the way back that walks each record's members.
#include "cli/fields.h"

#include <variant>

#include "cli/internal/descriptions.h"

namespace cli {

namespace {

template <bool Const, class T>
using Qualified = std::conditional_t<Const, const T, T>;

template <bool Const, Described T>
BasicRecordView<Const> view_of(Qualified<Const, T>& record) {
  BasicRecordView<Const> view{T::name, {}};
  view.fields.reserve(field_count<T>);
  for_each_field<T>([&](const auto& field) {
    view.fields.push_back({field.name, BasicFieldValue<Const>(&(record.*field.member))});
  });
  return view;
}

template <bool Const, class Set>
BasicRecordView<Const> view_of_held(Qualified<Const, Set>& set) {
  return std::visit([](auto& record) { return view_of<Const, std::remove_cvref_t<decltype(record)>>(record); }, set);
}

template <bool Const, class Pointer>
BasicRecordView<Const> view_of_pointed(const Pointer& pointer) {
  return std::visit([](auto* record) { return view_of<Const, std::remove_cvref_t<decltype(*record)>>(*record); },
                    pointer);
}

}  // namespace

RecordView fields_of(const Commands& command) { return view_of_held<true, Commands>(command); }
RecordView fields_of(const LiveCommands& command) { return view_of_held<true, LiveCommands>(command); }
MutableRecordView fields_of(Commands& command) { return view_of_held<false, Commands>(command); }
MutableRecordView fields_of(LiveCommands& command) { return view_of_held<false, LiveCommands>(command); }

namespace detail {
RecordView fields_of_record(RecordPointer<true, Commands> record) { return view_of_pointed<true>(record); }
RecordView fields_of_record(RecordPointer<true, LiveCommands> record) { return view_of_pointed<true>(record); }
MutableRecordView fields_of_record(RecordPointer<false, Commands> record) { return view_of_pointed<false>(record); }
MutableRecordView fields_of_record(RecordPointer<false, LiveCommands> record) { return view_of_pointed<false>(record); }
}  // namespace detail

}  // namespace cli
