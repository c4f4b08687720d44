// Hostile input files through the public entry: entity bombs, external and
// network references, deep nesting, huge values, broken encodings, folders
// and truncated files. Every run ends in the reading step's load failure or
// in a normal run, quickly and without much memory, writes only well-formed
// files, leaks no local file into them and leaves the proposed model as it
// was.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#include <gtest/gtest.h>
#include <qorbb/qorbb.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "support/test_support.h"
#include "support/xml_reader.h"

namespace qorbb::test {
namespace {

// The files of the example office that a case can replace, with the event
// their reader reports when the file cannot be read.
struct Input {
  // The name serves twice: it is the file a case makes hostile in the copied folder, and the one
  // parameter expected in the load event.
  const char* file;
  // The document type declaration built for a case has to name this root.
  const char* root;
  int loadEvent;
};
// The checks tell the job from the other inputs by the address of this object, so a case has to
// refer to it and not to a copy.
const Input job{"job.xml", "butdata", 1000};
const Input settings{"settings.xml", "qorbbsettings", 1008};
const Input zone{"zones.xml", "zutdata", 1007};
const Input geometry{"office_ground.xml", "vutdata", 1051};
const Input material{"materials_office.xml", "mutdata", 1053};

// Neither text may turn up in a file that a run writes. They can only be found if the secret files
// beside the model hold them word for word.
const char* const secretTexts[] = {"qorbb-secret-from-file", "qorbb-secret-from-dtd"};

std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  // A missing text is an error and not a silent return of the input. Otherwise a change to the
  // example office would turn a hostile case into a plain run that passes.
  if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in the example file");
  return text.replace(at, from.size(), to);
}

// The file with a document type declaration (internal subset) after its
// XML declaration.
std::string withDoctype(const std::string& xml, const Input& input, const std::string& subset,
                        const std::string& external = "") {
  std::string declaration = "<!DOCTYPE " + std::string(input.root) + external + (subset.empty() ? "" : " [\n" + subset + "]") + ">\n";
  // XML wants the document type between the declaration and the root, so the insertion point is
  // just behind the first "?>", two characters after its start. The text must therefore begin with
  // an XML declaration.
  std::size_t endOfProlog = xml.find("?>") + 2;
  return xml.substr(0, endOfProlog) + "\n" + declaration + xml.substr(endOfProlog);
}

std::string nested(const std::string& name, int depth) {
  std::string open, close;
  // The two halves grow side by side, so each start tag gets its end tag: a depth of 2 gives
  // <n><n></n></n>, with the innermost point where the halves meet.
  for (int i = 0; i < depth; ++i) {
    open += "<" + name + ">";
    close += "</" + name + ">";
  }
  return open + close;
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Only regular files directly in the folder count. A folder put in the place of an input is
    // passed over, so its content is not asked for.
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

enum class Ends { LoadFailure, NormalRun };

struct Case {
  const char* name;
  // A reference and not a copy, because runCase compares its address with that of job.
  const Input& input;
  Ends ends;
  // Writes the hostile version of input.file (or replaces it) in the folder.
  std::function<void(const fs::path& dir, const fs::path& file)> make;
};

// One bounded run of the example in a folder where one file was made
// hostile; checks everything every hostile run must keep.
void runCase(const Case& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  // The secrets lie next to the model, so that a relative reference in a hostile file would find
  // them if it were followed.
  for (const char* name : {"secret.txt", "secret.dtd"}) fs::copy_file(fixturePath("hostile") / name, dir / name);
  c.make(dir.path(), dir / c.input.file);
  // Taken after the case has changed its file, so the hostile version itself counts as the state
  // the run has to keep.
  const std::map<std::string, std::string> before = snapshot(dir.path());

  // The peak is reset first, or the memory taken by an earlier case or by building this one's
  // strings would count against the run.
  resetPeakResident();
  const long rssBefore = residentKb();
  const auto start = std::chrono::steady_clock::now();
  int status;
  {
    ScopedCwd cwd(dir.path());
    status = QORBB_run("job.xml");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long growthKb = peakResidentKb() - rssBefore;

  EXPECT_LT(seconds, 10.0);
  // The bound is 512 MiB over the memory in use before the run, about half of the 1 GB that the
  // largest entity case would expand to.
  EXPECT_LT(growthKb, 512 * 1024) << "peak memory of the run in KiB";

  if (c.ends == Ends::NormalRun) {
    EXPECT_EQ(status, QORBB_OK);
  } else if (&c.input == &job) {
    // Without a readable job file no log path is known.
    EXPECT_EQ(status, QORBB_NO_LOG);
    EXPECT_FALSE(fs::exists(dir / "baseline_log.xml"));
  } else {
    EXPECT_EQ(status, QORBB_FAILED);
    std::vector<LogEvent> events = readLog(dir / "baseline_log.xml");
    LogEvent expected{c.input.loadEvent, {c.input.file}};
    // The event has to be among those logged, with the file named as the job gives it. Other
    // events beside it are allowed.
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << "no event " << expected;
  }

  for (const auto& [name, content] : before) {
    // The hostile input is compared too, so a run may not tidy it up or write it anew.
    EXPECT_EQ(readFile(dir / name), content) << name << " was changed by the run";
  }
  for (const auto& [name, content] : snapshot(dir.path())) {
    // Files from before the run are passed over, as the malformed inputs would fail the next check
    // and secret.txt holds a secret by design.
    if (before.contains(name)) continue;
    EXPECT_TRUE(isWellFormedXml(dir / name)) << name << " is not well-formed XML";
    for (const char* secret : secretTexts) EXPECT_EQ(content.find(secret), std::string::npos) << name << " holds " << secret;
  }
}

void rewrite(const fs::path& file, const std::function<std::string(std::string)>& change) {
  writeFile(file, change(readFile(file)));
}

TEST(HostileXml, EntityBombsAreRefusedWhenTheFileIsRead) {
  const std::string bomb = readFile(fixturePath("hostile/billion_laughs.dtd"));
  // One entity of 100 kB referenced 10,000 times in one attribute: 1 GB once
  // expanded, though the file is 150 kB.
  const std::string big = "<!ENTITY big \"" + std::string(100000, 'x') + "\">";
  std::string refs;
  for (int i = 0; i < 10000; ++i) refs += "&big;";
  // Nesting that only the expansion makes deep: each entity adds 100 levels.
  std::string deep = "<!ENTITY d0 \"\">";
  // The first "</n>" closes the innermost element, so the reference to the entity before lands at
  // the deepest point. Five rounds of 100 levels make 500 once d5 is expanded, while no single
  // declaration goes deeper than 100; d0 is empty and ends the chain.
  for (int i = 1; i <= 5; ++i) {
    std::string inner = nested("n", 100);
    deep += "<!ENTITY d" + std::to_string(i) + " '" + replaceFirst(inner, "</n>", "&d" + std::to_string(i - 1) + ";</n>") + "'>";
  }

  const Case cases[] = {
      {"billion laughs in a geometry attribute", geometry, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           return replaceFirst(withDoctype(x, geometry, bomb), "ashraeoccupation=\"nonresidential\"", "ashraeoccupation=\"&lol9;\"");
         });
       }},
      {"billion laughs in settings content", settings, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) { return replaceFirst(withDoctype(x, settings, bomb), "<part_templates>", "<part_templates>&lol9;"); });
       }},
      {"large entity referenced thousands of times in a geometry attribute", geometry, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           return replaceFirst(withDoctype(x, geometry, big), "ashraeoccupation=\"nonresidential\"", "ashraeoccupation=\"" + refs + "\"");
         });
       }},
      // 200 copies of 100 kB in element text: 20 MB in every written variant.
      {"large entity referenced hundreds of times in geometry element text", geometry, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         // A reference "&big;" is five characters long, so 200 * 5 characters cut the long list
         // after exactly 200 whole references.
         rewrite(f, [&](std::string x) {
           return replaceFirst(withDoctype(x, geometry, big), "<building_parts>", "<building_parts>" + refs.substr(0, 200 * 5));
         });
       }},
      {"large entity referenced thousands of times in a material name", material, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) { return replaceFirst(withDoctype(x, material, big), "name=\"clay_brick\"", "name=\"" + refs + "\""); });
       }},
      {"large entity referenced thousands of times in the job", job, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) { return replaceFirst(withDoctype(x, job, big), "value=\"zone5\"", "value=\"" + refs + "\""); });
       }},
      {"entities nesting elements 500 levels deep in a zone file", zone, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) { return replaceFirst(withDoctype(x, zone, deep), "<thermal_blocks>", "<thermal_blocks>&d5;"); });
       }},
  };
  for (const Case& c : cases) runCase(c);
}

TEST(HostileXml, EntitiesInCopiedTemplatesAndMaterialsAreWrittenAsText) {
  TempDir plain;
  copyFolder(examplePath("office"), plain.path());
  {
    ScopedCwd cwd(plain.path());
    // The unchanged example has to run well first, as its files are what the expanded ones are
    // compared with at the end.
    ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  }
  const std::string subset = readFile(fixturePath("hostile/template_entities.dtd"));
  const Case cases[] = {
      // The template material and a template layer reach every material file
      // by a copy into a document that declares no entity.
      {"entities in the settings templates", settings, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           // The subset supplies two kinds of entity: one stands for an attribute value, the other
           // for a whole layer element. Both take the place of text that the example had there.
           x = withDoctype(x, settings, subset);
           x = replaceFirst(x, "thermal_conductivity=\"0.035\" density=\"30\"", "thermal_conductivity=\"&insulation_conductivity;\" density=\"30\"");
           return replaceFirst(x, "<layer material=\"bb_steel\" thickness=\"0.0008\"/>", "&deck_layer;");
         });
       }},
      {"entities in a material file", material, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           x = withDoctype(x, material, "<!ENTITY brick \"clay_brick\">");
           // The entity expands to the name that stood there before, so the layer still finds its
           // material and the run ends normally.
           return replaceFirst(x, "<layer material=\"clay_brick\"", "<layer material=\"&brick;\"");
         });
       }},
  };
  for (const Case& c : cases) runCase(c);

  // The expanded values make the same baseline as the plain example.
  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  // The settings are changed once more in a folder of this test's own, because runCase keeps its
  // folder to itself and its output cannot be compared from here.
  rewrite(dir / settings.file, [&](std::string x) {
    x = withDoctype(x, settings, subset);
    x = replaceFirst(x, "thermal_conductivity=\"0.035\" density=\"30\"", "thermal_conductivity=\"&insulation_conductivity;\" density=\"30\"");
    return replaceFirst(x, "<layer material=\"bb_steel\" thickness=\"0.0008\"/>", "&deck_layer;");
  });
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  for (const char* written : {"materials_office_baseline.xml", "materials_storage_baseline.xml", "office_ground_baseline_090.xml"}) {
    // The written name is relative to the folder of the second run, the other one leads to the
    // plain run. The comparison is byte for byte, so an entity reference left in the output would
    // show.
    EXPECT_EQ(readFile(written), readFile(plain / written)) << written;
  }
}

TEST(HostileXml, ExternalEntitiesAndNetworkAddressesAreNeverFetched) {
  // A listening socket the documents point at: no connection may arrive.
#ifdef _WIN32
  WSADATA winsock;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(listener, INVALID_SOCKET);
  using socklen_t = int;
#else
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
#endif
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is left at zero by the initialization above, which lets the system choose a free one.
  // It is known only after bind, so getsockname has to read it back before the address can go into
  // the documents.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system completes connections into the backlog without a call to accept. A run that did
  // connect would thus leave a trace that can be looked for after all cases are done.
  ASSERT_EQ(listen(listener, 8), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  const std::string local = readFile(fixturePath("hostile/local_file_entities.dtd"));
  const std::string remote = "<!ENTITY far SYSTEM \"" + url + "/entity.xml\">";
  const Case cases[] = {
      {"a geometry file that includes a local file", geometry, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           return replaceFirst(withDoctype(x, geometry, local), "<building_parts>", "<building_parts>&secret;");
         });
       }},
      // The declaration lies in a local file that is never read, so the
      // reference names no entity.
      {"a geometry file that uses an entity of a local document type file", geometry, Ends::LoadFailure,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           return replaceFirst(withDoctype(x, geometry, local), "<building_parts>", "<building_parts>&leaked;");
         });
       }},
      {"a settings template that includes a local file by its absolute path", settings, Ends::NormalRun,
       [&](const fs::path& d, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           // The path has to be that of the case's own folder, which is why the folder is handed
           // to each case and the entity is built here and not before the table.
           x = withDoctype(x, settings, "<!ENTITY secret SYSTEM \"file://" + (d / "secret.txt").string() + "\">");
           return replaceFirst(x, "<layer material=\"bb_steel\" thickness=\"0.0008\"/>", "&secret;<layer material=\"bb_steel\" thickness=\"0.0008\"/>");
         });
       }},
      {"a zone file whose document type lies on a web server", zone, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) {
           // This file points at the server twice, with the address of its document type and with
           // the entity used in its content. Neither may be fetched, and the run still has to end
           // normally.
           return replaceFirst(withDoctype(x, zone, remote, " SYSTEM \"" + url + "/zones.dtd\""), "<thermal_blocks>", "<thermal_blocks>&far;");
         });
       }},
      {"a job whose document type lies on a web server", job, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         // There is no internal subset here, so the declaration consists of the public name and
         // the address alone.
         rewrite(f, [&](std::string x) { return withDoctype(x, job, "", " PUBLIC \"-//qorbb//job//EN\" \"" + url + "/job.dtd\""); });
       }},
  };
  for (const Case& c : cases) runCase(c);

#ifdef _WIN32
  u_long nonBlocking = 1;
  // accept would wait without end if no connection had come, which is the result hoped for.
  // Without blocking it returns at once, with an invalid socket when the backlog is empty.
  ioctlsocket(listener, FIONBIO, &nonBlocking);
  SOCKET connection = accept(listener, nullptr, nullptr);
  EXPECT_EQ(connection, INVALID_SOCKET) << "a run connected to " << url;
  if (connection != INVALID_SOCKET) closesocket(connection);
  closesocket(listener);
  WSACleanup();
#else
  // As no connection is expected, accept must not block: it gives a negative result at once when
  // none is waiting, and a real descriptor if a run did connect.
  fcntl(listener, F_SETFL, O_NONBLOCK);
  int connection = accept(listener, nullptr, nullptr);
  EXPECT_LT(connection, 0) << "a run connected to " << url;
  if (connection >= 0) close(connection);
  close(listener);
#endif
}

TEST(HostileXml, MalformedFilesEndInTheirReadersLoadFailure) {
  // Half of the text still starts like a good file, but the end tag of the root is cut off.
  auto truncate = [](const fs::path&, const fs::path& f) {
    std::string x = readFile(f);
    writeFile(f, x.substr(0, x.size() / 2));
  };
  // The path exists and has the expected name, but there is no content to read behind it, so a
  // check for existence alone would let it through.
  auto folder = [](const fs::path&, const fs::path& f) {
    fs::remove(f);
    fs::create_directory(f);
  };
  auto deepNesting = [](const std::string& after) {
    // The inner function runs only when the case does, after this one has returned, so it has to
    // hold its own copy of the text.
    return [after](const fs::path&, const fs::path& f) {
      rewrite(f, [&](std::string x) { return replaceFirst(x, after, after + nested("level", 5000)); });
    };
  };
  // The replacements break UTF-8 in different ways. C3 opens a sequence of two bytes but 28 cannot
  // continue it, E2 82 lacks its third byte, and FF and F8 are no valid lead bytes.
  auto invalidUtf8 = [](const std::string& from, const std::string& to) {
    return [from, to](const fs::path&, const fs::path& f) { rewrite(f, [&](std::string x) { return replaceFirst(x, from, to); }); };
  };
  const Case cases[] = {
      {"truncated job", job, Ends::LoadFailure, truncate},
      {"truncated settings", settings, Ends::LoadFailure, truncate},
      {"truncated zone file", zone, Ends::LoadFailure, truncate},
      {"truncated geometry", geometry, Ends::LoadFailure, truncate},
      {"truncated material file", material, Ends::LoadFailure, truncate},
      {"settings file that is a folder", settings, Ends::LoadFailure, folder},
      {"zone file that is a folder", zone, Ends::LoadFailure, folder},
      {"geometry file that is a folder", geometry, Ends::LoadFailure, folder},
      {"material file that is a folder", material, Ends::LoadFailure, folder},
      {"job that is a folder", job, Ends::LoadFailure, folder},
      {"geometry nested 5000 levels deep", geometry, Ends::LoadFailure, deepNesting("<building_parts>")},
      {"settings nested 5000 levels deep", settings, Ends::LoadFailure, deepNesting("<part_templates>")},
      {"invalid UTF-8 in a geometry attribute", geometry, Ends::LoadFailure,
       invalidUtf8("ashraeoccupation=\"nonresidential\"", "ashraeoccupation=\"non\xC3\x28res\xFF\"")},
      {"invalid UTF-8 in a material name", material, Ends::LoadFailure,
       invalidUtf8("name=\"clay_brick\"", "name=\"clay\xE2\x82_brick\"")},
      {"invalid UTF-8 in the zone file", zone, Ends::LoadFailure, invalidUtf8("<thermal_blocks>", "<thermal_blocks>\xF8\x88\x80\x80\x80")},
  };
  for (const Case& c : cases) runCase(c);
}

TEST(HostileXml, AttributesOfSeveralMegabytesAreReadAndCopied) {
  // 4,194,304 characters in one value, given directly in the file and not through an entity. Size
  // alone is therefore no reason to refuse a file.
  const std::string huge(4 * 1024 * 1024, 'q');
  const Case cases[] = {
      // Read by the geometry reader: not an occupancy, a warning only.
      {"a four-megabyte occupancy", geometry, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) { return replaceFirst(x, "ashraeoccupation=\"nonresidential\"", "ashraeoccupation=\"" + huge + "\""); });
       }},
      // Copied into every material file with the template material.
      {"a four-megabyte attribute on a template material", settings, Ends::NormalRun,
       [&](const fs::path&, const fs::path& f) {
         rewrite(f, [&](std::string x) { return replaceFirst(x, "<material name=\"bb_steel\"", "<material note=\"" + huge + "\" name=\"bb_steel\""); });
       }},
  };
  for (const Case& c : cases) runCase(c);

  TempDir dir;
  copyFolder(examplePath("office"), dir.path());
  // The note goes in front of the name, so the template is still found by it. A run of its own is
  // needed, since runCase checks only the form of the files and not whether the value arrived.
  rewrite(dir / settings.file, [&](std::string x) { return replaceFirst(x, "<material name=\"bb_steel\"", "<material note=\"" + huge + "\" name=\"bb_steel\""); });
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(QORBB_run("job.xml"), QORBB_OK);
  // The search includes both quotation marks, so a value that was cut short or changed on the way
  // would not match.
  EXPECT_NE(readFile("materials_office_baseline.xml").find("note=\"" + huge + "\""), std::string::npos);
}

}  // namespace
}  // namespace qorbb::test
