// The event-text table against the library's sources, and events in words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "event_texts.h"
#include "job_runner.h"

namespace qorbb::cli {
namespace {

namespace fs = std::filesystem;

struct ReportedCodes {
  // A set, so a code reported from several places counts once.
  std::set<int> codes;
  std::vector<std::string> nonLiteral;  // calls whose code is not a number literal
};

// The scan works on source text, not on compiled code. It walks the library folder recursively and
// sorts the first argument of each call it matches by whether it consists of digits.
ReportedCodes scanLibrarySources() {
  ReportedCodes found;
  // The capture ends at a comma, a closing parenthesis or white space, so a call that starts with
  // 1065 and a comma yields "1065". White space after the opening parenthesis is skipped, so the
  // argument may stand on the next line.
  const std::regex call(R"(reportEvent(?:Once)?\(\s*([^,)\s]*))");
  for (const auto& entry : fs::recursive_directory_iterator(QORBB_LIBRARY_SOURCES)) {
    // Headers are passed over, so a call written in one would not be seen.
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
      std::string code = (*it)[1];
      if (!code.empty() && std::all_of(code.begin(), code.end(), ::isdigit)) {
        found.codes.insert(std::stoi(code));
      } else if (code != "int") {  // the definitions of the reporting functions
        // The file name and the matched text are kept so that the failure message can point to the
        // call.
        found.nonLiteral.push_back(entry.path().filename().string() + ": " + it->str());
      }
    }
  }
  return found;
}

TEST(EventTexts, EveryCodeTheLibraryReportsHasTextAndNoOther) {
  ReportedCodes reported = scanLibrarySources();
  // Without this floor, a scan of a wrong or empty folder would let the first of the two loops
  // below pass without checking anything.
  ASSERT_GT(reported.codes.size(), 40u) << "the scan found no reporting calls";
  EXPECT_TRUE(reported.nonLiteral.empty())
      << "a reporting call whose code the scan cannot read: " << reported.nonLiteral.front();

  std::set<int> inTable;
  for (const EventText& entry : eventTexts()) inTable.insert(entry.code);
  // The two loops together require equal sets, and each names the single code that is missing on
  // its side.
  for (int code : reported.codes) EXPECT_TRUE(inTable.count(code)) << "no text for " << code;
  for (int code : inTable) EXPECT_TRUE(reported.codes.count(code)) << "never reported: " << code;
}

TEST(EventTexts, EntriesAreOrderedAndComplete) {
  // This is below every valid code, so the first entry passes the order check.
  int previous = -1;
  for (const EventText& entry : eventTexts()) {
    SCOPED_TRACE(entry.code);
    EXPECT_LT(previous, entry.code) << "table not in ascending order or a code twice";
    previous = entry.code;
    // Addresses are compared, so the lookup has to return the table's own entry and not an equal
    // copy.
    EXPECT_EQ(findEventText(entry.code), &entry);
    // The severity follows from the number alone: 2 is an exception, 1065 an error and 2009 a
    // warning.
    Severity expected = entry.code < 1000   ? Severity::exception
                        : entry.code < 2000 ? Severity::error
                                            : Severity::warning;
    EXPECT_EQ(entry.severity, expected);
    EXPECT_FALSE(entry.text.empty());
    EXPECT_FALSE(entry.step.empty());
    EXPECT_FALSE(entry.meaning.empty());
    // An event without arguments has no placeholder, and one with arguments
    // shows at least the first.
    bool hasPlaceholder = entry.text.find("{1}") != std::string_view::npos;
    EXPECT_EQ(entry.arguments == "none", !hasPlaceholder) << entry.arguments;
  }
  // One number lies between codes in use and the other beyond them; both must give null and not a
  // neighbouring entry.
  EXPECT_EQ(findEventText(1012), nullptr);
  EXPECT_EQ(findEventText(3000), nullptr);
}

TEST(EventTexts, DescribesEventsInWords) {
  struct Case {
    int code;
    std::vector<std::string> data;
    std::string expected;
  };
  // Code 1064 has two wordings, told apart by having two or three arguments. A missing argument
  // shows as "?", surplus ones are appended with their number, and an unknown code still gets its
  // severity from its range, so 1500 is an error and 2500 a warning.
  const Case cases[] = {
      {1065, {"block2.xml", "W12"},
       "error 1065: building part \"W12\" of geometry block2.xml names no construction of its "
       "material file"},
      {2013, {"m.xml", "5"}, "warning 2013: material file m.xml: \"version\" is not \"5\"; reading goes on"},
      {1004, {}, "error 1004: the job file has no \"results\" element"},
      {2, {}, "exception 2: an exception escaped a phase of the run; the later phases were skipped"},
      // The two shapes of 1064.
      {1064, {"thermal_block", "input"},
       "error 1064: attribute \"input\" of element \"thermal_block\" is empty, so its file path "
       "cannot be given the variant suffix"},
      {1064, {"office.xml", "W1", "up"},
       "error 1064: building part \"W1\" of office.xml has orientation \"up\", which is not a "
       "compass name; its area is in no sector"},
      // A log from elsewhere: missing and surplus arguments, unknown codes.
      {1065, {"block2.xml"},
       "error 1065: building part \"?\" of geometry block2.xml names no construction of its "
       "material file"},
      {1003, {"extra"},
       "error 1003: the job file names no zone file (\"input\" \"zutfile\" is empty or missing) "
       "[data1: extra]"},
      {1500, {"a"}, "error 1500: an event this qorbb does not know [data1: a]"},
      {2500, {}, "warning 2500: an event this qorbb does not know"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeEvent(c.code, c.data), c.expected);
}

TEST(EventTexts, ErrorsComeBeforeWarningsInLogOrder) {
  std::vector<LoggedEvent> logged = {
      {2009, {"2"}}, {1007, {"z.xml"}}, {2013, {"m.xml", "5"}}, {2, {}}, {1065, {"g.xml", "W"}}};
  // A stable split is expected: 2 stays behind 1007 because it was logged later, although its
  // number is smaller.
  std::vector<int> codes;
  for (const LoggedEvent& e : errorsFirst(logged)) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<int>{1007, 2, 1065, 2009, 2013}));
}

}  // namespace
}  // namespace qorbb::cli
