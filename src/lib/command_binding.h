#pragma once

#include <array>
#include <type_traits>

#include "json/read.h"
#include "json/write.h"
#include "lib/command.h"
#include "lib/command_context.h"

// Turns a plain function into a row of the command table. Its parameter types say how the
// arguments are read; the row supplies one key for each parameter that is not a context item.

namespace kivo {
namespace binding {

template <class Param>
inline constexpr bool is_context_item =
    std::is_lvalue_reference_v<Param> && !std::is_const_v<std::remove_reference_t<Param>>;

/// What holds a parameter's value during the call.
template <class Param, class Plain = std::remove_cvref_t<Param>>
using Held = std::conditional_t<
    is_context_item<Param>, Param,
    std::conditional_t<std::is_same_v<Plain, std::string_view>, std::string, Plain>>;

/// Hands out the parameters in order and keeps the first failure.
struct Arguments {
  std::string_view command;
  CommandContext& context;
  const json::Value& values;
  const std::string_view* next_key;
  std::optional<std::string> error;

  template <class T>
  T next() {
    if constexpr (is_context_item<T>) {
      return context.item<std::remove_reference_t<T>>();
    } else {
      if (error) return T{};
      const std::string_view key = *next_key++;
      auto argument = read<T>(key);
      if (argument) return std::move(*argument);
      error =
          fmt::format("invalid argument `{}` of command `{}`: {}", key, command, argument.error());
      return T{};
    }
  }

  template <class T>
  Result<T> read(std::string_view key) const {
    if (!json::is_optional<T> && values.find(key) == nullptr) {
      return fail("command {} is missing the required key {}", command, key);
    }
    return json::read_value<T>(values[key]);
  }
};

template <class T>
Result<std::string> answer(const T& value) {
  return json::write(value);
}

template <class T>
Result<std::string> answer(const Result<T>& result) {
  if (!result) return fail(result.error());
  if constexpr (std::is_void_v<T>) {
    return answer(nullptr);
  } else {
    return answer(*result);
  }
}

}  // namespace binding

template <class Returned, class... Params, class... Keys>
Command command(std::string_view name, CommandMode mode, Returned (*body)(Params...),
                Keys... keys) {
  static_assert((0 + ... + !binding::is_context_item<Params>) == sizeof...(Keys),
                "name one key for each parameter that the page supplies");
  const std::array<std::string_view, sizeof...(Keys)> key_list{keys...};
  const auto serve = [=](CommandContext& context, const json::Value& args) -> Result<std::string> {
    binding::Arguments arguments{name, context, args, key_list.data()};
    // Braces, because only they evaluate from left to right.
    std::tuple<binding::Held<Params>...> held{arguments.next<binding::Held<Params>>()...};
    if (arguments.error) return fail(*arguments.error);
    if constexpr (std::is_void_v<Returned>) {
      std::apply(body, std::move(held));
      return binding::answer(nullptr);
    } else {
      return binding::answer(std::apply(body, std::move(held)));
    }
  };
  return {name, mode, serve};
}

}  // namespace kivo
