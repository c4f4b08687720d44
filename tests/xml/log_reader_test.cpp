// Reading a log file back, as the command line, the report and the tests do.
#include "xml/log_reader.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace qorbb {
namespace {

using test::TempDir;
using test::writeFile;

// Missing, malformed, wrongly rooted and bad-id files must fail with their own message, while a
// good file yields its events in document order. An empty attribute still counts as data: data2=""
// gives event 1065 a second, empty entry. An id must be numeric to its end, so "12a" fails the
// read and is quoted as written.
TEST(LogReader, ReadsEveryEventInOrderOrSaysWhyNot) {
  struct Case {
    const char* text;  // nullptr: no file at all
    bool read;
    std::string problem;  // "@" stands for the path
    std::vector<LogEvent> events;
  };
  const Case cases[] = {
      {"<log><qorbb version=\"4.6.17\"/><evn id=\"2009\" data1=\"2\"/><evn id=\"2\"/>"
       "<evn id=\"1065\" data1=\"g.xml\" data2=\"\"/></log>",
       true, "", {{2009, {"2"}}, {2, {}}, {1065, {"g.xml", ""}}}},
      // data1, data2, ... end at the first one missing; other elements are not events.
      {"<log><evn id=\"1059\" data1=\"a\" data3=\"c\"/><note id=\"1\"/></log>", true, "", {{1059, {"a"}}}},
      {nullptr, false, "log file @ is missing or not well-formed XML", {}},
      {"<log><evn id=\"1\"></log>", false, "log file @ is missing or not well-formed XML", {}},
      {"<mutdata/>", false, "@ is not a qorbb log file (its root is not \"log\")", {}},
      {"<log><evn id=\"12a\"/></log>", false, "log file @ holds an event with id \"12a\"", {}},
      {"<log><evn/></log>", false, "log file @ holds an event with id \"\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    // A new directory per case keeps the nullptr case from finding a file that an earlier case
    // wrote.
    TempDir dir;
    std::string path = (dir / "log.xml").string();
    if (c.text) writeFile(path, c.text);
    EventLogFile log = readEventLogFile(path);
    EXPECT_EQ(log.read, c.read);
    std::string problem = c.problem;
    // The expected message can only be completed here, because the path depends on the temporary
    // directory. One "@" is replaced.
    if (auto at = problem.find('@'); at != std::string::npos) problem.replace(at, 1, path);
    EXPECT_EQ(log.problem, problem);
    // After a failed read the events are left unchecked, so the empty lists in those rows promise
    // nothing.
    if (c.read) EXPECT_EQ(log.events, c.events);
  }
}

// A log without a qorbb element still reads successfully; hasVersion is what tells an absent
// version from a present one.
TEST(LogReader, ReadsTheVersionOfTheWritingLibrary) {
  TempDir dir;
  writeFile(dir / "a.xml", "<log><qorbb version=\"4.6.17\"/></log>");
  writeFile(dir / "b.xml", "<log/>");
  EventLogFile a = readEventLogFile((dir / "a.xml").string());
  EventLogFile b = readEventLogFile((dir / "b.xml").string());
  EXPECT_TRUE(a.hasVersion);
  EXPECT_EQ(a.version, "4.6.17");
  EXPECT_TRUE(b.read);
  EXPECT_FALSE(b.hasVersion);
}

}  // namespace
}  // namespace qorbb
