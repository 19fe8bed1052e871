#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

// A record is a plain struct with one field list, which drives both its reader and its writer:
//
//   static constexpr auto json_record() {
//     using R = SubtitleItem;
//     return json::record("SubtitleItem", json::field("start_ms", &R::start_ms), ...);
//   }
//
// A member is a string, a bool, an integer, a double, a `json::Value`, another record, or a
// `std::optional` or `std::vector` of one of these.

namespace kivo::json {

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <class T>
inline constexpr bool is_vector = false;
template <class T>
inline constexpr bool is_vector<std::vector<T>> = true;

struct FieldRules {
  std::string_view key;
  bool required;
  /// Whether it is written and has a place in the positional form.
  bool declared = true;
};

template <class R, class T>
struct Field {
  FieldRules rules;
  T R::*member;
};

/// Required unless the member is a `std::optional`.
template <class R, class T>
constexpr Field<R, T> field(std::string_view key, T R::*member) {
  return {{.key = key, .required = !is_optional<T>}, member};
}

/// Keeps the member's default when the key is absent.
template <class R, class T>
constexpr Field<R, T> defaulted_field(std::string_view key, T R::*member) {
  return {{.key = key, .required = false}, member};
}

/// Read from the object form only, and never written. A value of another type is skipped, as an
/// unknown key's is. List these last.
template <class R, class T>
constexpr Field<R, std::optional<T>> extra_field(std::string_view key,
                                                 std::optional<T> R::*member) {
  return {{.key = key, .required = false, .declared = false}, member};
}

template <class... Fields>
struct RecordShape {
  std::string_view name;
  std::tuple<Fields...> fields;
};

template <class... Fields>
constexpr RecordShape<Fields...> record(std::string_view name, Fields... fields) {
  return {name, {fields...}};
}

}  // namespace kivo::json
