/*
 * Holds the JSON reader and writer to exact messages and exact output. Text can be read straight
 * into a record, where errors carry a line and column, or first parsed into a value and then
 * converted, where they name only the mismatch. The writing tests fix the form of numbers, the
 * escaping of text and the layout of indented output.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "document/document.h"
#include "json/read.h"
#include "json/write.h"
#include "support/results.h"

namespace kivo::test {
namespace {

using Case = std::pair<std::string, std::string>;

template <class T>
std::string value_error(std::string_view text) {
  // The parsing must succeed, so the message returned comes from the conversion.
  return error_of(json::read_value<T>(must(json::parse(text))));
}

TEST(JsonRead, TextErrorsNameTheProblemAndItsPlace) {
  // Columns count from 1 and point to where reading stopped: the escaped key in the duplicate case
  // ends at column 23, and it counts as a duplicate because escapes are resolved before names are
  // compared. The text with a zero byte is given its length of 10, as it would otherwise end
  // before that byte.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"text":"a)", "EOF while parsing a value at line 1 column 10"},
      {R"({"text" 1})", "expected `:` at line 1 column 10"},
      {"{\n}", "missing field `start_ms` at line 2 column 1"},
      {R"({"text":"a","t\u0065xt":"b"})", "duplicate field `text` at line 1 column 23"},
      {"{\n  \"start_ms\": 1.0\n}",
       "invalid type: floating point `1.0`, expected u64 at line 2 column 17"},
      {R"({"text":[1],"end_ms":true})",
       "invalid type: sequence, expected a string at line 1 column 9"},
      {"[1,2]",
       "invalid length 2, expected struct SubtitleItem with 3 elements at line 1 column 5"},
      {R"([1,2,"a", 4])", "trailing characters at line 1 column 11"},
      {R"([1,2,"a", ])", "trailing comma at line 1 column 11"},
      {R"([1,2,"a"] xyz)", "trailing characters at line 1 column 11"},
      {std::string("[1,2,\"a\"]\0", 10), "trailing characters at line 1 column 10"},
      {std::string(128, '['), "recursion limit exceeded at line 1 column 128"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_EQ(error_of(json::read<SubtitleItem>(text)), error) << text;
  }
  // Nesting 127 deep is still accepted; the 128th bracket in the table above is one too many.
  EXPECT_TRUE(json::parse(std::string(127, '[') + std::string(127, ']')));
}

TEST(JsonRead, ValuesMustHaveExactlyTheFieldsType) {
  // A number's spelling decides its type, so -0 and 1e3 are floating point and no integer field
  // takes them. An error in assets is reported although timeline comes first in the text. Of two
  // equal keys in a parsed value the last counts, or the version "x" would be the error; and names
  // must match in case.
  const Case cases[] = {
      {R"({"version":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"created_at_ms":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"created_at_ms":-0})", "invalid type: floating point `-0.0`, expected u64"},
      {R"({"created_at_ms":1e3})", "invalid type: floating point `1000.0`, expected u64"},
      {R"({"created_at_ms":18446744073709551616})",
       "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {R"({"created_at_ms":18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected u64"},
      {R"({"fps":"a\"b"})", R"(invalid type: string "a\"b", expected f64)"},
      {R"({"name":null})", "invalid type: null, expected a string"},
      {R"({"canvas_ratio":false})", "invalid type: boolean `false`, expected a string"},
      {R"({"assets":[{"has_audio":1}]})", "invalid type: integer `1`, expected a boolean"},
      {R"({"timeline":7,"assets":{}})", "invalid type: map, expected a sequence"},
      {R"({"timeline":7})", "invalid type: integer `7`, expected struct Timeline"},
      {R"({"timeline":[]})", "invalid length 0, expected struct Timeline with 1 element"},
      {R"({"timeline":[[],1]})", "invalid length 2, expected fewer elements in array"},
      {R"({"version":"x","version":1,"Project_id":"a"})", "missing field `project_id`"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(value_error<KivoProject>(text), error);
  EXPECT_EQ(value_error<ClipLayout>(R"({"charXOffsetsRef":[[1,null]]})"),
            "invalid type: null, expected f64");
}

TEST(JsonRead, ARecordMayBeAListOfItsFields) {
  // The list gives the fields in their declared order, with null for an absent one. The number is
  // 2^64 - 2048, the largest double below 2^64; it is accepted, while 2^64 - 1 is refused in the
  // test above.
  const auto asset = must(json::read<KivoAsset>(R"(["a","/p",18446744073709549568,null,true])"));
  EXPECT_EQ(json::write(asset), R"({"id":"a","path":"/p","added_at_ms":18446744073709549568,)"
                                R"("duration_ms":null,"has_audio":true})");
}

TEST(JsonRead, MirroringIsReadButIsNoDeclaredField) {
  const auto layout =
      must(json::read<ClipLayout>(R"({"x":0,"y":0,"w":1,"h":1,"scaleX":-1,"scaleY":"1","z":{}})"));
  EXPECT_EQ(layout.scale_x, -1);
  // A scale that is not a number is passed over without an error, as is the unknown key z.
  EXPECT_EQ(layout.scale_y, std::nullopt);
  EXPECT_THAT(json::write(layout), testing::EndsWith(R"("fontFamily":null,"fontFile":null})"));
  // The two scales are not among the 25 elements of the list form, just as they are absent from
  // the output.
  EXPECT_EQ(value_error<ClipLayout>("[]"),
            "invalid length 0, expected struct ClipLayout with 25 elements");
}

TEST(JsonWrite, NumbersTakeTheirShortestForm) {
  // Whole numbers keep a ".0", which marks them as floating point when read back. The exponent
  // form begins between 1e-5 and 1.5e-6 at the small end and between 1e15 and 1e16 at the large
  // one. JSON has no NaN or infinity, so they become null.
  const std::vector<double> numbers{30,   0,     -0.0,  0.1 + 0.2, 1e-5,    1.5e-6,
                                    1e15, -1e16, 1e300, NAN,       INFINITY};
  EXPECT_EQ(json::write(numbers),
            "[30.0,0.0,-0.0,0.30000000000000004,0.00001,1.5e-6,1000000000000000.0,-1e+16,1e+300,"
            "null,null]");
}

TEST(JsonWrite, TextIsEscapedAndAlwaysValid) {
  // A slash and the byte 7F pass unescaped. FF cannot occur in UTF-8 and is replaced by U+FFFD,
  // which keeps the output readable for any parser.
  EXPECT_EQ(json::write("\"\\/\b\t\n\f\r\x1F\x7F字\xFF"),
            "\"\\\"\\\\/\\b\\t\\n\\f\\r\\u001f\x7F字\uFFFD\"");
}

TEST(JsonWrite, PrettyTextIndentsByTwo) {
  // Members stay in the order of the text, b before a, and an empty list or object keeps to one
  // line.
  EXPECT_EQ(json::write_pretty(must(json::parse(R"([{"b":[],"a":{"c":-1}},{}])"))), R"([
  {
    "b": [],
    "a": {
      "c": -1
    }
  },
  {}
])");
}

}  // namespace
}  // namespace kivo::test
