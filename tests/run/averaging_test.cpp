// Averaging the result files of the rotated variants: which values become
// means, which stay the first file's, and how the record elements of the
// files are paired.
#include <gtest/gtest.h>

#include "run/events.h"
#include "run/phases.h"
#include "support/test_run.h"
#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

// Every element of a file in document order, as "name a=1 b=2" with the
// attributes in document order.
std::vector<std::string> elements(const fs::path& path) {
  // Attribute values are kept as text, so the expected lists also fix how many digits a mean is
  // written with.
  std::vector<std::string> found;
  std::optional<XmlElement> root = readXml(path);
  if (!root) {
    // ADD_FAILURE does not stop the test, so the function still has to return; the empty list then
    // differs from the expected one as well.
    ADD_FAILURE() << path << " cannot be parsed";
    return found;
  }
  for (const XmlElement* e : root->allElements()) {
    std::string line = e->name;
    for (const auto& [name, value] : e->attributes) line += " " + name + "=" + value;
    found.push_back(line);
  }
  return found;
}

// One averaging with its own directory and context. Use a new instance for each run, since run
// appends to the context's list of result files and does not clear it.
struct Averaging {
  TempDir dir;
  // Must stay below dir: members are initialised in the order of declaration, and this path is
  // built from dir.
  fs::path averaged = dir / "averaged.xml";
  RunContext context;

  // Writes the result files, averages them and says how the averaging ended.
  Status run(const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      fs::path path = dir / ("result_" + std::to_string(i) + ".xml");
      writeFile(path, files[i]);
      // The order of the files counts: the first one supplies the elements, the time steps and the
      // texts of the averaged file.
      context.outputs.resultFiles.push_back(path.string());
    }
    context.outputs.averagedResultPath = averaged.string();
    return averageResults(context);
  }
  // A reference into context, valid only as long as this instance lives.
  const std::vector<LogEvent>& log() const { return context.events.events(); }
};

std::string result(const std::string& records) { return "<qordata><result>" + records + "</result></qordata>"; }

// A mean divides by the number of files, not by the number of values found: 10 and 30 in four
// files give 40 / 4 = 10. With 1.5e308 twice, a plain sum would overflow before the division, yet
// the mean must come out as 1.5e308.
TEST(Averaging, RecordValuesBecomeTheMeansOfAllFiles) {
  struct Case {
    std::string name;
    std::vector<std::string> files;
    // In the pairing case the walk starts at result and runs on past its end: values q=999 before
    // it stays, while key_values after it becomes (1000 + 3000) / 2 = 2000. The x element is no
    // record and takes no place in the pairing.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the time step stays the first file's",
       {result(R"(<values month="1" day="3" q="10"/>)"), result(R"(<values month="2" day="4" q="20"/>)"),
        result(R"(<values month="3" day="5" q="30"/>)"), result(R"(<values month="4" hour="6" q="40"/>)")},
       {"qordata", "result", "values month=1 day=3 q=25"}},
      {"a file without the attribute adds 0 but still counts",
       {result(R"(<values q="10"/>)"), result(R"(<values/>)"), result(R"(<values q="30"/>)"),
        result(R"(<values r="5"/>)")},
       {"qordata", "result", "values q=10"}},
      {"an attribute only in later files is not added",
       {result(R"(<values q="1"/>)"), result(R"(<values q="3" extra="8"/>)")},
       {"qordata", "result", "values q=2"}},
      {"text that is no number counts as 0; ten significant digits",
       {result(R"(<values q="1" period="first"/>)"), result(R"(<values q="n/a" period="2"/>)"),
        result(R"(<values q="" period="3"/>)")},
       {"qordata", "result", "values q=0.3333333333 period=first"}},
      {"a value that is no finite number counts like an absent one",
       {result(R"(<values q="nan" r="1" s="8"/>)"), result(R"(<values q="2" r="inf" s="-infinity"/>)"),
        result(R"(<values q="6" r="1e999" s="-nan"/>)")},
       {"qordata", "result", "values q=2.666666667 r=0.3333333333 s=2.666666667"}},
      {"means of values near the largest double do not overflow",
       {result(R"(<values q="1.5e308" r="-1.5e308"/>)"), result(R"(<values q="1.5e308" r="-1.7e308"/>)")},
       {"qordata", "result", "values q=1.5e+308 r=-1.6e+308"}},
      {"the walk ends with the shortest file",
       {result(R"(<values q="1"/><values q="2"/><values q="3"/>)"), result(R"(<values q="3"/><values q="4"/>)")},
       {"qordata", "result", "values q=2", "values q=3", "values q=3"}},
      {"records are paired by position in document order, whatever their names and nesting",
       {R"(<qordata><values q="999"/><result><values q="1"><gained q="10"/></values><x><emitted q="100"/></x></result>)"
        R"(<key_values q="1000"/></qordata>)",
        R"(<qordata><result><key_values q="3"/><values q="30"/><gained q="300"/></result>)"
        R"(<other><emitted q="3000"/></other></qordata>)"},
       {"qordata", "values q=999", "result", "values q=2", "gained q=20", "x", "emitted q=200",
        "key_values q=2000"}},
      {"a file without a result element leaves the first file as it was",
       {result(R"(<values q="1"/>)"), R"(<qordata><values q="3"/></qordata>)"},
       {"qordata", "result", "values q=1"}},
      {"a file with another root leaves the first file as it was",
       {result(R"(<values q="1"/>)"), R"(<other><result><values q="3"/></result></other>)"},
       {"qordata", "result", "values q=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Averaging averaging;
    EXPECT_EQ(averaging.run(c.files), Status::ok);
    // Files without a result element or with another root are not reported either: the status is
    // ok, the log stays empty and the averaged file is still written, with the first file's
    // content.
    EXPECT_TRUE(averaging.log().empty());
    EXPECT_EQ(elements(averaging.averaged), c.expected);
  }
}

// One file is a success without output, so an ok status does not mean that the averaged file
// exists.
TEST(Averaging, ASingleResultFileIsLeftAlone) {
  Averaging averaging;
  EXPECT_EQ(averaging.run({result(R"(<values q="1"/>)")}), Status::ok);
  EXPECT_FALSE(fs::exists(averaging.averaged));
}

TEST(Averaging, UnreadableResultFileFailsAndWritesNothing) {
  // A file cut off in the middle and an empty one must fail alike.
  for (const std::string& broken : {std::string("<qordata><result>"), std::string()}) {
    SCOPED_TRACE(broken);
    Averaging averaging;
    // The broken file comes last, after two that could be averaged, so a partial mean written
    // before all files are read would show.
    std::vector<std::string> files = {result(R"(<values q="1"/>)"), result(R"(<values q="2"/>)"), broken};
    EXPECT_EQ(averaging.run(files), Status::failed);
    // Exactly one event is expected, and it names the broken file by its path, the third in the
    // list.
    EXPECT_EQ(averaging.log(), (std::vector<LogEvent>{{1026, {averaging.context.outputs.resultFiles[2]}}}));
    EXPECT_FALSE(fs::exists(averaging.averaged));
  }
}

}  // namespace
}  // namespace qorbb::test
