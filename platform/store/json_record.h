#pragma once
// Plain records as compact JSON: every listed field, named as the field, in declaration
// order; read back by field name, missing fields left at their defaults, unknown names
// ignored.
//
//   struct Settings { bool SFX = false; ...;
//       static constexpr auto Fields() { return std::make_tuple(KIV_FIELD(Settings, SFX), ...); } };
//   std::string text = platform::ToJson(settings);
//   bool ok = platform::FromJson(text, settings);
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

template <class R, class T>
struct RecordField {
    const char* name;
    T R::*member;
};

#define KIV_FIELD(Record, name) ::platform::RecordField<Record, decltype(Record::name)>{#name, &Record::name}

template <class R>
std::string ToJson(const R& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    std::apply([&](auto&&... f) { ((j[f.name] = record.*(f.member)), ...); }, R::Fields());
    return j.dump();
}

namespace detail {
template <class R, class T>
void ReadField(const nlohmann::json& j, const RecordField<R, T>& f, R& record) {
    auto it = j.find(f.name);
    if (it == j.end()) return;
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) record.*(f.member) = it->template get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (it->is_number_integer()) record.*(f.member) = it->template get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (it->is_number()) record.*(f.member) = it->template get<T>();
        } else {
            if (it->is_string()) record.*(f.member) = it->template get<T>();
        }
    } catch (const nlohmann::json::exception&) {
        // out of range for the field: it keeps its value
    }
}

template <class R, class Tuple, size_t... I>
void ReadFields(const nlohmann::json& j, const Tuple& fields, R& record, std::index_sequence<I...>) {
    (ReadField(j, std::get<I>(fields), record), ...);
}
}  // namespace detail

// False when the text is not a JSON object; the record is then left untouched. A field of the
// wrong type keeps its value in `record`.
template <class R>
bool FromJson(const std::string& text, R& record) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    constexpr auto fields = R::Fields();
    detail::ReadFields(j, fields, record, std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
    return true;
}

}  // namespace platform
