// Sound descriptions and profiles: the ranges a description is brought into, the
// packed form servers send, the console types of fields that name them, and preloading.
#include "audio/audioProfile.h"
#include "audioTest.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "sim/netObject.h"
#include "waveFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Looks datablocks up by their script names and passes them from packData to unpackData, so a test
// can compare what was declared with what a receiver ends up holding.
class AudioDataBlocks : public morvel::test::AudioScriptTest
{
protected:
   template <class T>
   static T* find(const char* name)
   {
      // Starts as null so that a failed lookup reads as null; tests compare with nullptr to show
      // that a datablock was refused.
      T* object = nullptr;
      Sim::findObject(name, object);
      return object;
   }

   /// The bits a datablock packs, unpacked into a fresh object of its class.
   template <class T>
   static void transmit(T* from, T* to)
   {
      // ASSERT_TRUE needs a function returning void, so the result comes back through the second
      // argument. A failed assertion leaves only this helper, and the caller goes on with an
      // object that was never filled.
      U8 buffer[512] = {};
      BitStream out(buffer, sizeof(buffer));
      from->packData(&out);
      // The stream turns invalid if the packed bits run past the 512 bytes, so what is read back
      // below is the whole datablock.
      ASSERT_TRUE(out.isValid());
      // A second stream over the same bytes reads from the first bit again, so unpackData must
      // take the values in the order packData wrote them.
      BitStream in(buffer, sizeof(buffer));
      to->unpackData(&in);
   }
};
} // namespace

TEST_F(AudioDataBlocks, ADescriptionIsBroughtIntoRangeWhenAdded)
{
   // A type outside 0 to 31 falls back to 0 (40 gives 0, not 31), while a volume goes to the
   // nearer end, 1.5 to 1 and -1 to 0. Gaps of 500 and 200 are swapped. A 3D maxDistance of 5
   // under a referenceDistance of 10 becomes 10.01, so that it stays the larger.
   const struct
   {
      const char* fields;
      // Each lambda has a type of its own; std::function lets them share one array.
      std::function<void(const Audio::Description&)> check;
   } cases[] = {
      {"type = 40;", [](const auto& d) { EXPECT_EQ(d.type, 0); }},
      {"type = -2;", [](const auto& d) { EXPECT_EQ(d.type, 0); }},
      {"type = 31; volume = 0.4;", [](const auto& d) { EXPECT_EQ(d.type, 31); EXPECT_EQ(d.volume, 0.4f); }},
      {"volume = 1.5;", [](const auto& d) { EXPECT_EQ(d.volume, 1.0f); }},
      {"volume = -1;", [](const auto& d) { EXPECT_EQ(d.volume, 0.0f); }},
      {"loopCount = -7;", [](const auto& d) { EXPECT_EQ(d.loopCount, -1); }},
      {"minLoopGap = 500; maxLoopGap = 200;",
       [](const auto& d) { EXPECT_EQ(d.minLoopGap, 200); EXPECT_EQ(d.maxLoopGap, 500); }},
      {"minLoopGap = -30; maxLoopGap = -40;",
       [](const auto& d) { EXPECT_EQ(d.minLoopGap, 0); EXPECT_EQ(d.maxLoopGap, -30); }},
      {"is3D = false; referenceDistance = -4; maxDistance = -9; coneInsideAngle = 500; coneOutsideAngle = -3;"
       "coneOutsideVolume = 2; coneVector = \"0 0 0\"; environmentLevel = 7;",
       [](const auto& d) {
          // With is3D off the distance, cone and environment fields are left as written, even
          // where a 3D description would have them changed.
          EXPECT_EQ(d.referenceDistance, -4.0f);
          EXPECT_EQ(d.maxDistance, -9.0f);
          EXPECT_EQ(d.coneInsideAngle, 500);
          EXPECT_EQ(d.coneOutsideAngle, -3);
          EXPECT_EQ(d.coneOutsideVolume, 2.0f);
          EXPECT_EQ(d.coneVector, Point3F(0, 0, 0));
          EXPECT_EQ(d.environmentLevel, 7.0f);
       }},
      {"is3D = true; referenceDistance = 10; maxDistance = 5;",
       [](const auto& d) { EXPECT_FLOAT_EQ(d.maxDistance, 10.01f); }},
      {"is3D = true; referenceDistance = -4; maxDistance = 20; coneInsideAngle = 500; coneOutsideAngle = 100;"
       "coneOutsideVolume = 2; coneVector = \"0 0 0\"; environmentLevel = -1;",
       [](const auto& d) {
          // The same odd values with is3D on. The inside angle of 500 is cut to 360, and the
          // outside angle of 100 is then raised to 360, as it may not be smaller than the inside
          // one. A cone vector without length has no direction and is replaced by 0 0 1.
          EXPECT_EQ(d.referenceDistance, 0.0f);
          EXPECT_EQ(d.maxDistance, 20.0f);
          EXPECT_EQ(d.coneInsideAngle, 360);
          EXPECT_EQ(d.coneOutsideAngle, 360);
          EXPECT_EQ(d.coneOutsideVolume, 1.0f);
          EXPECT_EQ(d.coneVector, Point3F(0, 0, 1));
          EXPECT_EQ(d.environmentLevel, 0.0f);
       }},
      {"is3D = true; coneInsideAngle = 90; coneOutsideAngle = 45; coneVector = \"0 3 4\";",
       [](const auto& d) {
          // The outside angle of 45 is lifted to the inside 90. The vector 0 3 4 has length 5 and
          // is scaled to length 1, which gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
          EXPECT_EQ(d.coneOutsideAngle, 90);
          EXPECT_FLOAT_EQ(d.coneVector.y, 0.6f);
          EXPECT_FLOAT_EQ(d.coneVector.z, 0.8f);
       }},
   };
   U32 index = 0;
   for (const auto& c : cases)
   {
      // Each case declares a datablock under its own name, Desc0, Desc1 and so on, so none of them
      // redeclares an earlier one.
      const std::string name = "Desc" + std::to_string(index++);
      script("datablock AudioDescription(" + name + ") { " + c.fields + " };");
      AudioDescription* description = find<AudioDescription>(name.c_str());
      ASSERT_NE(description, nullptr) << c.fields;
      // The checks run inside lambdas that do not know their case; the trace adds its field text
      // to any failure they report.
      SCOPED_TRACE(c.fields);
      c.check(description->mDescription);
   }
}

TEST_F(AudioDataBlocks, DescriptionsTravelInTheirPackedWidths)
{
   script("datablock AudioDescription(Full) { volume = 0.3; isLooping = true; loopCount = 4; minLoopGap = 10;"
          "maxLoopGap = 90; isStreaming = true; is3D = true; referenceDistance = 2.5; maxDistance = 70;"
          "coneInsideAngle = 300; coneOutsideAngle = 359; coneOutsideVolume = 0.5; coneVector = \"1 0 0\";"
          "environmentLevel = 0.25; };");
   AudioDescription* full = find<AudioDescription>("Full");
   ASSERT_NE(full, nullptr);
   // Set on the object after it was added. 9 is a valid type but needs four bits, which shows
   // below how many are sent.
   full->mDescription.type = 9;
   AudioDescription received;
   transmit(full, &received);
   const Audio::Description& d = received.mDescription;
   // Volumes travel as whole steps of 1/63. 0.3 * 63 is 18.9, so the received value may be off by
   // up to one step.
   EXPECT_NEAR(d.volume, 0.3f, 1.0f / 63);
   // 0.3 itself would fail here, as 18.9 is not whole; only a volume that really went through the
   // six bits passes.
   EXPECT_FLOAT_EQ(d.volume * 63, std::round(d.volume * 63)) << "six bits";
   EXPECT_TRUE(d.isLooping);
   EXPECT_EQ(d.loopCount, 4);
   EXPECT_EQ(d.minLoopGap, 10);
   EXPECT_EQ(d.maxLoopGap, 90);
   EXPECT_TRUE(d.isStreaming);
   EXPECT_TRUE(d.is3D);
   // Distances and the environment level must arrive exactly, unlike the volumes and the cone
   // vector, which are compared with a tolerance.
   EXPECT_EQ(d.referenceDistance, 2.5f);
   EXPECT_EQ(d.maxDistance, 70.0f);
   EXPECT_EQ(d.coneInsideAngle, 300);
   EXPECT_EQ(d.coneOutsideAngle, 359);
   EXPECT_NEAR(d.coneOutsideVolume, 0.5f, 1.0f / 63);
   EXPECT_NEAR(d.coneVector.x, 1.0f, 0.01f);
   EXPECT_NEAR(d.coneVector.y, 0.0f, 0.01f);
   EXPECT_NEAR(d.coneVector.z, 0.0f, 0.01f);
   EXPECT_EQ(d.environmentLevel, 0.25f);
   // 9 is 1001 in binary, and its low three bits, 001, are 1.
   EXPECT_EQ(d.type, 1) << "three bits";

   // What the flags leave out keeps the receiver's values.
   script("datablock AudioDescription(Plain) { volume = 1; };");
   AudioDescription kept;
   // Values that differ from what Plain holds, so that a receiver overwriting them would show.
   // Plain neither loops nor is 3D, so its loop count and distances are not sent.
   kept.mDescription.loopCount = 77;
   kept.mDescription.maxDistance = 5.0f;
   transmit(find<AudioDescription>("Plain"), &kept);
   EXPECT_FALSE(kept.mDescription.isLooping);
   EXPECT_FALSE(kept.mDescription.is3D);
   EXPECT_EQ(kept.mDescription.loopCount, 77);
   EXPECT_EQ(kept.mDescription.maxDistance, 5.0f);
   // Full volume is step 63 of 63 and so survives the packing exactly.
   EXPECT_EQ(kept.mDescription.volume, 1.0f);
}

TEST_F(AudioDataBlocks, ProfilesTravelWithTheirDescriptionsIdAndFileName)
{
   script("datablock AudioDescription(Quiet) { volume = 0.2; };"
          "datablock AudioProfile(Hit) { description = Quiet; filename = \"sounds/Hit.wav\"; };"
          "datablock AudioProfile(Bare) { preload = false; };");
   AudioProfile* hit = find<AudioProfile>("Hit");
   ASSERT_NE(hit, nullptr) << ::testing::PrintToString(capture.texts());
   AudioProfile received;
   transmit(hit, &received);
   // Only the description's id is sent. Sender and receiver share one set of objects here, so the
   // id leads back to Quiet itself.
   EXPECT_EQ(received.mDescriptionObject.getObject(), find<AudioDescription>("Quiet"));
   // Compares pointers, not text: the received name has to be the string table's own entry.
   EXPECT_EQ(received.mFilename, StringTable->insert("sounds/Hit.wav"));
   EXPECT_TRUE(received.mPreload);

   AudioProfile bare;
   transmit(find<AudioProfile>("Bare"), &bare);
   // A profile with neither description nor file name must unpack to null and an empty text, not
   // to leftovers.
   EXPECT_EQ(bare.mDescriptionObject.getObject(), nullptr);
   EXPECT_STREQ(bare.mFilename, "");

   // An id that names no description, and a file name that leaves the game's folders.
   const struct
   {
      // The first id exists but belongs to a profile, so the class has to be checked too. 1026 is
      // the largest id the packed form can carry: 1026 - 3 = 1023 fills all ten bits.
      SimObjectId id;
      const char* fileName;
   } sent[] = {{find<AudioProfile>("Bare")->getId(), "../../etc/passwd"}, {1026, "/tmp/x.wav"}};
   for (const auto& s : sent)
   {
      U8 buffer[256] = {};
      BitStream out(buffer, sizeof(buffer));
      // Written by hand in the order unpackData reads: a flag that a description follows, its id
      // less 3 in ten bits, then the file name.
      out.writeFlag(true);
      out.writeInt(S32(s.id - 3), 10);
      out.writeString(s.fileName);
      BitStream in(buffer, sizeof(buffer));
      AudioProfile profile;
      // Filled beforehand, so that null afterwards proves that unpacking cleared the old
      // description.
      profile.mDescriptionObject = find<AudioDescription>("Quiet");
      capture.clear();
      profile.unpackData(&in);
      EXPECT_EQ(profile.mDescriptionObject.getObject(), nullptr) << s.id;
      EXPECT_STREQ(profile.mFilename, "") << s.fileName;
      EXPECT_TRUE(capture.contains("refusing to load")) << s.fileName;
   }
}

TEST_F(AudioDataBlocks, ADataBlockProfileNeedsADataBlockDescription)
{
   // Local is made with new, so it is not a datablock that clients receive. Sent would carry the
   // id of an object they do not have and is refused; Kept is local itself and may use it.
   script("new AudioDescription(Local);"
          "datablock AudioProfile(Sent) { description = Local; };"
          "new AudioProfile(Kept) { description = Local; };");
   EXPECT_EQ(find<AudioProfile>("Sent"), nullptr);
   EXPECT_TRUE(capture.contains("AudioProfile: data dataBlock not networkable (use datablock to create)."));
   EXPECT_NE(find<AudioProfile>("Kept"), nullptr);
}

TEST_F(AudioDataBlocks, FieldsNameDataBlocksOfTheirClassOnly)
{
   script("datablock AudioDescription(Loud) { volume = 1; }; datablock AudioProfile(Other) { preload = false; };"
          "datablock AudioProfile(Bell) { description = Loud; };");
   AudioProfile* bell = find<AudioProfile>("Bell");
   ASSERT_NE(bell, nullptr);
   EXPECT_EQ(script("return Bell.description;"), "Loud");

   // The cases build on each other. Bell starts with Loud, so the first one shows that a name of
   // the wrong class empties the field instead of keeping the old value; the third sets Loud again
   // for the empty name to clear without a message.
   const struct
   {
      const char* value;
      const char* message;
      const char* after;
   } cases[] = {
      {"Other", "Object 'Other' is not a member of the 'AudioDescription' data block class", ""},
      {"NoSuchThing", "Object 'NoSuchThing' is not a member of the 'AudioDescription' data block class", ""},
      {"Loud", nullptr, "Loud"},
      {"", nullptr, ""},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      script(std::string("Bell.description = \"") + c.value + "\";");
      EXPECT_EQ(script("return Bell.description;"), c.after) << c.value;
      if (c.message)
         EXPECT_TRUE(capture.contains(c.message)) << c.value;
      else
         EXPECT_TRUE(capture.messages().empty()) << c.value;
   }

   script("Bell.description = Loud;");
   // A script assignment passes a single value, so two are handed to the console type directly.
   // They are refused and the field keeps Loud.
   const char* two[] = {"Loud", "Loud"};
   capture.clear();
   Con::setData(TypeAudioDescriptionPtr, &bell->mDescriptionObject, 0, 2, two);
   EXPECT_TRUE(capture.contains("Cannot set multiple args to a single pointer."));
   EXPECT_EQ(bell->mDescriptionObject.getObject(), find<AudioDescription>("Loud"));

   // A description deleted by script leaves the field empty.
   script("Loud.delete();");
   EXPECT_EQ(bell->mDescriptionObject.getObject(), nullptr);
   EXPECT_EQ(script("return Bell.description;"), "");
   EXPECT_EQ(Audio::alxCreateSource(bell), nullptr);
}

TEST_F(AudioDataBlocks, PreloadingHoldsTheLoadedBufferAndChecksMissingFiles)
{
   tempDir.writeFile("sounds/ding.wav", wavefiles::pcmFile(1, 16, 100));
   // The driver has to run before the datablocks are declared, since Early loads its sound into an
   // OpenAL buffer while it is added.
   ASSERT_TRUE(Audio::OpenALInit());
   script("datablock AudioDescription(Normal) { volume = 1; };"
          "datablock AudioProfile(Early) { description = Normal; filename = \"sounds/ding.wav\"; preload = true; };"
          "datablock AudioProfile(Late) { description = Normal; filename = \"sounds/ding.wav\"; };"
          "datablock AudioProfile(Lost) { description = Normal; filename = \"sounds/lost.wav\"; preload = true; };");
   AudioProfile* early = find<AudioProfile>("Early");
   ASSERT_NE(early, nullptr);
   ASSERT_TRUE(early->mBuffer);
   ALint size = 0;
   alGetBufferi(early->mBuffer->getALBuffer(), AL_SIZE, &size);
   // 100 samples of 16 bits in one channel are 100 * 2 = 200 bytes.
   EXPECT_EQ(size, 200);
   // Late names the same file but does not ask for preloading, so it holds no buffer although the
   // file is already loaded.
   EXPECT_FALSE(find<AudioProfile>("Late")->mBuffer);
   AudioProfile* lost = find<AudioProfile>("Lost");
   ASSERT_NE(lost, nullptr) << "a missing file fails nothing on the server";
   EXPECT_FALSE(lost->mBuffer);

   // A client that checks for missing files fails the profile of one.
   char error[256] = "";
   // Only one combination fails: a file that is missing, on a client, with the check turned on.
   // Dropping any of the three lets the profile load.
   const struct
   {
      AudioProfile* profile;
      bool server;
      bool check;
      bool loads;
   } cases[] = {
      {lost, false, true, false}, {early, false, true, true}, {lost, false, false, true}, {lost, true, true, true},
   };
   for (const auto& c : cases)
   {
      gNetMissingFileCheck = c.check;
      EXPECT_EQ(c.profile->preload(c.server, error, sizeof(error)), c.loads)
         << c.profile->getName() << " server " << c.server << " check " << c.check;
   }
   // The flag is global and would otherwise stay set for whatever test runs next.
   gNetMissingFileCheck = false;
   // Even the failed preload writes nothing into the error text; the return value alone reports
   // it.
   EXPECT_STREQ(error, "");
}
