// The import record: the SHA-256 that identifies the gbXML file, the record's
// text both ways, and the record an import leaves beside its model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "import.h"
#include "import_record.h"
#include "support/test_support.h"

namespace qorbb::import {
namespace {

TEST(ImportRecord, Sha256OfKnownTexts) {
  struct Case {
    std::string bytes;
    const char* hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length goes into a second padding block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(sha256Hex(c.bytes), c.hex);
  }
}

TEST(ImportRecord, TextBothWaysAndWhatIsNoRecord) {
  const ImportRecord record{"/models/Büro \"A\".xml", 1234567890123ULL, std::string(64, 'f')};
  std::string error;
  const auto back = parseImportRecord(importRecordText(record), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sourcePath, record.sourcePath);
  EXPECT_EQ(back->sourceSize, record.sourceSize);
  EXPECT_EQ(back->sourceSha256, record.sourceSha256);
  for (const char* text : {"", "[]", "{\"source\": 1}", "{\"source\": {\"path\": \"a\", \"size\": -1, \"sha256\": \"x\"}}",
                           "{\"source\": {\"path\": \"a\", \"sha256\": \"x\"}}", "{\"source\": {\"path\""}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseImportRecord(text, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImportRecord, AnImportRecordsItsSource) {
  test::TempDir dir;
  ImportOptions options;
  options.input = test::fixturePath("gbxml/seb.xml");
  options.outputFolder = dir / "model";
  options.climateZone = "zone4";
  options.settings = QORBB_SETTINGS_DIR "/settings-90.1-2007-si.xml";
  ASSERT_EQ(importGbxml(options).status, 0);
  std::string error;
  const auto record = parseImportRecord(test::readFile(dir / "model" / kImportRecordFile), error);
  ASSERT_TRUE(record) << error;
  const std::string bytes = test::readFile(options.input);
  EXPECT_EQ(record->sourceSize, bytes.size());
  EXPECT_EQ(record->sourceSha256, sha256Hex(bytes));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::u8path(record->sourcePath), options.input));
  EXPECT_TRUE(std::filesystem::path(std::filesystem::u8path(record->sourcePath)).is_absolute());
  // What qorbb export writes beside the model is the runs' too: an import
  // over the folder takes it away.
  for (const char* name : {"seb_baseline.xml", "seb_baseline_000.xml", "seb_baseline_270.xml"})
    EXPECT_NE(std::find(record->runFiles.begin(), record->runFiles.end(), name), record->runFiles.end()) << name;
}

}  // namespace
}  // namespace qorbb::import
