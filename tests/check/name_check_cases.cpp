// The name check over written models: what it finds in a model made to hang
// apart, and that whole runs write models in which every name resolves.
#include <gtest/gtest.h>

#include "generator.h"
#include "name_check.h"
#include "run/entry.h"
#include "support/test_run.h"
#include "support/test_support.h"

namespace qorbb::check {
// Lets gtest print the entries of a failed comparison in readable form. It stands in qorbb::check,
// the namespace of UnresolvedName, because argument-dependent lookup finds it there when gtest's
// own code prints a value. An empty materialFile leaves a trailing blank.
std::ostream& operator<<(std::ostream& out, const UnresolvedName& n) {
  return out << n.file << ' ' << n.kind << ' ' << n.position << ' ' << n.block << ' ' << n.name << ' '
             << n.materialFile;
}
}  // namespace qorbb::check

namespace qorbb::test {
namespace {

using check::checkNames;
using check::NameCheck;
using check::UnresolvedName;
using check::writtenZoneFiles;

// Builds a small model by hand in which three names fail to resolve and two files cannot be read,
// then compares the whole result. Blocks a and b are sound apart from single names, c names no
// material file, and the geometry file of d is never written.
TEST(NameCheck, FindsEveryNameThatDoesNotResolve) {
  TempDir dir;
  // g_sh exists here but not in m2.xml, so a border of that name between a and b resolves on side
  // a and fails on side b. The window without a name must not disturb the check.
  writeFile(dir / "m1.xml", R"(<mutdata><building_parts><wall name="w"/><window name="g_sh"/><window/>)"
                            R"(</building_parts></mutdata>)");
  writeFile(dir / "m2.xml", R"(<mutdata><building_parts><wall name="w"/></building_parts></mutdata>)");
  // Positions count from 0, so "gone" is the part at position 1.
  writeFile(dir / "a.xml", R"(<vutdata><io parts="m1.xml"/><building><building_parts>)"
                           R"(<building_part name="w"/><building_part name="gone"/><building_part name="g_sh"/>)"
                           R"(</building_parts></building></vutdata>)");
  writeFile(dir / "b.xml", R"(<vutdata><io parts="m2.xml"/><building><building_parts><building_part name="w"/>)"
                           R"(</building_parts></building></vutdata>)");
  // The io element has no parts attribute, so the name w has no file to be looked up in and is
  // expected as unresolved with an empty material file.
  writeFile(dir / "c.xml", R"(<vutdata><io/><building><building_parts><building_part name="w"/>)"
                           R"(</building_parts></building></vutdata>)");
  // The last two borders each have one side that cannot be checked: "elsewhere" is no block of the
  // file, and the geometry of d is missing. Such a side gives no unresolved name and is not
  // counted.
  writeFile(dir / "z.xml",
            R"(<zutdata><thermal_blocks><thermal_block name="a" input="a.xml"/><thermal_block name="b" input="b.xml"/>)"
            R"(<thermal_block name="c" input="c.xml"/><thermal_block name="d" input="missing.xml"/></thermal_blocks>)"
            R"(<thermal_block_connections><border block_a="a" block_b="b" building_part_name="w"/>)"
            R"(<border block_a="a" block_b="b" building_part_name="g_sh"/>)"
            R"(<border block_a="a" block_b="elsewhere" building_part_name="w"/>)"
            R"(<border block_a="d" block_b="b" building_part_name="w"/></thermal_block_connections></zutdata>)");
  NameCheck result = checkNames(dir.path(), {"z.xml", "z_missing.xml"});
  EXPECT_FALSE(result.passed());
  EXPECT_EQ(result.unreadableFiles, (std::vector<std::string>{"missing.xml", "z_missing.xml"}));
  // The vectors are compared in order as well as in content. The fields of an entry are file,
  // kind, position, block, name and material file.
  EXPECT_EQ(result.unresolved, (std::vector<UnresolvedName>{{"a.xml", "building_part", 1, "a", "gone", "m1.xml"},
                                                           {"c.xml", "building_part", 0, "c", "w", ""},
                                                           {"z.xml", "border", 1, "b", "g_sh", "m2.xml"}}));
  // Five parts; both sides of the first two borders, one side of the others.
  EXPECT_EQ(result.namesChecked, 5u + 4u + 2u);
}

// No zone file is written here: the names follow from the job file alone. A rotated job uses the
// four angle extensions; with rotation off, ext is taken and ext000 ignored, so "z" becomes "z_b".
// A job file that does not exist gives an empty list.
TEST(NameCheck, ZoneFilesOfAJob) {
  TempDir dir;
  writeFile(dir / "rotated.xml", R"(<butdata><rotate_building value="true"/><input zutfile="zones/z.xml"/>)"
                                 R"(<results ext="_b" ext000="_0" ext090="_90" ext180="_180" ext270="_270"/></butdata>)");
  writeFile(dir / "single.xml", R"(<butdata><rotate_building value="false"/><input zutfile="z"/>)"
                                R"(<results ext="_b" ext000="_0"/></butdata>)");
  EXPECT_EQ(writtenZoneFiles(dir.path(), "rotated.xml"),
            (std::vector<std::string>{"zones/z_0.xml", "zones/z_90.xml", "zones/z_180.xml", "zones/z_270.xml"}));
  EXPECT_EQ(writtenZoneFiles(dir.path(), "single.xml"), (std::vector<std::string>{"z_b"}));
  EXPECT_TRUE(writtenZoneFiles(dir.path(), "none.xml").empty());
}

// The settings file with every input class extension other than the row's
// extension, or without any input class extension: the border names must
// still be those of the copies.
std::string settingsVariant(const std::string& settings, bool dropInputClassExtensions) {
  std::string text = settings;
  for (const char* input : {"opaquedoorswing", "opaquedoornoswing", "nonmetalframing", "mfcurtainstorefront",
                            "mfentrancedoor", "mfother", "skylcurbglass", "skylcurbplastic", "skylwithoutcurb"}) {
    // The match needs ext as the first attribute, directly after the element name.
    std::string open = std::string("<") + input + " ext=\"";
    std::size_t at = text.find(open);
    // Throwing keeps a changed settings file from passing through unaltered, which would make the
    // variant rows repeat the plain one.
    if (at == std::string::npos) throw std::logic_error(std::string("no extension of ") + input);
    // The 2 is the length of "/>", so the whole element is replaced: it either vanishes or, for
    // mfother, becomes an element whose ext is "_in_mfother".
    std::size_t end = text.find("/>", at) + 2;
    text.replace(at, end - at, dropInputClassExtensions ? "" : open + "_in_" + input + "\"/>");
  }
  return text;
}

struct WholeRun {
  const char* name;
  bool example;          // the example office; else a generated model
  // This field and settings have no effect on the example office, which is copied as it is.
  bool mixedBorders;
  int settings;          // 0 as shipped, 1 other input class extensions, 2 none
  const char* job;
};

TEST(WholeRuns, EveryWrittenNameResolves) {
  const WholeRun runs[] = {
      {"example office", true, false, 0, "job.xml"},
      {"generated, rotated", false, false, 0, "job_rotate.xml"},
      {"generated with mixed borders, rotated", false, true, 0, "job_rotate.xml"},
      {"generated with mixed borders, one variant", false, true, 0, "job_single.xml"},
      {"mixed borders, other input class extensions", false, true, 1, "job_single.xml"},
      {"mixed borders, no input class extensions", false, true, 2, "job_single.xml"},
  };
  for (const WholeRun& run : runs) {
    SCOPED_TRACE(run.name);
    TempDir dir;
    fs::path settings = dir / "source_settings.xml";
    if (run.example) {
      copyFolder(examplePath("office"), dir.path());
    } else {
      bench::ModelShape shape;
      shape.blocks = 9;
      shape.partsPerBlock = 60;
      shape.blocksPerMaterialFile = 3;
      shape.seed = 7;
      shape.mixedBorders = run.mixedBorders;
      std::string text = readFile(bench::defaultSettingsFile());
      // Any value but 0 changes the settings; 2 drops the elements, 1 gives them other extensions.
      writeFile(settings, run.settings ? settingsVariant(text, run.settings == 2) : text);
      bench::generateModel(dir.path(), shape, settings);
    }
    {
      // The inner block ends the life of cwd before the checks, which are given the folder
      // explicitly, and before dir is destroyed.
      ScopedCwd cwd(dir.path());
      ASSERT_EQ(runJob(run.job), 0);
    }
    std::vector<std::string> zoneFiles = writtenZoneFiles(dir.path(), run.job);
    // Without this, an empty list would leave nothing to check and the row would prove nothing.
    ASSERT_FALSE(zoneFiles.empty());
    NameCheck result = checkNames(dir.path(), zoneFiles);
    // gtest evaluates the streamed message only when the expectation fails, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(result.unreadableFiles.empty()) << result.unreadableFiles.front();
    EXPECT_TRUE(result.unresolved.empty()) << result.unresolved.size() << " names, the first: " << result.unresolved.front();
    EXPECT_GT(result.namesChecked, 0u);
  }
}

// A settings file without the template of a class that parts of the model
// take: the run fails instead of writing parts that name nothing.
TEST(WholeRuns, ClassWithoutTemplateFailsTheRun) {
  struct Case {
    const char* templateName;
    std::vector<LogEvent> events;
  };
  // The second case expects two events: the run reports the missing template for both geometry
  // files instead of stopping at the first.
  const Case cases[] = {
      {"walls_below_grade", {{1069, {"office_ground.xml", "walls_below_grade"}}}},
      {"roofs_ins_above_deck",
       {{1069, {"office_upper.xml", "roofs_ins_above_deck"}}, {1069, {"storage.xml", "roofs_ins_above_deck"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    TempDir dir;
    copyFolder(examplePath("office"), dir.path());
    std::string settings = readFile(dir / "settings.xml");
    // Renaming the template keeps the settings file well-formed, so the missing class is what
    // makes the run fail.
    std::string from = std::string("<wall name=\"") + c.templateName + "\">";
    ASSERT_NE(settings.find(from), std::string::npos);
    writeFile(dir / "settings.xml", settings.replace(settings.find(from), from.size(), "<wall name=\"renamed\">"));
    ScopedCwd cwd(dir.path());
    EXPECT_EQ(runJob("job.xml"), 1);
    std::vector<LogEvent> logged;
    // Other codes in the log do not matter to this test; the order of the 1069 events does.
    for (const LogEvent& e : readLog("baseline_log.xml")) {
      if (e.code == 1069) logged.push_back(e);
    }
    EXPECT_EQ(logged, c.events);
    EXPECT_FALSE(fs::exists("materials_office_baseline.xml"));
  }
}

}  // namespace
}  // namespace qorbb::test
