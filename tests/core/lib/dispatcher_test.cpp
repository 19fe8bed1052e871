/*
 * Checks how Dispatcher finds a command by name, turns JSON arguments into the body's parameters
 * and hands back a JSON result or an error. Most tests go through `call`, whose table holds one
 * body as both a synchronous and an asynchronous command. Events in RecordingApp show whether a
 * body ran. The last test has its own table and a latch, to prove that asynchronous bodies
 * overlap.
 */
#include "lib/dispatcher.h"

#include <latch>

#include <gmock/gmock.h>

#include "lib/command_binding.h"
#include "support/recording_app.h"
#include "support/results.h"

namespace kivo::test {
namespace {

using testing::HasSubstr;

Result<std::string> repeat(std::string_view text, AppHandle& app,
                           std::optional<std::uint32_t> count,
                           const std::vector<std::string>& endings) {
  // Emitted before anything can fail, so an empty event list proves that the body was not entered.
  app.emit("ran");
  if (text == "refuse") return fail("Refused");
  if (text == "throw") throw std::runtime_error("broken");
  return fmt::format("{} x{} +{}", text, count.value_or(1), endings.size());
}

std::optional<std::latch> all_started;

// Blocks until every expected call has arrived. A dispatcher that ran fewer at once would hang
// here, not fail an expectation.
void meet_the_others(AppHandle& app) {
  all_started->arrive_and_wait();
  app.emit("met");
}

Result<std::string> call(RecordingApp& app, std::string_view name, std::string args) {
  const std::array table{
      command("repeat", CommandMode::sync, repeat, "text", "count", "endings"),
      command("repeat_later", CommandMode::async, repeat, "text", "count", "endings"),
  };
  // This error remains if the callback is not called.
  Result<std::string> answer = fail("never answered");
  // The callback writes to a local that is read in the next statement. The temporary Dispatcher is
  // destroyed in between, so an asynchronous answer must have arrived by the time its destructor
  // returns.
  Dispatcher(app, table).invoke_handler(name, std::move(args), [&](auto given) { answer = given; });
  return answer;
}

TEST(Dispatcher, AnswersWithTheBodysResultOrError) {
  RecordingApp app;
  for (const char* name : {"repeat", "repeat_later"}) {
    // The extra key `app` does no harm: the AppHandle parameter is not among the three names bound
    // to the arguments.
    EXPECT_EQ(must(call(app, name, R"({"text":"a","count":3,"endings":["x"],"app":1})")),
              R"("a x3 +1")");
    EXPECT_EQ(must(call(app, name, R"({"text":"a","count":null,"endings":[]})")), R"("a x1 +0")");
    EXPECT_EQ(error_of(call(app, name, R"({"text":"refuse","endings":[]})")), "Refused");
    EXPECT_THAT(error_of(call(app, name, R"({"text":"throw","endings":[]})")), HasSubstr("broken"));
  }
}

TEST(Dispatcher, ReportsTheFirstBadArgumentAndRunsNothing) {
  // In the first case `count` is wrong too, but `text` comes first and is the one reported.
  // 4294967296 is one more than a u32 can hold.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"count":"x"})",
       "invalid argument `text` of command `repeat`: command repeat is missing the required key "
       "text"},
      {R"(["a",1,[]])", "missing the required key text"},
      {R"({"text":null})", "`text` of command `repeat`: invalid type: null, expected a string"},
      {R"({"text":"a","count":12.0})", "invalid type: floating point `12.0`, expected u32"},
      {R"({"text":"a","count":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"text":"a","count":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"text":"a","endings":[1]})", "`endings` of command `repeat`: invalid type: integer `1`"},
      {R"({"text":)", "EOF while parsing a value"},
      {"{\"text\":\"\xFF\"}", "UTF-8"},
      {std::string(100'000, '['), "recursion limit exceeded"},
  };
  RecordingApp app;
  for (const auto& [args, error] : cases) {
    EXPECT_THAT(error_of(call(app, "repeat", args)), HasSubstr(error));
  }
  EXPECT_TRUE(app.events().empty());
}

TEST(Dispatcher, MatchesNamesExactly) {
  RecordingApp app;
  EXPECT_EQ(error_of(call(app, "Repeat", "{}")), "command `Repeat` not found");
  EXPECT_EQ(error_of(call(app, "repeat ", "{}")), "command `repeat ` not found");
}

TEST(DispatcherRace, AnyNumberOfAsynchronousCommandsRunAtOnce) {
  constexpr int calls = 40;
  // A latch works only once and the bodies dereference the optional, so a new one must be in place
  // before the first call.
  all_started.emplace(calls);
  RecordingApp app;
  const std::array table{command("meet", CommandMode::async, meet_the_others)};
  std::atomic<int> answered = 0;
  {
    // The inner scope destroys the dispatcher before the counts are read. `answered` and `app` lie
    // outside it, because callbacks and bodies use them until then.
    Dispatcher dispatcher(app, table);
    for (int i = 0; i < calls; ++i) {
      dispatcher.invoke_handler("meet", "{}", [&](auto answer) { answered += *answer == "null"; });
    }
  }
  EXPECT_EQ(answered, calls);
  EXPECT_EQ(app.events().size(), calls);
}

}  // namespace
}  // namespace kivo::test
