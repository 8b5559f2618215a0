/*
 * Plays generated clips through the sound manager and steps the engine frame by frame, 60 frames
 * to a second of clip time, to see which channels play and when the end callback of the background
 * music fires. Callbacks append a tag to one shared list, so a missing, early or repeated call
 * shows up as a wrong list. Frame counts sit just before and just after the expected end of a
 * clip.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ToneMeter.h"
#include "engine/scene/GameObject.h"
#include "services/VelSoundManager.h"

namespace {

using services::VelSoundManager;
using testsupport::FloatClip;
using Strings = std::vector<std::string>;

class SoundManager : public testsupport::EngineFixture {
 protected:
  SoundManager() { Frame(); }
  // The notes write to `calls`, a member that is destroyed before the base class is. Shutting the
  // engine down here ends playback while the list still exists.
  ~SoundManager() override { engine().Shutdown(); }
  VelSoundManager& manager() { return VelSoundManager::GetInstance(engine()); }
  // A mono clip of constant level at 48 kHz; half a second is 24000 samples, or 30 frames.
  static std::shared_ptr<engine::AudioClipAsset> Clip(double seconds) {
    return FloatClip(std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.1f), 1,
                     48000);
  }
  VelSoundManager::Callback Note(std::string tag) {
    return [this, tag] { calls.push_back(tag); };
  }
  Strings calls;
};

TEST_F(SoundManager, IsOneObjectThatKeepsItsChannelsAsChildren) {
  VelSoundManager& m = manager();
  EXPECT_EQ(&VelSoundManager::GetInstance(engine()), &m);
  EXPECT_EQ(m.gameObject().name(), "VelSoundManager");
  m.PlayBackgroundMusic(Clip(1), false, 0.7f, nullptr);
  m.PlaySound(Clip(1), 0.3f);
  ASSERT_NE(m.background(), nullptr);
  EXPECT_EQ(m.background()->gameObject().name(), "background");
  EXPECT_EQ(m.background()->gameObject().transform().parent(), &m.gameObject().transform());
  EXPECT_FLOAT_EQ(m.background()->volume(), 0.7f);
  ASSERT_EQ(m.sounds().size(), 1u);
  EXPECT_EQ(m.sounds()[0]->gameObject().name(), "sound");
  EXPECT_FLOAT_EQ(m.sounds()[0]->volume(), 0.3f);
  m.StopBackgroundMusic();
  EXPECT_FALSE(m.background()->isPlaying());
  EXPECT_TRUE(m.sounds()[0]->isPlaying());
}

TEST_F(SoundManager, NewPieceCancelsTheOldCallback) {
  manager().PlayBackgroundMusic(Clip(1), false, 1, Note("first"));
  Frames(30);
  manager().PlayBackgroundMusic(Clip(1), false, 1, Note("second"));
  // The first piece would have ended at frame 60 and the second ends at about frame 90. At frame
  // 89 the list is still empty, so the first callback was dropped and not merely delayed.
  Frames(59);
  EXPECT_TRUE(calls.empty());
  Frames(2);
  EXPECT_EQ(calls, Strings{"second"});
  Frames(120);
  EXPECT_EQ(calls, Strings{"second"});
}

TEST_F(SoundManager, NoClipReplacesOnlyTheStoredCallback) {
  manager().PlayBackgroundMusic(Clip(1), false, 1, Note("first"));
  Frames(30);
  // Without a clip the loop flag and the volume are ignored too: the running piece stays at volume
  // 1 and ends on its original schedule, about frame 60, but reports to the new callback.
  manager().PlayBackgroundMusic(nullptr, true, 0.2f, Note("replacement"));
  EXPECT_TRUE(manager().background()->isPlaying());
  EXPECT_FLOAT_EQ(manager().background()->volume(), 1.0f);
  Frames(31);
  EXPECT_EQ(calls, Strings{"replacement"});
  // The callback stays stored across a stop for the next piece.
  manager().StopBackgroundMusic();
  // Half a second ends within the 40 frames, so a repeated call would be seen by now.
  manager().PlayBackgroundMusic(Clip(0.5), false, 1, nullptr);
  Frames(40);
  EXPECT_EQ(calls, Strings{"replacement"});
}

TEST_F(SoundManager, OverlappingSoundsMakeChannelsThatAreReusedOnceQuiet) {
  VelSoundManager& m = manager();
  // The starts are one frame apart and each sound lasts 30 frames, so no channel is free when the
  // next one begins.
  for (int i = 0; i < 3; ++i) {
    m.PlaySound(Clip(0.5), 1);
    Frame();
  }
  ASSERT_EQ(m.sounds().size(), 3u);
  for (const auto& s : m.sounds()) EXPECT_TRUE(s->isPlaying());
  Frames(40);
  const engine::AudioSource* first = m.sounds()[0].get();
  // All three channels are quiet by now. The search takes the first of them and gives it the new
  // volume.
  m.PlaySound(Clip(0.5), 0.4f);
  ASSERT_EQ(m.sounds().size(), 3u);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FLOAT_EQ(first->volume(), 0.4f);
  EXPECT_FALSE(m.sounds()[1]->isPlaying());
  // No clip still takes (or makes) a channel, and plays nothing on it.
  m.PlaySound(nullptr, 1);
  EXPECT_EQ(m.sounds().size(), 3u);
  EXPECT_FALSE(m.sounds()[1]->isPlaying());
}

TEST_F(SoundManager, LoopingPieceCallsBackOnceAfterItsLengthOfGameTime) {
  manager().PlayBackgroundMusic(Clip(30), true, 1, Note("end"));
  Frames(10 * 60);
  engine().time().SetTimeScale(0);  // paused for 5 s of real time
  Frames(5 * 60);
  engine().time().SetTimeScale(1);
  // Game time so far is 600 + 1199 = 1799 frames of the 1800 in 30 s. If the 300 paused frames
  // counted, the callback would already have fired.
  Frames(20 * 60 - 1);
  EXPECT_TRUE(calls.empty());
  Frames(2);
  EXPECT_EQ(calls, Strings{"end"});
  // Two more full passes of the loop bring no further call.
  Frames(60 * 60);
  EXPECT_EQ(calls, Strings{"end"});
  EXPECT_TRUE(manager().background()->isPlaying());
}

}  // namespace
