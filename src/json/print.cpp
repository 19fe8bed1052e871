/*
 * Writes a JSON value as text, compact or indented. One printer visits the value and calls itself
 * for nested arrays, objects and members, appending to a single string and tracking the depth for
 * indentation. Numbers held as doubles keep a mark of their type, a point or an exponent, so that
 * they don't read back as integers.
 */
#include <array>
#include <charconv>
#include <cmath>

#include "json/value.h"
#include "platform/utf8.h"

namespace kivo::json {
namespace {

// Without a precision, `to_chars` gives the fewest digits that read back as the same double. The
// buffer suffices because fixed notation is asked for only within the exponent range checked
// below.
std::string shortest(double number, std::chars_format format) {
  std::array<char, 64> digits{};
  return {digits.data(), std::to_chars(digits.begin(), digits.end(), number, format).ptr};
}

std::string print_number(double number) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(number)) return "null";
  const std::string scientific = shortest(number, std::chars_format::scientific);
  const std::size_t e = scientific.find('e');
  const int exponent = std::stoi(scientific.substr(e + 1));
  // The exponent is printed again without padding: 1e-7 comes from `to_chars` as "1e-07" and
  // leaves as "1e-7", and 1e16 becomes "1e+16". From -5 to 15 the number is written out, so 1e15
  // ends in ".0".
  if (exponent < -5 || exponent > 15) {
    return fmt::format("{}e{:+}", scientific.substr(0, e), exponent);
  }
  const std::string plain = shortest(number, std::chars_format::fixed);
  return plain.find('.') == std::string::npos ? plain + ".0" : plain;
}

struct Printer {
  Style style;
  std::string out;
  std::size_t depth = 0;

  void operator()(std::monostate) { out += "null"; }
  void operator()(bool value) { out += value ? "true" : "false"; }
  void operator()(std::uint64_t value) { out += std::to_string(value); }
  void operator()(std::int64_t value) { out += std::to_string(value); }
  void operator()(double value) { out += print_number(value); }
  void operator()(const Value& value) { std::visit(*this, value.data); }
  void operator()(const Array& elements) { container('[', elements, ']'); }
  void operator()(const Object& members) { container('{', members, '}'); }

  void operator()(const Member& member) {
    (*this)(member.key);
    out += style == Style::pretty ? ": " : ":";
    (*this)(member.value);
  }

  void operator()(const std::string& text) {
    out += '"';
    for (const char c : to_valid_utf8(text)) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
          // Where `char` is signed, the bytes of a multi-byte character are negative; without the
          // cast they would pass as control characters.
          if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
          } else {
            out += c;
          }
      }
    }
    out += '"';
  }

  template <class Item>
  void container(char open, const std::vector<Item>& items, char close) {
    out += open;
    ++depth;
    for (const Item& item : items) {
      // Comparing addresses finds the first item, which works only while the loop variable is a
      // reference.
      if (&item != items.data()) out += ',';
      break_line();
      (*this)(item);
    }
    // The depth drops before the line break, so the closing bracket lines up with the line that
    // opened it. An empty container stays on one line, as "[]" or "{}".
    --depth;
    if (!items.empty()) break_line();
    out += close;
  }

  void break_line() {
    if (style == Style::pretty) out.append("\n").append(depth * 2, ' ');
  }
};

}  // namespace

std::string print(const Value& value, Style style) {
  Printer printer{style};
  printer(value);
  return std::move(printer.out);
}

}  // namespace kivo::json
