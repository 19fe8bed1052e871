/*
 * Holds the parts of the reader that don't depend on the target's type: number checks, the object
 * and positional forms of a record, and the wording of errors. The templates in the header call in
 * here, and each field's function pointer leads back to them for the nested value. Failures go
 * through `reject`, which stores the message and returns false, and that false travels up to
 * `Reader::read`.
 */
#include "json/reader.h"

#include <algorithm>
#include <map>

namespace kivo::json {
namespace {

std::string describe(const Value& value) {
  if (value.is_null()) return "null";
  if (value.get<Array>() != nullptr) return "sequence";
  if (value.get<Object>() != nullptr) return "map";
  if (value.get<std::string>() != nullptr) return fmt::format("string {}", print(value));
  if (value.get<bool>() != nullptr) return fmt::format("boolean `{}`", print(value));
  if (value.get<double>() != nullptr) return fmt::format("floating point `{}`", print(value));
  return fmt::format("integer `{}`", print(value));
}

std::vector<const Member*> in_text_order(const Object& members) {
  std::vector<const Member*> ordered;
  for (const Member& member : members) ordered.push_back(&member);
  return ordered;
}

// Later members overwrite earlier ones in the map, so the keys b, a, b give a and then the second
// b. Without a text, `read_members` therefore meets no duplicates to reject.
std::vector<const Member*> in_key_order(const Object& members) {
  std::map<std::string_view, const Member*> by_key;
  for (const Member& member : members) by_key[member.key] = &member;
  std::vector<const Member*> ordered;
  ordered.reserve(by_key.size());
  for (const auto& [key, member] : by_key) ordered.push_back(member);
  return ordered;
}

}  // namespace

// Integers are accepted for a double too; beyond 2^53 they may be rounded.
bool Reader::read_number(const Value& value, double& target) {
  if (const auto* whole = value.get<std::uint64_t>()) {
    target = static_cast<double>(*whole);
  } else if (const auto* negative = value.get<std::int64_t>()) {
    target = static_cast<double>(*negative);
  } else {
    return read_exactly(value, target, "f64");
  }
  return true;
}

// The parser stores whole numbers from zero up as unsigned and those below zero as signed, so one
// bound is tested for each. For an 8-bit unsigned target, 300 gives "invalid value: integer `300`,
// expected u8", while a string gives "invalid type".
bool Reader::check_integer(const Value& value, std::int64_t min, std::uint64_t max,
                           std::size_t bits) {
  const auto* whole = value.get<std::uint64_t>();
  const auto* negative = value.get<std::int64_t>();
  if ((whole != nullptr && *whole <= max) || (negative != nullptr && *negative >= min)) return true;
  return mismatch(whole != nullptr || negative != nullptr ? "value" : "type", value,
                  fmt::format("{}{}", min < 0 ? 'i' : 'u', bits));
}

bool Reader::read_record(const Value& value, std::string_view name, Fields fields, void* record) {
  if (value.get<Object>() != nullptr) return read_members(value, fields, record);
  if (value.get<Array>() != nullptr) return read_elements(value, name, fields, record);
  return mismatch("type", value, fmt::format("struct {}", name));
}

bool Reader::read_members(const Value& value, Fields fields, void* record) {
  const auto& members = std::get<Object>(value.data);
  std::vector<bool> seen(fields.size());
  for (const Member* member : text_ ? in_text_order(members) : in_key_order(members)) {
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldReader& each) {
      return each.rules.key == member->key;
    });
    if (field == fields.end()) continue;
    const auto index = static_cast<std::size_t>(field - fields.begin());
    // The result is ignored, so a value of the wrong type doesn't fail the record. It may leave a
    // message in `error_`, but that is read only after a false return, and `reject` replaces it by
    // then. Repeats of such a key are not duplicates either; the last one read decides.
    if (!field->rules.declared) {
      field->read(*this, member->value, record);
      continue;
    }
    if (seen[index]) {
      return reject(fmt::format("duplicate field `{}`", member->key), member->key_closed_at);
    }
    seen[index] = true;
    if (!field->read(*this, member->value, record)) return false;
  }
  // Absent fields are looked for only after all members are read, so a bad value is reported
  // before a missing key. The first one missing in the field list's order is named, at the end of
  // the object.
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (fields[index].rules.required && !seen[index]) {
      return reject(fmt::format("missing field `{}`", fields[index].rules.key), value.closed_at);
    }
  }
  return true;
}

// Reads the positional form, where the element at each index fills the declared field at that
// index. Optional and defaulted fields need their element as well: two elements for three declared
// fields fail with "invalid length 2". Counting stops at the first undeclared field, so any
// declared field listed after it would be left out.
bool Reader::read_elements(const Value& value, std::string_view name, Fields fields, void* record) {
  const auto& elements = std::get<Array>(value.data);
  std::size_t count = 0;
  while (count < fields.size() && fields[count].rules.declared) ++count;

  for (std::size_t index = 0; index < count; ++index) {
    if (index < elements.size()) {
      if (!fields[index].read(*this, elements[index], record)) return false;
    } else {
      return reject(fmt::format("invalid length {}, expected struct {} with {} element{}", index,
                                name, count, count == 1 ? "" : "s"),
                    value.closed_at);
    }
  }
  if (elements.size() == count) return true;
  if (!text_) {
    return reject(
        fmt::format("invalid length {}, expected fewer elements in array", elements.size()), 0);
  }
  // Offsets count characters from one. In "[1,2, 3]" with two fields, the 2 closes at 4, the
  // search skips the comma and the space to index 6, and 7 is reported, the place of the 3.
  return reject("trailing characters",
                text_->find_first_not_of(", \t\n\r", elements[count - 1].closed_at) + 1);
}

// For a parsed container `opened_at` marks its opening bracket; for a scalar it equals the end of
// the value.
bool Reader::mismatch(std::string_view aspect, const Value& found, std::string_view expected) {
  return reject(fmt::format("invalid {}: {}, expected {}", aspect, describe(found), expected),
                found.opened_at);
}

// Returns false so that callers can pass the failure on in one statement. Without a text the
// offset is unused.
bool Reader::reject(std::string message, std::size_t offset) {
  error_ = text_ ? with_position(message, *text_, offset) : std::move(message);
  return false;
}

}  // namespace kivo::json
