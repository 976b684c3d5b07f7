// The records of sprites, scrollers and chunked sprites in object streams: each round
// trips and writes the bytes its format gives, once per save run; a foreign tag or
// version, a short record and a missing datablock are handled as outside input.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "M2d/sprites/m2dChunkedSprite.h"
#include "M2d/sprites/m2dScroller.h"
#include "M2d/sprites/m2dStaticSprite.h"
#include "m2dSpriteTestSupport.h"
#include "m2dStreamTestSupport.h"

#include <cstring>

namespace
{
using m2dTest::u32Bytes;

std::string f32Bytes(F32 value)
{
   U32 bits = 0;
   std::memcpy(&bits, &value, sizeof(bits));
   return u32Bytes(bits);
}

std::string nameBytes(const std::string& name)
{
   return char(name.size()) + name;
}

/// One class's record: how a source is set up, the bytes its own level must hold, and
/// the same level naming a datablock that does not exist.
struct RecordCase
{
   const char* className;
   const char* setup;
   std::string level;
   std::string missing;
};

const RecordCase& recordCase(size_t i)
{
   static const RecordCase cases[] = {
      {"m2dStaticSprite", "$Obj.setImageMap(Cells, 2);",
       "2DSS" + u32Bytes(3) + '\x01' + nameBytes("Cells") + u32Bytes(2),
       "2DSS" + u32Bytes(3) + '\x01' + nameBytes("Gone") + u32Bytes(2)},
      // Loop twice: the previous animation is kept because auto-restore is on.
      {"m2dAnimatedSprite", "$Obj.playAnimation(Loop); $Obj.playAnimation(Loop, true);",
       "2DAS" + u32Bytes(4) + '\x00' + "2DAC" + u32Bytes(1) + '\x00' + '\x01' + nameBytes("Loop") + nameBytes("Loop"),
       "2DAS" + u32Bytes(4) + '\x00' + "2DAC" + u32Bytes(1) + '\x00' + '\x00' + nameBytes("Gone")},
      {"m2dScroller", "$Obj.setImageMap(Whole); $Obj.setRepeat(\"3 2\"); $Obj.setScroll(\"1.5 -1\");",
       "2DSC" + u32Bytes(4) + f32Bytes(3.0f) + f32Bytes(2.0f) + f32Bytes(1.5f) + f32Bytes(-1.0f) + '\x01' +
          nameBytes("Whole"),
       "2DSC" + u32Bytes(4) + f32Bytes(3.0f) + f32Bytes(2.0f) + f32Bytes(1.5f) + f32Bytes(-1.0f) + '\x01' +
          nameBytes("Gone")},
      {"m2dChunkedSprite", "$Obj.setChunkedImage(Big); $Obj.setRepeat(\"3 2\");",
       "2DCS" + u32Bytes(1) + '\x01' + nameBytes("Big") + u32Bytes(3) + u32Bytes(2),
       "2DCS" + u32Bytes(1) + '\x01' + nameBytes("Gone") + u32Bytes(3) + u32Bytes(2)},
   };
   return cases[i];
}
constexpr size_t RecordCaseCount = 4;

class M2dSpriteStreamTest : public M2dSpriteTest
{
protected:
   void SetUp() override
   {
      M2dSpriteTest::SetUp();
      addBigChunkedImage();
      run("datablock m2dAnimationDatablock(Loop) { imageMap = Cells; };");
   }

   /// A new object of the class in the scene, set up by the script (on $Obj).
   m2dSceneObject* make(const char* className, const char* setup = "")
   {
      run(std::string("$Obj = new ") + className + "();" + setup);
      m2dSceneObject* object = nullptr;
      Sim::findObject(Con::getVariable("$Obj"), object);
      EXPECT_NE(object, nullptr);
      graph->addToScene(object);
      return object;
   }

   S32 lockCount(const char* name) const
   {
      if (auto* imageMap = dynamic_cast<m2dImageMapDatablock*>(Sim::findObject(name)))
         return S32(imageMap->getLockCount());
      return dynamic_cast<m2dChunkedImageDatablock*>(Sim::findObject(name))->getLockCount();
   }
   /// The stream of a source set up as the case says (the source is gone afterwards).
   std::string recordOf(const RecordCase& c)
   {
      m2dSceneObject* source = make(c.className, c.setup);
      const std::string bytes = m2dTest::saveObject(source, 2);
      source->deleteObject();
      return bytes;
   }
   void expectNoLocks() const
   {
      for (const char* name : {"Cells", "Whole", "Big"})
         EXPECT_EQ(lockCount(name), 0) << name;
   }
};

TEST_F(M2dSpriteStreamTest, EveryRecordRoundTripsOncePerSaveRunWithTheBytesOfItsFormat)
{
   for (size_t i = 0; i < RecordCaseCount; ++i)
   {
      const RecordCase& c = recordCase(i);
      SCOPED_TRACE(c.className);
      m2dSceneObject* source = make(c.className, c.setup);
      const std::string bytes = m2dTest::saveObject(source, 2);
      ASSERT_GT(bytes.size(), c.level.size());
      EXPECT_EQ(bytes.substr(bytes.size() - c.level.size()), c.level);
      EXPECT_EQ(m2dTest::saveObject(source, 2), "") << "written once per save run";

      // The next object's record follows in the stream: the load stops where its own ends.
      GrowableMemStream stream;
      m2dTest::fill(stream, bytes + "next");
      m2dSceneObject* loaded = make(c.className);
      Vector<m2dSceneObject*> objects;
      ASSERT_TRUE(loaded->loadStream(stream, graph, objects, false));
      EXPECT_EQ(stream.getPosition(), bytes.size());
      EXPECT_EQ(m2dTest::saveObject(loaded, 3), bytes);
      source->deleteObject();
      loaded->deleteObject();
   }
   expectNoLocks();
}

TEST_F(M2dSpriteStreamTest, AForeignTagOrVersionFailsTheLoadWithTheClassMessage)
{
   for (size_t i = 0; i < RecordCaseCount; ++i)
   {
      const RecordCase& c = recordCase(i);
      SCOPED_TRACE(c.className);
      const std::string bytes = recordOf(c);
      const size_t level = bytes.size() - c.level.size();
      const struct
      {
         std::string bytes;
         std::string message;
      } faults[] = {
         {bytes.substr(0, level) + "2DXX" + bytes.substr(level + 4), "::loadStream() - Invalid Stream Header ID!"},
         {bytes.substr(0, level + 4) + u32Bytes(9) + bytes.substr(level + 8),
          "::loadStream() - Could not find handler for Version 9!"},
      };
      for (const auto& fault : faults)
      {
         capture.clear();
         m2dSceneObject* target = make(c.className);
         EXPECT_FALSE(m2dTest::loadObject(target, fault.bytes));
         EXPECT_TRUE(capture.contains(c.className + fault.message)) << fault.message;
         target->deleteObject();
      }
   }
   expectNoLocks();
}

TEST_F(M2dSpriteStreamTest, ARecordNamingAMissingDatablockLoadsWithoutIt)
{
   for (size_t i = 0; i < RecordCaseCount; ++i)
   {
      const RecordCase& c = recordCase(i);
      SCOPED_TRACE(c.className);
      const std::string bytes = recordOf(c);
      const std::string missing = bytes.substr(0, bytes.size() - c.level.size()) + c.missing;

      capture.clear();
      m2dSceneObject* target = make(c.className);
      EXPECT_TRUE(m2dTest::loadObject(target, missing));
      EXPECT_EQ(capture.messages().size(), 1u) << "one warning about the datablock";
      expectNoLocks();
      target->deleteObject();
   }
}

TEST_F(M2dSpriteStreamTest, EveryShortRecordFailsAndLeavesNoLockBehind)
{
   for (size_t i = 0; i < RecordCaseCount; ++i)
   {
      const RecordCase& c = recordCase(i);
      SCOPED_TRACE(c.className);
      const std::string bytes = recordOf(c);
      for (size_t cut = bytes.size() - c.level.size(); cut < bytes.size(); ++cut)
      {
         m2dSceneObject* target = make(c.className);
         EXPECT_FALSE(m2dTest::loadObject(target, bytes.substr(0, cut))) << cut;
         target->deleteObject();
         expectNoLocks();
      }
   }
}
} // namespace
