/*
 * Exercises loading and playback of sounds against real MP3 recordings, copied into a fresh
 * temporary folder for each test. A player reads its file from the storage folder and announces
 * the outcome as an event on a manually driven loop; play() then hands back a channel whose
 * position follows that loop's clock, while the sink holds the running playbacks. Tests therefore
 * load, drain the loop and only then play, and they move playback along by advancing the clock.
 */
#include "platform/media/AudioPlayer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/AudioChannel.h"
#include "platform/media/AudioSink.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kAudio = fs::path(VELMORA_SOURCE_DIR) / "data/sample-site/appsync/toursaudio";

class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so it needs a writable string, and root is taken from
    // it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "velmora-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "storage");
    fs::copy_file(kAudio / "LGBT-6-1.mp3", root / "storage" / "short.mp3");  // a 2 s recording
    fs::copy_file(kAudio / "LGBT-6-3.mp3", root / "storage" / "long.mp3");   // a 4 s recording
    // Two kinds of unplayable file: this one has bytes that do not decode, the next has none. Each
    // temporary stream closes at the end of its statement, so the files are complete before a test
    // reads them.
    std::ofstream(root / "storage" / "notes.mp3") << "not an mpeg stream";
    std::ofstream(root / "storage" / "empty.mp3");
    files = std::make_unique<FileSystem>(root / "app", root / "storage");
    sink = std::make_unique<AudioSink>(loop);
  }
  void TearDown() override {
    // The sink goes while the loop it was built on still exists, and before the folder is deleted.
    sink.reset();
    fs::remove_all(root);
  }

  // A player that has loaded name, and the notices it sent.
  std::unique_ptr<AudioPlayer> loadedPlayer(const std::string& name, std::vector<std::string>* notices = nullptr) {
    auto player = std::make_unique<AudioPlayer>(loop, *files, *sink);
    // Kept until the loop has been drained below, long enough to catch the notice of this load.
    std::vector<Subscription> subs;
    for (const auto* type : {&AudioPlayer::COMPLETE, &AudioPlayer::IO_ERROR})
      subs.push_back(player->addEventListener(*type, [notices](const Event& e) {
        if (notices) notices->push_back(e.type());
      }));
    player->load(name);
    EXPECT_FALSE(player->loaded()) << "nothing is announced inside load()";
    // Delivers the outcome, so the caller gets a player that has either loaded or failed.
    loop.runUntilIdle();
    return player;
  }

  fs::path root;
  EventLoop loop{EventLoop::ClockKind::Manual};
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<AudioSink> sink;
};

TEST_F(AudioPlayerTest, LengthComesFromTheDecodedStream) {
  std::vector<std::string> notices;
  auto shortSound = loadedPlayer("short.mp3", &notices);
  auto longSound = loadedPlayer("long.mp3", &notices);
  EXPECT_EQ(notices, (std::vector<std::string>{"complete", "complete"}));
  ASSERT_TRUE(shortSound->loaded());
  // The tolerance covers the gap between the nominal and the decoded length: 1850 to 2150 ms
  // passes.
  EXPECT_NEAR(shortSound->lengthMs(), 2000, 150);
  EXPECT_NEAR(longSound->lengthMs(), 4000, 150);
  EXPECT_EQ(shortSound->lengthMs(), AudioPlayer::measure(root / "storage" / "short.mp3"));
}

TEST_F(AudioPlayerTest, PositionFollowsTheClockFromTheOffsetAndStaysWhereStopped) {
  auto sound = loadedPlayer("long.mp3");
  auto channel = sound->play(1500);
  ASSERT_TRUE(channel);
  EXPECT_TRUE(channel->playing());
  EXPECT_EQ(channel->position(), 1500);
  loop.advance(700);
  EXPECT_EQ(channel->position(), 2200);
  channel->stop();
  // Had the position kept following the clock it would now be 3200; it stays at 1500 + 700 = 2200.
  loop.advance(1000);
  EXPECT_FALSE(channel->playing());
  EXPECT_EQ(channel->position(), 2200);
  EXPECT_EQ(sink->playingCount(), 0u);
}

TEST_F(AudioPlayerTest, FinishedNoticeOnceAtTheEnd) {
  auto sound = loadedPlayer("short.mp3");
  const auto length = sound->lengthMs();
  // Starts 100 ms before the end, so advancing 99 ms must leave exactly one millisecond to play.
  auto channel = sound->play(length - 100);
  int finished = 0;
  auto sub = channel->addEventListener(AudioChannel::SOUND_COMPLETE, [&](const Event&) { ++finished; });
  loop.advance(99);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(channel->position(), length - 1);
  loop.advance(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(channel->playing());
  EXPECT_EQ(channel->position(), length);
  loop.advance(5000);
  EXPECT_EQ(finished, 1);

  // An offset past the end finishes on the next turn of the loop.
  auto late = sound->play(length + 1000);
  auto lateSub = late->addEventListener(AudioChannel::SOUND_COMPLETE, [&](const Event&) { ++finished; });
  EXPECT_EQ(late->position(), length);
  // Moves the clock by nothing but still runs what is due now, which takes the count from 1 to 2.
  loop.advance(0);
  EXPECT_EQ(finished, 2);
}

TEST_F(AudioPlayerTest, StopAllEndsEveryPlaybackEvenOfAPlayerThatIsGone) {
  auto first = loadedPlayer("long.mp3");
  auto second = loadedPlayer("short.mp3");
  // Held weakly so that the test itself does not keep this playback alive; the strong reference in
  // kept lets its position be read after stopAll().
  std::weak_ptr<AudioChannel> orphan = first->play(0);
  auto kept = second->play(0);
  int finished = 0;
  auto sub = kept->addEventListener(AudioChannel::SOUND_COMPLETE, [&](const Event&) { ++finished; });
  first.reset();
  loop.advance(500);
  ASSERT_FALSE(orphan.expired()) << "the sink keeps a playback going after its player";
  EXPECT_EQ(orphan.lock()->position(), 500);
  EXPECT_EQ(sink->playingCount(), 2u);

  sink->stopAll();
  EXPECT_EQ(sink->playingCount(), 0u);
  EXPECT_TRUE(orphan.expired());
  EXPECT_EQ(kept->position(), 500);
  loop.advance(10'000);
  EXPECT_EQ(finished, 0) << "a stopped playback sends no finished notice";
}

TEST_F(AudioPlayerTest, FilesThatCannotBePlayedAreAnIoError) {
  // In order: no such file, undecodable bytes, no bytes, and two names that would leave the
  // storage folder or start at the root.
  for (const char* name : {"missing.mp3", "notes.mp3", "empty.mp3", "../outside.mp3", "/short.mp3"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> notices;
    auto sound = loadedPlayer(name, &notices);
    EXPECT_EQ(notices, std::vector<std::string>{"ioError"});
    EXPECT_FALSE(sound->loaded());
    EXPECT_EQ(sound->lengthMs(), 0);
    EXPECT_EQ(sound->play(0), nullptr);
  }
}

TEST_F(AudioPlayerTest, ALaterLoadReplacesAnUnfinishedOne) {
  std::vector<std::string> notices;
  AudioPlayer sound(loop, *files, *sink);
  auto sub = sound.addEventListener(AudioPlayer::COMPLETE, [&](const Event& e) { notices.push_back(e.type()); });
  sound.load("long.mp3");
  // Called before the loop has run, so the first load has announced nothing yet. Only one notice
  // may follow, and the length must be that of the short recording.
  sound.load("short.mp3");
  loop.runUntilIdle();
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(sound.lengthMs(), AudioPlayer::measure(root / "storage" / "short.mp3"));
}

}  // namespace
}  // namespace platform
