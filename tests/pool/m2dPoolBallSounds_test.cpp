// The frame's ball sounds on OpenAL's null output: contact gains become sounds within
// the mix's headroom, the break replaces the clicks, and the one rolling sound
// follows the rolling speed and stops in a frame without it.
#include "../audio/audioTest.h"
#include "../audio/waveFiles.h"
#include "pool/balls/m2dPoolBall.h"
#include "audio/volumeCurve.h"
#include "console/objects/simBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class M2dPoolBallSounds : public morvel::test::AudioScriptTest
{
protected:
   void SetUp() override
   {
      m2dPoolBall::resetSoundsForTests();
      ASSERT_EQ(script("return OpenALInitDriver();"), "1");
      tempDir.writeFile("sounds/click.wav", wavefiles::pcmFile(1, 16, 22050));
      script("datablock AudioDescription(Once) { volume = 1; type = 1; };"
             "datablock AudioDescription(Loop) { volume = 1; type = 1; isLooping = true; };");
      for (const char* name : {"soundBallHitBall", "soundBallHitRail", "soundRackBreak"})
         script(std::string("datablock AudioProfile(") + name +
                ") { description = Once; filename = \"sounds/click.wav\"; };");
      script("datablock AudioProfile(soundBallRolling) { description = Loop; filename = \"sounds/click.wav\"; };");
   }
   void TearDown() override { m2dPoolBall::resetSoundsForTests(); }

   /// The volumes of the sounds now in the table.
   static std::vector<F32> soundVolumes()
   {
      std::vector<F32> volumes;
      for (U32 i = 0; i < Audio::sourceTable.count; ++i)
         if (Audio::sourceTable.slots[i].handle)
            volumes.push_back(Audio::sourceTable.slots[i].volume);
      return volumes;
   }
};
} // namespace

TEST_F(M2dPoolBallSounds, ContactSoundsHeardTogetherShareTheMixsHeadroom)
{
   // A frame's clicks add up, at most to full volume, which would take more gain than
   // the headroom leaves: the click gets the headroom, the knock after it nothing.
   m2dPoolBall::resetPendingSounds();
   m2dPoolBall::addPendingGain(m2dPoolBall::BallHitRailSound, 0.6f);
   m2dPoolBall::addPendingGain(m2dPoolBall::BallHitBallSound, 0.9f);
   m2dPoolBall::addPendingGain(m2dPoolBall::BallHitBallSound, 0.9f);
   m2dPoolBall::playPendingSounds();
   ASSERT_EQ(soundVolumes().size(), 1u);
   EXPECT_FLOAT_EQ(Audio::linearToGain(soundVolumes()[0]), 0.8f);

   // Once the click has faded, quieter sounds fit side by side at their own volumes.
   Sim::advanceTime(1000);
   m2dPoolBall::resetPendingSounds();
   m2dPoolBall::addPendingGain(m2dPoolBall::BallHitRailSound, 0.6f);
   m2dPoolBall::addPendingGain(m2dPoolBall::BallHitBallSound, 0.6f);
   m2dPoolBall::playPendingSounds();
   const std::vector<F32> volumes = soundVolumes();
   EXPECT_EQ(std::count(volumes.begin(), volumes.end(), 0.6f), 2);
}

TEST_F(M2dPoolBallSounds, TheBreakReplacesTheClicksOfItsFrame)
{
   m2dPoolBall::resetPendingSounds();
   m2dPoolBall::addPendingGain(m2dPoolBall::BallHitBallSound, 0.5f);
   m2dPoolBall::addPendingGain(m2dPoolBall::RackBreakSound, 0.25f);
   m2dPoolBall::playPendingSounds();
   EXPECT_EQ(soundVolumes(), std::vector<F32>{0.25f});
}

TEST_F(M2dPoolBallSounds, RollingSoundFollowsTheFastestBallAndStopsWithout)
{
   m2dPoolBall::resetPendingSounds();
   m2dPoolBall::raiseRollingSpeed(30.0f);
   m2dPoolBall::raiseRollingSpeed(100.0f);
   m2dPoolBall::playPendingSounds();
   ASSERT_EQ(soundVolumes().size(), 1u);
   EXPECT_NEAR(soundVolumes()[0], 0.13f, 1e-6f);

   // The next rolling frame keeps the same sound at the new gain.
   m2dPoolBall::resetPendingSounds();
   m2dPoolBall::raiseRollingSpeed(15.0f);
   m2dPoolBall::playPendingSounds();
   ASSERT_EQ(soundVolumes().size(), 1u);
   EXPECT_NEAR(soundVolumes()[0], 0.026f, 1e-6f);

   m2dPoolBall::resetPendingSounds();
   m2dPoolBall::playPendingSounds();
   EXPECT_TRUE(soundVolumes().empty());
}
