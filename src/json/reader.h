/*
 * Fills a C++ value from a parsed JSON value, choosing the rule by the target's static type.
 * Lists, optionals and records recurse through `read_into`, and a record's field list becomes a
 * table of type-erased functions that the shared code in the source file walks. Each step returns
 * false on failure with the message in `error_`, and `read` turns that into a failed result.
 * Whether a text was given decides the member order and whether messages carry a position.
 */
#pragma once

#include <concepts>
#include <limits>
#include <span>

#include "json/record.h"
#include "json/value.h"

namespace kivo::json {

/// The strict rules behind `read` and `read_value`. It stops at the first problem.
class Reader {
 public:
  /// For a value parsed from `text`: members in the text's order, positions in messages.
  explicit Reader(std::string_view text) : text_(text) {}
  /// For a bare value: members in the order of their keys, the last of a repeated key.
  Reader() = default;

  template <class T>
  Result<T> read(const Value& value) {
    // Value-initialized, so a field that is absent and not required keeps its member's default.
    T target{};
    if (!read_into(value, target)) return fail(std::move(error_));
    return target;
  }

 private:
  /// A field with its type erased, so that the record rules are compiled only once.
  struct FieldReader {
    FieldRules rules;
    // `record` must point to the record type that the entry was built for; nothing checks this at
    // run time.
    bool (*read)(Reader& reader, const Value& value, void* record);
  };

  // The order of the branches matters: `bool` is also an integral type and has to be caught before
  // the integers. A type that matches no branch is taken for a record and must have a
  // `json_record`, or it won't compile.
  template <class T>
  bool read_into(const Value& value, T& target) {
    if constexpr (std::same_as<T, Value>) {
      target = value;
      return true;
    } else if constexpr (std::same_as<T, bool>) {
      return read_exactly(value, target, "a boolean");
    } else if constexpr (std::same_as<T, std::string>) {
      return read_exactly(value, target, "a string");
    } else if constexpr (std::same_as<T, double>) {
      return read_number(value, target);
    } else if constexpr (std::integral<T>) {
      return read_integer(value, target);
    } else if constexpr (is_optional<T>) {
      // The value is read in place inside the optional. Null skips the read and leaves the
      // optional empty with success; a failed read empties it again and returns false, so no
      // half-read value remains.
      if (!value.is_null() && read_into(value, target.emplace())) return true;
      target.reset();
      return value.is_null();
    } else if constexpr (is_vector<T>) {
      return read_list(value, target);
    } else {
      constexpr auto count = std::tuple_size_v<decltype(T::json_record().fields)>;
      return read_fields(value, target, std::make_index_sequence<count>());
    }
  }

  template <class T>
  bool read_exactly(const Value& value, T& target, std::string_view expected) {
    const T* found = value.get<T>();
    if (found == nullptr) return mismatch("type", value, expected);
    target = *found;
    return true;
  }

  template <class T>
  bool read_integer(const Value& value, T& target) {
    using Limits = std::numeric_limits<T>;
    const std::uint64_t max = std::same_as<T, std::uint64_t> ? largest_u64 : Limits::max();
    // Once this passes, the value holds one of the two integer alternatives, so the `std::get`
    // below cannot throw.
    if (!check_integer(value, Limits::min(), max, sizeof(T) * 8)) return false;
    const auto* negative = value.get<std::int64_t>();
    target = negative != nullptr ? static_cast<T>(*negative)
                                 : static_cast<T>(std::get<std::uint64_t>(value.data));
    return true;
  }

  template <class T>
  bool read_list(const Value& value, std::vector<T>& target) {
    const auto* elements = value.get<Array>();
    if (elements == nullptr) return mismatch("type", value, "a sequence");
    // Drops elements that the member's default may hold, so the list is replaced and not extended.
    target.clear();
    for (const Value& element : *elements) {
      if (!read_into(element, target.emplace_back())) return false;
    }
    return true;
  }

  // Gives each field a plain function with one common signature. The cast restores the type that
  // `read_fields` erased when it passed `&target`, so `R` has to be the same in both.
  template <class R, std::size_t index>
  static bool read_field(Reader& reader, const Value& value, void* record) {
    constexpr auto member = std::get<index>(R::json_record().fields).member;
    return reader.read_into(value, static_cast<R*>(record)->*member);
  }

  template <class R, std::size_t... index>
  bool read_fields(const Value& value, R& target, std::index_sequence<index...>) {
    static constexpr auto shape = R::json_record();
    // Static, so there is one table for each record type and the span passed on refers to storage
    // that outlives the call. The entries follow the field list's order, on which the positional
    // form relies.
    static constexpr FieldReader fields[] = {
        {std::get<index>(shape.fields).rules, &read_field<R, index>}...};
    return read_record(value, shape.name, fields, &target);
  }

  using Fields = std::span<const FieldReader>;

  bool read_number(const Value& value, double& target);
  bool check_integer(const Value& value, std::int64_t min, std::uint64_t max, std::size_t bits);
  bool read_record(const Value& value, std::string_view name, Fields fields, void* record);
  bool read_members(const Value& value, Fields fields, void* record);
  bool read_elements(const Value& value, std::string_view name, Fields fields, void* record);
  bool mismatch(std::string_view aspect, const Value& found, std::string_view expected);
  bool reject(std::string message, std::size_t offset);

  // Only a view: the text must outlive the reader. When empty, members are read in key order and
  // messages have no position.
  std::optional<std::string_view> text_;
  // Meaningful only after a step has returned false; `read` moves it out.
  std::string error_;
};

}  // namespace kivo::json
