/*
 * Drives the table of sound sources directly, from start-up to shutdown, with sounds made from
 * wave files written to a temporary folder. Making a sound takes a slot and gives it a handle;
 * stopping it, or an update that finds it unplayed or finished, frees the slot again. A nonzero
 * handle marks a slot as held, which is how the tests count sounds. OpenALInit has to come first,
 * as no sound can be made before it. The cases cover refused sounds, which sound gives way in a
 * full table, and how volumes become OpenAL gains.
 */
#include "audio/volumeCurve.h"
#include "audioTest.h"
#include "waveFiles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wavefiles;

namespace
{
class AudioSources : public morvel::test::AudioTest
{
protected:
   AudioSources()
   {
      // The long file outlasts the steps of a test, while the short one, about a twentieth of its
      // length, ends soon enough to be waited for.
      tempDir.writeFile("sounds/long.wav", pcmFile(1, 16, 22050));
      tempDir.writeFile("sounds/short.wav", pcmFile(1, 16, 1102));
   }

   /// Fills every source with long sounds, at the volumes given in slot order (the last
   /// one repeated); looping where asked.
   std::vector<AudioSourceSlot*> fillAllSources(const std::vector<F32>& volumes, const std::vector<bool>& looping = {})
   {
      std::vector<AudioSourceSlot*> slots;
      for (U32 i = 0; i < Audio::sourceTable.count; ++i)
      {
         // The index stops at the last volume, so the list must hold at least one.
         const F32 volume = volumes[std::min<size_t>(i, volumes.size() - 1)];
         // Slots beyond the end of the list do not loop. vector<bool> hands out a proxy object,
         // hence the conversion to a plain bool.
         const bool loops = i < looping.size() ? bool(looping[i]) : false;
         slots.push_back(makeSound("sounds/long.wav", volume, loops));
         EXPECT_NE(slots.back(), nullptr) << i;
         Audio::alxPlay(slots.back());
      }
      return slots;
   }

   static U32 soundsHeld()
   {
      U32 held = 0;
      for (U32 i = 0; i < Audio::sourceTable.count; ++i)
         held += Audio::sourceTable.slots[i].handle != 0;
      return held;
   }
};
} // namespace

TEST_F(AudioSources, NothingIsMadeWithoutADriver)
{
   // OpenALInit has not been called here: making and playing give null and 0, and updating or
   // stopping must cope with an empty table.
   EXPECT_EQ(makeSound("sounds/long.wav", 1.0f), nullptr);
   EXPECT_EQ(Audio::alxPlayHandle(1), 0u);
   EXPECT_FALSE(Audio::alxIsPlaying(1));
   Audio::alxUpdate();
   Audio::alxStopAll();
}

TEST_F(AudioSources, StartUpGivesSixteenSourcesAndFullChannels)
{
   ASSERT_TRUE(Audio::OpenALInit());
   EXPECT_EQ(Audio::sourceTable.count, Audio::MaxSources);
   for (F32 volume : Audio::channelVolume)
      EXPECT_EQ(volume, 1.0f);
   F32 listener = 0;
   Audio::alxGetListenerf(AL_GAIN_LINEAR, &listener);
   EXPECT_EQ(listener, 1.0f);

   Audio::OpenALShutdown();
   // With a count of 0, loops over the table no longer visit any slot.
   EXPECT_EQ(Audio::sourceTable.count, 0u);
   EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST_F(AudioSources, CreationRefusesWhatCannotOrNeedNotBeHeard)
{
   ASSERT_TRUE(Audio::OpenALInit());
   Audio::channelVolume[3] = 0.5f;
   Audio::channelVolume[4] = 0.6f;
   Audio::channelVolume[5] = 0.0f;
   tempDir.writeFile("sounds/bad.wav", "RIFF but not a wave file");
   // What counts is the sound's volume times its channel's: 0.1 * 0.5 = 0.05 is too quiet to be
   // made, 0.1 * 0.6 = 0.06 is enough. Types have to lie in 0 to 31, as they pick the channel.
   const struct
   {
      const char* what;
      const char* file;
      F32 volume;
      S32 type;
      bool made;
   } cases[] = {
      {"audible", "sounds/long.wav", 1.0f, 0, true},
      {"0.1 under a channel at 0.5 is 0.05", "sounds/long.wav", 0.1f, 3, false},
      {"0.1 under a channel at 0.6", "sounds/long.wav", 0.1f, 4, true},
      {"a silent channel", "sounds/long.wav", 1.0f, 5, false},
      {"type 32", "sounds/long.wav", 1.0f, 32, false},
      {"type -1", "sounds/long.wav", 1.0f, -1, false},
      {"no file name", "", 1.0f, 0, false},
      {"a missing file", "sounds/none.wav", 1.0f, 0, false},
      {"a file that does not decode", "sounds/bad.wav", 1.0f, 0, false},
   };
   for (const auto& c : cases)
   {
      AudioSourceSlot* slot = makeSound(c.file, c.volume, false, c.type);
      EXPECT_EQ(slot != nullptr, c.made) << c.what;
      // Frees the slot for the next case; for the refused ones this passes null, which alxStop has
      // to accept.
      Audio::alxStop(slot);
   }
   EXPECT_EQ(Audio::alxCreateSourceFromDescription(nullptr, "sounds/long.wav"), nullptr);
   EXPECT_EQ(soundsHeld(), 0u);
}

TEST_F(AudioSources, HandlesCountUpFromOneAcrossRestartsAndAreNeverReused)
{
   ASSERT_TRUE(Audio::OpenALInit());
   // The counter runs on through all tests of one process, so the first handle is 1 only if no
   // sound was asked for before.
   const bool firstOfRun = soundsAskedFor == 0;
   AudioSourceSlot* first = makeSound("sounds/short.wav", 1.0f);
   ASSERT_NE(first, nullptr);
   const U32 handle = first->handle;
   if (firstOfRun)
   {
      EXPECT_EQ(handle, 1u);
   }
   Audio::alxStop(first);
   EXPECT_EQ(first->handle, 0u);
   EXPECT_EQ(makeSound("sounds/short.wav", 1.0f)->handle, handle + 1);

   // Starting again drops the sounds held so far, but the handle count carries on, so an old
   // handle cannot come to name a new sound.
   ASSERT_TRUE(Audio::OpenALInit());
   EXPECT_EQ(soundsHeld(), 0u);
   EXPECT_EQ(makeSound("sounds/short.wav", 1.0f)->handle, handle + 2);
}

TEST_F(AudioSources, AFullTableCullsTheQuietestSoundThatMayBeCut)
{
   ASSERT_TRUE(Audio::OpenALInit());
   ASSERT_EQ(Audio::sourceTable.count, 16u);
   // Slots 2 and 5 are the quietest that may be cut, slot 8 a little louder; slot 1 is
   // quieter still but loops.
   std::vector<AudioSourceSlot*> slots =
      fillAllSources({0.9f, 0.1f, 0.3f, 0.9f, 0.9f, 0.3f, 0.9f, 0.9f, 0.32f, 0.9f}, {false, true});
   // Copied now, because a slot's handle changes when another sound takes the slot over.
   std::vector<U32> handles;
   for (AudioSourceSlot* slot : slots)
      handles.push_back(slot->handle);

   // A newcomer has to be louder than the sound it replaces; 0.3 against 0.3 is refused and the
   // table stays as it was.
   EXPECT_EQ(makeSound("sounds/long.wav", 0.3f), nullptr) << "as loud as the quietest: nothing culled";
   EXPECT_EQ(soundsHeld(), 16u);

   // 0.35 beats the 0.3 in slots 2 and 5, and the lower slot gives way. The new handle shows that
   // the slot now holds another sound.
   AudioSourceSlot* louder = makeSound("sounds/long.wav", 0.35f);
   ASSERT_EQ(louder, slots[2]) << "the lowest of two equal scores";
   EXPECT_NE(louder->handle, handles[2]);
   for (U32 kept : {1, 5, 8})
      EXPECT_EQ(Audio::alxFindSlot(handles[kept]), slots[kept]) << kept;
}

TEST_F(AudioSources, LoopingSoundsAreNeverCulled)
{
   ASSERT_TRUE(Audio::OpenALInit());
   // Each of these is far quieter than the newcomer at 1.0, yet looping protects them all and the
   // newcomer gets no slot.
   fillAllSources({0.1f}, std::vector<bool>(16, true));
   EXPECT_EQ(makeSound("sounds/long.wav", 1.0f), nullptr);
   EXPECT_EQ(soundsHeld(), 16u);
}

TEST_F(AudioSources, StopAllButAnUnknownHandleStopsAll)
{
   ASSERT_TRUE(Audio::OpenALInit());
   const U32 kept = Audio::alxPlay(makeSound("sounds/long.wav", 1.0f));
   Audio::alxPlay(makeSound("sounds/long.wav", 1.0f));
   Audio::alxPlay(makeSound("sounds/long.wav", 1.0f));

   Audio::alxStopAllBut(kept);
   EXPECT_EQ(soundsHeld(), 1u);
   EXPECT_TRUE(Audio::alxIsPlaying(kept));

   // No sound has this handle, so nothing is spared, not even the one kept before.
   Audio::alxStopAllBut(kept + 1000);
   EXPECT_EQ(soundsHeld(), 0u);
   EXPECT_FALSE(Audio::alxIsPlaying(kept));
}

TEST_F(AudioSources, GainsGoThroughTheCurveUnderTheChannelVolume)
{
   ASSERT_TRUE(Audio::OpenALInit());
   Audio::channelVolume[2] = 0.5f;
   AudioSourceSlot* slot = makeSound("sounds/long.wav", 0.8f, false, 2);
   ASSERT_NE(slot, nullptr);
   auto alGain = [&] {
      // Starts at a value no gain can have, so a read that fails cannot pass for a result.
      ALfloat gain = -1;
      alGetSourcef(slot->source, AL_GAIN, &gain);
      return gain;
   };
   // 0.8 * 0.5 = 0.4 goes through the curve, rather than the two volumes being converted one by
   // one.
   EXPECT_EQ(alGain(), Audio::linearToGain(0.4f));

   // AL_GAIN is taken as a linear volume here: the slot stores 1.0, and 1.0 * 0.5 = 0.5 comes out
   // of the curve as 0.123.
   Audio::alxSourcefHandle(slot->handle, AL_GAIN, 1.0f);
   EXPECT_EQ(slot->volume, 1.0f);
   EXPECT_FLOAT_EQ(alGain(), 0.123f);

   Audio::alxSourcef(slot, AL_GAIN_LINEAR, 0.25f);
   EXPECT_FLOAT_EQ(alGain(), Audio::linearToGain(0.125f));

   Audio::alxSourcef(slot, AL_PITCH, 1.5f);
   ALfloat pitch = 0;
   alGetSourcef(slot->source, AL_PITCH, &pitch);
   EXPECT_EQ(pitch, 1.5f);

   // A channel change reaches playing sounds only.
   Audio::channelVolume[2] = 1.0f;
   // The sound has not been played yet, so its gain still rests on the old channel volume, 0.25 *
   // 0.5 = 0.125. Once it plays, the same call gives 0.25 * 1.0 = 0.25.
   Audio::alxApplyChannelVolume(2);
   EXPECT_FLOAT_EQ(alGain(), Audio::linearToGain(0.125f));
   Audio::alxPlay(slot);
   Audio::alxApplyChannelVolume(2);
   EXPECT_FLOAT_EQ(alGain(), Audio::linearToGain(0.25f));

   // The listener's volume passes through the same curve, with no channel involved.
   Audio::alxListenerf(AL_GAIN_LINEAR, 0.5f);
   ALfloat listener = 0;
   alGetListenerf(AL_GAIN, &listener);
   EXPECT_FLOAT_EQ(listener, 0.123f);
}

TEST_F(AudioSources, UpdatesReleaseUnplayedAndFinishedSoundsOnly)
{
   ASSERT_TRUE(Audio::OpenALInit());
   AudioSourceSlot* unplayed = makeSound("sounds/long.wav", 1.0f);
   // Kept aside because the update below frees the slot, and the handle must then lead nowhere.
   const U32 unplayedHandle = unplayed->handle;
   const U32 playing = Audio::alxPlay(makeSound("sounds/long.wav", 1.0f));
   const U32 finished = Audio::alxPlay(makeSound("sounds/short.wav", 1.0f));
   // Ends the wait once the short sound has stopped by itself; its slot is released only by the
   // update that follows.
   ASSERT_TRUE(waitUntil([&] { return !Audio::alxIsPlaying(finished); }));

   Audio::alxUpdate();
   EXPECT_EQ(Audio::alxFindSlot(unplayedHandle), nullptr);
   EXPECT_EQ(Audio::alxFindSlot(finished), nullptr);
   EXPECT_NE(Audio::alxFindSlot(playing), nullptr);
   // A sound has to be played before the next update, or its handle is spent and playing it
   // returns 0.
   EXPECT_EQ(Audio::alxPlayHandle(unplayedHandle), 0u);
}
