// The tours model: reading the tours file, the one "ready" notice, the chosen
// tour, the narration lists, and that the sample tours file keeps what the tour
// screens rely on.
#include "guide/models/ToursModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "guide/events/ToursReadyEvent.h"
#include "support/GuideFixture.h"

namespace {

namespace fs = std::filesystem;
using guide::ToursModel;

// Works without the installed database, as the tours come from a JSON file. The model is a single
// instance, so it is reset after each test; the destructor's body runs before the members go,
// while the environment is still there.
class ToursModelTest : public ::testing::Test {
 protected:
  ToursModelTest() : fx(false) {}
  ~ToursModelTest() override { ToursModel::reset(); }

  // Replaces the whole file. It has to be written before the first getInstance() call, since the
  // model does not read it again later.
  void writeToursFile(const std::string& text) { std::ofstream(fx.appDir / "tours.json") << text; }
  // Lists the file names in an audio record. The record must have an "audio" list, as the result
  // of asList() is used unchecked.
  static std::vector<std::string> names(const platform::RecordPtr& audio) {
    std::vector<std::string> out;
    for (const auto& v : *audio->get("audio").asList()) out.push_back(v.toText());
    return out;
  }

  support::GuideFixture fx;
  // Makes fx's environment the current one for getInstance(), which takes no arguments; it must
  // therefore stay below fx.
  platform::Env::Scope scope{fx.env};
};

// Running the loop until idle does not move the clock, so the notice, due after 1 ms, comes only
// with advance(1). This leaves the caller of getInstance() time to add its listener.
TEST_F(ToursModelTest, FirstCallBuildsTheModelAndReadyArrivesOnceAMillisecondLater) {
  writeToursFile(R"({"tours": {"treme": {"title": "A walk", "stops": [{"title": "One"}]}}})");
  ToursModel& model = ToursModel::getInstance();
  support::EventLog early(model, {guide::ToursReadyEvent::READY});
  fx.loop.runUntilIdle();
  EXPECT_TRUE(early.types.empty()) << "not inside the constructing call, nor before 1 ms";
  fx.loop.advance(1);
  EXPECT_EQ(early.types.size(), 1u);
  EXPECT_TRUE(model.readySent());

  // A listener added after the notice hears nothing, even a second later. Late users have to ask
  // readySent() instead of waiting for the event.
  support::EventLog late(model, {guide::ToursReadyEvent::READY});
  // With the file gone, the tour found further down can only come from what was read at the first
  // call.
  fs::remove(fx.appDir / "tours.json");
  EXPECT_EQ(&ToursModel::getInstance(), &model);
  fx.loop.advance(1000);
  EXPECT_EQ(early.types.size(), 1u);
  EXPECT_TRUE(late.types.empty());

  EXPECT_EQ(model.getSelectedTourObject(), nullptr) << "no choice yet";
  model.selectedTour = "canal";
  EXPECT_EQ(model.getSelectedTourObject(), nullptr) << "a key the file lacks";
  model.selectedTour = "treme";
  ASSERT_NE(model.getSelectedTourObject(), nullptr) << "the file was read once, at the first call";
  EXPECT_EQ(model.getSelectedTourObject()->get("title").toText(), "A walk");
  ASSERT_EQ(model.selectedTourStops().size(), 1u);
  EXPECT_EQ(model.selectedStopID, 0u);
}

TEST_F(ToursModelTest, ABrokenToursFileMeansNoToursAndStillReady) {
  // In turn: no file at all, text that is not JSON, a list at the top, a number for "tours", and a
  // tour whose "stops" is no list. The empty text stands for the missing file.
  for (const char* text : {"", "{not json", "[1, 2]", R"({"tours": 3})", R"({"tours": {"treme": {"stops": 5}}})"}) {
    SCOPED_TRACE(text);
    // The file is read when the model is built, so each round needs a new model; without the
    // reset, the later texts would never be read.
    ToursModel::reset();
    if (*text) writeToursFile(text);
    else fs::remove(fx.appDir / "tours.json");
    ToursModel& model = ToursModel::getInstance();
    support::EventLog ready(model, {guide::ToursReadyEvent::READY});
    model.selectedTour = "treme";
    EXPECT_TRUE(model.selectedTourStops().empty());
    fx.loop.advance(1);
    EXPECT_EQ(ready.types.size(), 1u);
    // The narration lists don't depend on the file, so all five are there in every round.
    EXPECT_EQ(model.audioFiles.size(), 5u);
  }
}

// Runs without a tours file: the lists are built in. Their names follow no common pattern, so the
// count and both ends are checked for each tour.
TEST_F(ToursModelTest, NarrationListsOfTheFiveTours) {
  ToursModel& model = ToursModel::getInstance();
  struct Expected {
    const char* id;
    std::size_t count;
    const char* first;
    const char* last;
  };
  const Expected expected[] = {
      {"treme", 9, "0236Treme_01.mp3", "0236Treme_09.mp3"},
      {"riverfront", 14, "0326RiverfrontFinal_001.mp3", "0326RiverfrontFinal_015.mp3"},
      {"canal", 14, "Canal-6-01.mp3", "Canal-6-14.mp3"},
      {"lgbt", 8, "LGBT-6-1.mp3", "LGBT-6-8.mp3"},
      {"citypark", 15, "CP-01-1218.mp3", "CP-15-1218.mp3"},
  };
  ASSERT_EQ(model.audioFiles.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].id);
    auto record = model.audioFiles[i];
    EXPECT_EQ(record->get("id").toText(), expected[i].id);
    // The lookup by id returns the same record that the list holds, not a copy.
    EXPECT_EQ(model.audioFilesOf(expected[i].id), record);
    auto list = names(record);
    ASSERT_EQ(list.size(), expected[i].count);
    EXPECT_EQ(list.front(), expected[i].first);
    EXPECT_EQ(list.back(), expected[i].last);
  }
  auto river = names(model.audioFilesOf("riverfront"));
  // The riverfront names skip 006: index 4 is 005 but index 5 is 007, which is why 14 files end at
  // 015. A file's number can't be worked out from its index.
  EXPECT_EQ(river[4], "0326RiverfrontFinal_005.mp3");
  EXPECT_EQ(river[5], "0326RiverfrontFinal_007.mp3");
  EXPECT_EQ(names(model.audioFilesOf("lgbt"))[7], "LGBT-6-8.mp3");
  EXPECT_EQ(model.audioFilesOf("nowhere"), nullptr);
}

// The installed tours file and its pictures, and the narration the sample site serves.
TEST_F(ToursModelTest, SampleToursFileKeepsWhatTheScreensRelyOn) {
  const fs::path data = fs::path(VELMORA_SOURCE_DIR) / "data";
  // Must come before getInstance(), which reads the file once.
  fs::copy_file(data / "tours.json", fx.appDir / "tours.json");
  ToursModel& model = ToursModel::getInstance();
  // Uses the ids of the narration lists as tour keys, so a tour named differently in the two
  // places fails here.
  for (const auto& audio : model.audioFiles) {
    const std::string key = audio->get("id").toText();
    SCOPED_TRACE(key);
    model.selectedTour = key;
    auto tour = model.getSelectedTourObject();
    ASSERT_NE(tour, nullptr);
    EXPECT_TRUE(fs::exists(data / "assets" / tour->get("intro_image").toText()));
    auto stops = model.selectedTourStops();
    EXPECT_GE(stops.size(), 1u);
    EXPECT_LE(stops.size(), 17u);
    auto list = names(audio);
    std::set<std::string> narration(list.begin(), list.end());
    for (const auto& name : list) EXPECT_TRUE(fs::exists(data / "sample-site/appsync/toursaudio" / name)) << name;
    for (const auto& stop : stops) {
      EXPECT_TRUE(stop->get("lat").isNumber() && stop->get("lng").isNumber());
      // A stop names its narration without the extension, so ".mp3" is added before looking it up.
      // Each stop needs an entry in its own tour's list, but the list may hold names that no stop
      // uses.
      EXPECT_EQ(narration.count(stop->get("audio").toText() + ".mp3"), 1u) << stop->get("audio").toText();
      // Stop pictures lie in a directory named after the tour key, unlike the intro image, which
      // is looked up directly under assets.
      for (const auto& image : *stop->get("images").asList())
        for (const char* field : {"fullsize", "thumb"})
          EXPECT_TRUE(fs::exists(data / "assets" / key / image.asRecord()->get(field).toText()));
    }
  }
}

}  // namespace
