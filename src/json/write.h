/*
 * Turns C++ values into JSON text in two steps: `to_value` builds a `Value` tree by recursion on
 * the static type, and the two write functions hand that tree to `print`. A record needs no code
 * of its own here, since its fields are taken from its `json_record()`.
 */
#pragma once

#include <concepts>

#include "json/record.h"
#include "json/value.h"

namespace kivo::json {

template <class T>
Value to_value(const T& source) {
  if constexpr (std::same_as<T, Value>) {
    return source;
  } else if constexpr (std::same_as<T, std::nullptr_t>) {
    return {};
  } else if constexpr (std::same_as<T, bool>) {
    // Tested before the unsigned integers, because bool counts as one and would be written as a
    // number.
    return {source};
  } else if constexpr (std::unsigned_integral<T>) {
    return {static_cast<std::uint64_t>(source)};
  } else if constexpr (std::integral<T>) {
    // Keeps the rule of `Value::data`: an int of -5 is held as `std::int64_t`, 5 as
    // `std::uint64_t`.
    return source < 0 ? Value{static_cast<std::int64_t>(source)}
                      : Value{static_cast<std::uint64_t>(source)};
  } else if constexpr (std::floating_point<T>) {
    return {static_cast<double>(source)};
  } else if constexpr (std::constructible_from<std::string, const T&>) {
    return {std::string(source)};
  } else if constexpr (is_optional<T>) {
    return source ? to_value(*source) : Value{};
  } else if constexpr (is_vector<T>) {
    Array elements;
    for (const auto& element : source) elements.push_back(to_value(element));
    return {std::move(elements)};
  } else {
    Object members;
    const auto add = [&](const auto& field) {
      if (!field.rules.declared) return;
      members.push_back(
          {.key = std::string(field.rules.key), .value = to_value(source.*field.member)});
    };
    // The fold over the comma runs from left to right, which keeps the members in declared order.
    std::apply([&](const auto&... fields) { (add(fields), ...); }, T::json_record().fields);
    return {std::move(members)};
  }
}

/// Every field in declared order, an absent optional as null.
template <class T>
std::string write(const T& source) {
  return print(to_value(source), Style::compact);
}

/// The same with a two-space indent.
template <class T>
std::string write_pretty(const T& source) {
  return print(to_value(source), Style::pretty);
}

}  // namespace kivo::json
