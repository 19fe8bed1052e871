#include <iterator>

#include <nlohmann/json.hpp>

#include "json/value.h"

namespace kivo::json {
namespace {

constexpr std::size_t max_depth = 127;
constexpr std::string_view white_space = " \t\n\r";

/// Feeds the parser and tells how far it has read, which its callbacks do not.
struct Cursor {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  std::size_t* consumed;

  // The parser takes a NUL for the end of the text; any other control character is an error.
  char operator*() const { return *at == '\0' ? '\x01' : *at; }
  bool operator==(const Cursor& other) const { return at == other.at; }
  Cursor& operator++() {
    ++at;
    ++*consumed;
    return *this;
  }
};

/// Builds a `Value` from the parser's events.
class Builder {
 public:
  explicit Builder(std::string_view text) : text_(text) {}

  Result<Value> build() {
    const Cursor begin{text_.data(), &consumed_};
    const Cursor end{text_.data() + text_.size(), &consumed_};
    if (!nlohmann::json::sax_parse(begin, end, this)) {
      return fail(with_position(error_, text_, consumed_));
    }
    return std::move(root_);
  }

  bool null() { return add({}, consumed_); }
  bool boolean(bool value) { return add({value}, consumed_); }
  bool string(std::string& value) { return add({std::move(value)}, consumed_); }
  bool number_unsigned(std::uint64_t value) { return add({value}, number_end()); }
  bool number_float(double value, const std::string&) { return add({value}, number_end()); }
  bool number_integer(std::int64_t value) {
    // Only "-0" arrives here as zero, and no integer can keep its sign.
    return add(value == 0 ? Value{-0.0} : Value{value}, number_end());
  }
  static bool binary(nlohmann::json::binary_t&) { return false; }

  bool start_array(std::size_t) { return open({Array{}}); }
  bool end_array() { return close(); }
  bool start_object(std::size_t) { return open({Object{}}); }
  bool end_object() { return close(); }
  bool key(std::string& name) {
    std::get<Object>(open_.back().data).push_back({std::move(name), consumed_});
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const std::exception& error) {
    error_ = describe(position, error.what());
    return false;
  }

 private:
  /// The parser reads one character past a number to see where it ends.
  std::size_t number_end() const {
    const char last = text_[consumed_ - 1];
    return last >= '0' && last <= '9' ? consumed_ : consumed_ - 1;
  }

  bool add(Value value, std::size_t closed_at) {
    value.closed_at = closed_at;
    if (value.opened_at == 0) value.opened_at = closed_at;
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (auto* elements = std::get_if<Array>(&open_.back().data)) {
      elements->push_back(std::move(value));
    } else {
      std::get<Object>(open_.back().data).back().value = std::move(value);
    }
    return true;
  }

  bool open(Value container) {
    if (open_.size() == max_depth) {
      error_ = "recursion limit exceeded";
      return false;
    }
    container.opened_at = consumed_;
    open_.push_back(std::move(container));
    return true;
  }

  bool close() {
    Value container = std::move(open_.back());
    open_.pop_back();
    return add(std::move(container), consumed_);
  }

  std::string describe(std::size_t position, std::string_view report) {
    const auto mentions = [&](std::string_view part) { return report.find(part) != report.npos; };
    if (root_.closed_at != 0) {
      consumed_ = text_.find_first_not_of(white_space, root_.closed_at) + 1;
      return "trailing characters";
    }
    if (position > text_.size()) return "EOF while parsing a value";
    if (mentions("number overflow")) return "number out of range";
    if (mentions("expected ':'")) return "expected `:`";
    if ((mentions("unexpected ']'") || mentions("unexpected '}'")) && consumed_ > 1) {
      const std::size_t before = text_.find_last_not_of(white_space, consumed_ - 2);
      if (before != text_.npos && text_[before] == ',') return "trailing comma";
    }
    // Keep the cause; drop the parser's own position and its echo of the input.
    report.remove_prefix(std::min(report.find("syntax error"), report.size()));
    return std::string(report.substr(0, report.find("; last read")));
  }

  std::string_view text_;
  std::size_t consumed_ = 0;
  std::vector<Value> open_;
  Value root_;
  std::string error_;
};

}  // namespace

Result<Value> parse(std::string_view text) {
  // The parser would skip a byte-order mark, which is no part of JSON.
  if (text.starts_with("\xEF\xBB\xBF")) return fail(with_position("expected value", text, 1));
  return Builder(text).build();
}

}  // namespace kivo::json
