/*
 * Holds the core's JSON records and its reader to a shared table file. One test turns the
 * compile-time description of each listed record into rows of key, type and presence and compares
 * them with the table's rows. The other builds a document text from each case in the table and
 * checks that the reader takes or refuses it as the case says. Both read one copy of the table,
 * parsed on first use.
 */
#include <fstream>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "document/document.h"
#include "json/read.h"
#include "utils/text.h"

// The page's parser reads the same table, so what opens in the editor can be saved and exported.

namespace kivo::test {
namespace {

using Table = nlohmann::json;
using FieldRow = std::vector<std::string>;

const Table& table() {
  static const Table loaded = [] {
    std::ifstream file(KIVO_PROJECT_DOCUMENTS);
    return Table::parse(file);
  }();
  return loaded;
}

template <class T>
std::string type_name() {
  if constexpr (std::same_as<T, std::uint32_t>) return "u32";
  if constexpr (std::same_as<T, std::uint64_t>) return "u64";
  if constexpr (std::same_as<T, double>) return "f64";
  if constexpr (std::same_as<T, bool>) return "bool";
  if constexpr (std::same_as<T, std::string>) return "string";
  // Presence has its own column, so an optional is named by what it holds: an optional vector of
  // strings gives "[string]".
  if constexpr (json::is_optional<T>) return type_name<typename T::value_type>();
  if constexpr (json::is_vector<T>) return "[" + type_name<typename T::value_type>() + "]";
  if constexpr (requires { T::json_record(); }) return std::string(T::json_record().name);
  return "?";
}

template <class R, class T>
FieldRow row_of(const json::Field<R, T>& field) {
  const json::FieldRules& rules = field.rules;
  // `declared` is looked at first, so an undeclared field is "extra" whatever `required` says.
  const char* presence = !rules.declared ? "extra" : rules.required ? "required" : "optional";
  return {std::string(rules.key), type_name<T>(), presence};
}

template <class R>
std::pair<std::string, std::vector<FieldRow>> rows_of() {
  constexpr auto shape = R::json_record();
  return {std::string(shape.name),
          std::apply([](const auto&... fields) { return std::vector<FieldRow>{row_of(fields)...}; },
                     shape.fields)};
}

TEST(ProjectDocuments, TheTableNamesEveryFieldOfEveryRecordAsTheCoreDeclaresIt) {
  // The map makes the order of records irrelevant, but the rows are vectors, so fields must come
  // in the same order as in the table.
  const std::map<std::string, std::vector<FieldRow>> ours = {
      rows_of<KivoProject>(),  rows_of<Timeline>(),         rows_of<KivoTrack>(),
      rows_of<KivoClip>(),     rows_of<KivoAsset>(),        rows_of<ClipLayout>(),
      rows_of<SubtitleItem>(), rows_of<VideoAdjustments>(), rows_of<AudioAdjustments>()};
  EXPECT_EQ(ours, table().at("records").get<decltype(ours)>());
}

/// The document with the case's JSON text at its path, or without that key; as the page builds it.
std::string case_text(const Table& entry) {
  const auto at = entry.at("at").get<std::string>();
  const std::string json = entry.value("json", "");
  if (at.empty()) return json;
  // A copy, since the table is shared by the cases and must keep its document unchanged.
  Table document = table().at("document");
  // A path such as "tracks.0.id" becomes the pointer "/tracks/0/id".
  const Table::json_pointer path("/" + replace_all(at, ".", "/"));
  if (!entry.contains("json")) {
    Table& parent = document[path.parent_pointer()];
    // Erasing by key throws on anything but an object.
    if (parent.is_object()) parent.erase(path.back());
    return document.dump();
  }
  // The JSON text may be malformed, or a number whose spelling matters, so it cannot go through
  // `Table`. A marker string takes its place, and after the dump the marker, quotes included, is
  // swapped for the raw text.
  constexpr std::string_view mark = "@@case@@";
  document[path] = mark;
  return replace_all(document.dump(), Table(mark).dump(), json);
}

TEST(ProjectDocuments, TheReaderTakesAndRefusesWhatTheTableSays) {
  for (const Table& entry : table().at("cases")) {
    const std::string text = case_text(entry);
    const bool accepted = entry.at("accepted").get<bool>();
    const auto read = json::read<KivoProject>(text);
    // The export reads its argument from a value that the bridge has parsed.
    const auto value = json::parse(text);
    // Text that does not parse has no value to read, and a `textOnly` case is judged by the text
    // reader alone.
    if (value && !entry.value("textOnly", false)) {
      EXPECT_EQ(json::read_value<KivoProject>(*value).has_value(), accepted)
          << entry.at("why").get<std::string>();
    }
    EXPECT_EQ(read.has_value(), accepted)
        << entry.at("why").get<std::string>() << ": " << (read ? "accepted" : read.error()) << "\n"
        << text.substr(0, 400);
  }
}

}  // namespace
}  // namespace kivo::test
