/*
 * Checks the file layer that reads installed files from an app folder and keeps writable ones in a
 * storage folder. Names that could lead out of those folders are refused by every call, and new
 * files, whether copied or written piece by piece, appear under their final name only once
 * complete. Each test builds both folders in a temporary root and lists everything under storage
 * to see what was left behind.
 */
#include "platform/files/FileSystem.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmora-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "app" / "audio");
    fs::create_directories(root / "storage");
    writeFile(root / "app" / "ombry.db", "installed");
    // Lies beside both folders, so "../secret" would reach it from either one if the name were
    // accepted.
    writeFile(root / "secret", "outside");
  }
  void TearDown() override { fs::remove_all(root); }

  static void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  // Every file below storage, as names relative to it.
  std::vector<std::string> storageFiles() const {
    std::vector<std::string> names;
    // Walks the whole tree rather than looking up expected names, so a leftover temporary file
    // shows up as well.
    for (const auto& entry : fs::recursive_directory_iterator(root / "storage"))
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root / "storage").string());
    return names;
  }

  fs::path root;
  FileSystem make() const { return FileSystem(root / "app", root / "storage"); }
};

TEST(FileSystemNames, RefusesNamesThatCouldLeaveTheFolder) {
  // Dots are refused only when ".." is a whole path component; "a..b" and "..hidden" are ordinary
  // names.
  for (const char* name : {"ombry.db", "audio/stop1.mp3", "./ombry.db", "a..b", "..hidden", "dir/"})
    EXPECT_TRUE(FileSystem::isSafeName(name)) << name;
  // "audio/.." is refused although it would stay inside the folder. The last name is given its
  // length of 10, since a view made from the plain literal would stop at the NUL after 8
  // characters and look harmless.
  for (std::string_view name : {std::string_view(""), std::string_view(".."), std::string_view("../secret"),
                                std::string_view("audio/../../secret"), std::string_view("audio/.."),
                                std::string_view("/etc/passwd"), std::string_view("audio\\..\\x"),
                                std::string_view("ombry.db\0x", 10)})
    EXPECT_FALSE(FileSystem::isSafeName(name)) << name;
}

TEST_F(FileSystemTest, EveryCallFailsForARefusedName) {
  auto fsys = make();
  EXPECT_FALSE(fsys.appPath("../secret"));
  EXPECT_FALSE(fsys.existsInApp("../secret"));
  EXPECT_FALSE(fsys.readApp("../secret"));
  EXPECT_FALSE(fsys.copyAppToStorage("../secret"));
  EXPECT_EQ(fsys.openForWriting("../secret"), nullptr);
  EXPECT_FALSE(fsys.removeFromStorage("../secret"));
  // Shows that the refused removal just above did not delete the file.
  EXPECT_TRUE(fs::exists(root / "secret"));
}

TEST_F(FileSystemTest, CopyPlacesTheWholeFileAndLeavesNoTemporary) {
  auto fsys = make();
  EXPECT_FALSE(fsys.existsInStorage("ombry.db"));
  ASSERT_TRUE(fsys.copyAppToStorage("ombry.db"));
  EXPECT_EQ(fsys.readStorage("ombry.db"), "installed");
  // A single entry proves that no temporary file stayed beside the copy.
  EXPECT_THAT(storageFiles(), ElementsAre("ombry.db"));
}

TEST_F(FileSystemTest, FailedCopyLeavesNothingUnderTheFinalName) {
  auto fsys = make();
  EXPECT_FALSE(fsys.copyAppToStorage("missing.db"));
  EXPECT_FALSE(fsys.copyAppToStorage("audio"));  // opens, but cannot be read
  EXPECT_THAT(storageFiles(), IsEmpty());

  // Storage that cannot be written: its folder is a file.
  writeFile(root / "blocked", "");
  // The parent of this storage folder is a regular file, so the folder cannot be created and the
  // copy has nowhere to go.
  FileSystem blocked(root / "app", root / "blocked" / "storage");
  EXPECT_FALSE(blocked.copyAppToStorage("ombry.db"));
  EXPECT_FALSE(blocked.existsInStorage("ombry.db"));
}

TEST_F(FileSystemTest, WriterShowsTheFileOnlyOnCommit) {
  auto fsys = make();
  {
    // Goes out of scope without commit(), which must discard the bytes already written. The audio
    // folder does not exist in storage beforehand.
    auto abandoned = fsys.openForWriting("audio/stop1.mp3");
    ASSERT_NE(abandoned, nullptr);
    EXPECT_TRUE(abandoned->write("half"));
  }
  EXPECT_THAT(storageFiles(), IsEmpty());

  auto writer = fsys.openForWriting("audio/stop1.mp3");
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(writer->write("ID3"));
  EXPECT_TRUE(writer->write(std::string(100'000, 'x')));
  // All the bytes are written by now, but the final name must not exist before commit().
  EXPECT_FALSE(fsys.existsInStorage("audio/stop1.mp3"));
  ASSERT_TRUE(writer->commit());
  // 3 bytes of "ID3" and the 100,000 that follow, so both writes reached the file in full.
  EXPECT_EQ(fsys.readStorage("audio/stop1.mp3")->size(), 100'003u);
  EXPECT_THAT(storageFiles(), ElementsAre("audio/stop1.mp3"));
  EXPECT_TRUE(fsys.removeFromStorage("audio/stop1.mp3"));
  EXPECT_FALSE(fsys.existsInStorage("audio/stop1.mp3"));
}

}  // namespace
}  // namespace platform
