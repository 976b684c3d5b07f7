// The tagged stream scheme and the scene object's "2DAZ" block: save runs and serials,
// header and version faults, deprecated versions per class level, version 8, the copy
// flag and damaged values.
#include "m2dStreamTestObject.h"
#include "m2dStreamTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

//------------------------------------------------------------------------------
// The test class's level

IMPLEMENT_CONOBJECT(m2dStreamTestObject);

namespace
{
// Reads a U32 byte count and then that many bytes. The body never uses Version, so both versions
// share one layout and the parameter only gives each table row its own function.
template <U32 Version>
bool loadPayload(m2dStreamTestObject& object, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
{
   U32 count = 0;
   // The count comes from the stream, so it is capped before it sizes the vector. Up to 1048576
   // bytes pass, and a damaged count beyond that fails the load instead of forcing a huge
   // allocation.
   if (!stream.readU32(&count) || count > (1u << 20))
      return false;
   std::vector<U8> bytes(count);
   if (count && !stream.read(count, bytes.data()))
      return false;
   // Assigned only after the whole read succeeds, so a short stream leaves the object's earlier
   // payload as it was.
   object.payload = bytes;
   return true;
}

template <U32 Version>
bool savePayload(m2dStreamTestObject& object, Stream& stream, U32, U32)
{
   // The count is written even when it is zero. An empty payload is therefore four zero bytes,
   // which loadPayload reads back as a count of 0 without trying to read further.
   return stream.writeU32(U32(object.payload.size())) &&
          (object.payload.empty() || stream.write(U32(object.payload.size()), object.payload.data()));
}

// The flag marks a version as deprecated: row 1 is the one the deprecation test expects warnings
// from, while row 2 saves and loads without them.
const m2dStreamHandler<m2dStreamTestObject> TestHandlers[] = {
   {1, true, &loadPayload<1>, &savePayload<1>},
   {2, false, &loadPayload<2>, &savePayload<2>},
};
const m2dStreamTable<m2dStreamTestObject> TestStreamTable{"m2dStreamTestObject", TestHandlers};
} // namespace

bool m2dStreamTestObject::saveStream(Stream& stream, U32 serial, U32 index)
{
   // A serial this level has already seen counts as success with nothing written. The check comes
   // before the parent call, so a repeated save adds no bytes from either level.
   if (!level.startSave(serial))
      return true;
   // The parent's blocks come first in the stream and this level's block follows. loadStream must
   // keep the same order, and a parent failure stops this level from being written.
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(TestStreamTable, level, *this, stream, serial, index);
}

bool m2dStreamTestObject::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   // Short-circuiting matters here: after a parent failure the stream position is meaningless, so
   // this level must not read from it.
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(TestStreamTable, level, *this, stream, graph, objects, copy);
}

//------------------------------------------------------------------------------

namespace
{
using m2dTest::bytesOf;
using m2dTest::fill;

class M2dSceneObjectStreamTest : public M2dSceneTest
{
protected:
   std::string save(m2dSceneObject* object, U32 serial, U32 index = 1)
   {
      return m2dTest::saveObject(object, serial, index);
   }
   // Loads as a copy unless told otherwise, which affects the draw order key and mounting, as the
   // tests below show.
   bool load(m2dSceneObject* object, const std::string& bytes, bool copy = true)
   {
      return m2dTest::loadObject(object, bytes, copy);
   }
   bool hasLine(const std::string& text) const { return m2dTest::hasLine(lines(), text); }
};

TEST_F(M2dSceneObjectStreamTest, AnObjectWritesItselfOncePerSaveRun)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(1.0f, 2.0f));
   // No save run uses serial 1, the value a new object starts with.
   EXPECT_EQ(save(object, 1), "");
   // The first 12 bytes are the header: object index 5, the four-character block tag, then version
   // 9, four bytes each.
   const std::string first = save(object, 2, 5);
   EXPECT_EQ(first.size(), 256u);
   EXPECT_EQ(first.substr(0, 12), m2dTest::u32Bytes(5) + "2DAZ" + m2dTest::u32Bytes(9));
   EXPECT_EQ(object->getStreamIndex(), 5u);
   EXPECT_EQ(save(object, 2, 6), "");
   // A new serial makes the object write again. Index 5 is passed once more because the index is
   // part of the bytes being compared.
   EXPECT_EQ(save(object, 3, 5), first);
}

TEST_F(M2dSceneObjectStreamTest, HeaderFaultsFailWithTheirMessages)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* source = makeObjectIn(graph, m2dVector(1.0f, 2.0f));
   const std::string good = save(source, 2);
   // Each case replaces four bytes with four others, so every later offset stays put and only the
   // named field is wrong. Bytes 4 to 7 hold the scene object's tag, 8 to 11 its version, and 90
   // to 93 the tag of the nested physics block.
   struct Case
   {
      std::string bytes;
      const char* message;
   } cases[] = {
      {good.substr(0, 4) + "2DAX" + good.substr(8), "m2dSceneObject::loadStream() - Invalid Stream Header ID!"},
      {good.substr(0, 8) + m2dTest::u32Bytes(7) + good.substr(12),
       "m2dSceneObject::loadStream() - Could not find handler for Version 7!"},
      {good.substr(0, 90) + "2DPX" + good.substr(94), "m2dPhysics::loadStream() - Invalid Stream Header ID!"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.message);
      m2dSceneObject* target = makeObjectIn(graph, m2dVector(7.0f, 8.0f));
      clearLines();
      EXPECT_FALSE(load(target, c.bytes));
      EXPECT_TRUE(hasLine(c.message));
      // A failed load must leave the position alone, even when the fault lies as far in as the
      // physics block.
      EXPECT_EQ(target->getPosition(), m2dVector(7.0f, 8.0f));
   }
   // A version no table row names cannot be written either.
   source->setStreamVersion(7);
   // Serial 3 is needed because the source already wrote itself under serial 2, and a repeated
   // serial would write nothing.
   GrowableMemStream stream;
   EXPECT_FALSE(source->saveStream(stream, 3, 1));
   EXPECT_TRUE(hasLine("m2dSceneObject::saveStream() - Could not find handler for Version 7!"));
}

TEST_F(M2dSceneObjectStreamTest, DeprecatedVersionsWarnAtEveryLevelWhenAsked)
{
   struct Level
   {
      const char* className;
      U32 version;
      // Lowers the version of a single level and leaves the others at their defaults. The lambdas
      // capture nothing, so they convert to plain function pointers.
      void (*select)(m2dStreamTestObject*);
   } levels[] = {
      {"m2dSceneObject", 8, [](m2dStreamTestObject* o) { o->setStreamVersion(8); }},
      {"m2dPhysics", 2, [](m2dStreamTestObject* o) { o->getPhysics().setStreamVersion(2); }},
      {"m2dPhysics", 3, [](m2dStreamTestObject* o) { o->getPhysics().setStreamVersion(3); }},
      {"m2dStreamTestObject", 1, [](m2dStreamTestObject* o) { o->level.version = 1; }},
   };
   m2dSceneGraph* graph = makeGraph();
   for (const Level& level : levels)
   {
      for (bool warn : {true, false})
      {
         SCOPED_TRACE(testing::Message() << level.className << " " << level.version << " " << warn);
         Con::setBoolVariable("$pref::M2D::warnFileDeprecated", warn);
         m2dStreamTestObject* object = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(1.0f, 2.0f));
         level.select(object);
         // Drops lines logged during setup, since the total is counted below.
         clearLines();
         const std::string bytes = save(object, 2);
         char saving[128];
         char loading[128];
         std::snprintf(saving, sizeof(saving), "%s::saveStream() - Saving Deprecated Version %u!", level.className,
                       level.version);
         std::snprintf(loading, sizeof(loading),
                       "%s::loadStream() - Loading Deprecated Version %u! (Save as higher version!)", level.className,
                       level.version);
         EXPECT_EQ(hasLine(saving), warn);
         m2dStreamTestObject* target = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(0.0f, 0.0f));
         EXPECT_TRUE(load(target, bytes));
         EXPECT_EQ(hasLine(loading), warn);
         // One line for saving plus one for loading. The exact total also shows that the levels
         // left at their current version stayed silent.
         EXPECT_EQ(lines().size(), warn ? 2u : 0u);
      }
   }
   Con::setBoolVariable("$pref::M2D::warnFileDeprecated", false);
}

TEST_F(M2dSceneObjectStreamTest, EveryStreamedSettingArrives)
{
   m2dSceneGraph* graph = makeGraph();
   for (U32 version : {9u, 8u})
   {
      SCOPED_TRACE(version);
      m2dSceneObject* source = makeObjectIn(graph, m2dVector(3.0f, -4.0f));
      source->setStreamVersion(version);
      source->setVisible(false);
      // Out of range on purpose: 400 degrees is expected back as 400 - 360 = 40.
      source->setMountRotation(400.0f);
      source->setFlip(true, false);
      source->setLayer(7);
      source->setGroup(30);
      source->setLifetime(12.5f);
      source->setWorldLimit(m2dWorldLimitMode::Bounce, m2dVector(-50.0f, -60.0f), m2dVector(50.0f, 60.0f), true);
      source->setAutoMountRotation(15.0f);
      source->setCollisionActive(true, true);
      source->setCollisionPhysics(true, false);
      // The two masks differ so that a swap would show: the second argument, 0xF0, is the one read
      // back as the layer mask.
      source->setCollisionMasks(0x0F, 0xF0);
      source->setCollisionCallback(true);
      source->setBlending(false, 1, 0);
      source->setBlendColour(ColorI(10, 20, 30, 40));
      source->setUseMouseEvents(true);
      source->setDrawOrderKey(77);

      m2dSceneObject* target = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      // Taken before the load, because it is what the copy must still have afterwards.
      const S32 ownKey = target->getDrawOrderKey();
      ASSERT_TRUE(load(target, save(source, 2)));
      EXPECT_FALSE(target->isVisible());
      EXPECT_FLOAT_EQ(target->getMountRotation(), 40.0f);
      EXPECT_TRUE(target->getFlipX());
      EXPECT_EQ(target->getLayer(), 7u);
      EXPECT_EQ(target->getGroupBit(), 1u << 30);
      EXPECT_TRUE(target->isLifetimeActive());
      EXPECT_EQ(target->getWorldLimitMode(), m2dWorldLimitMode::Bounce);
      EXPECT_EQ(target->getWorldLimitMax(), m2dVector(50.0f, 60.0f));
      EXPECT_TRUE(target->getWorldLimitCallback());
      EXPECT_FLOAT_EQ(target->getAutoMountRotation(), 15.0f);
      EXPECT_TRUE(target->getCollisionActiveReceive());
      EXPECT_TRUE(target->getCollisionPhysicsSend());
      EXPECT_EQ(target->getCollisionLayerMask(), 0xF0u);
      EXPECT_TRUE(target->getCollisionCallback());
      EXPECT_FALSE(target->getBlending());
      EXPECT_EQ(target->getSrcBlendFactor(), 1);
      EXPECT_EQ(target->getBlendColour().toColorI(), ColorI(10, 20, 30, 40));
      EXPECT_EQ(target->getPosition(), m2dVector(3.0f, -4.0f));
      // Read as a copy, the object keeps its own key; version 8 carries no mouse flag.
      EXPECT_EQ(target->getDrawOrderKey(), ownKey);
      EXPECT_EQ(target->getUseMouseEvents(), version == 9);
      // Serial 3 makes the source write again, and passing false for the copy flag lets the
      // streamed key 77 replace the target's own.
      ASSERT_TRUE(load(target, save(source, 3), false));
      EXPECT_EQ(target->getDrawOrderKey(), 77);
   }
}

TEST_F(M2dSceneObjectStreamTest, AMountedObjectReadAsACopyStaysUnmounted)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* parent = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* child = makeObjectIn(graph, m2dVector(5.0f, 0.0f));
   ASSERT_EQ(child->mount(parent, m2dVector(0.5f, 0.0f), 0.0f, true, false, false, false), 0);
   m2dSceneObject* target = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   // The mount is dropped without failing the load, so a copy of a mounted object still succeeds.
   EXPECT_TRUE(load(target, save(child, 2)));
   EXPECT_FALSE(target->isMounted());
}

TEST_F(M2dSceneObjectStreamTest, ValuesNoObjectCanHoldFailTheLoad)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* source = makeObjectIn(graph, m2dVector(1.0f, 2.0f));
   const std::string good = save(source, 2);
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 infinity = std::numeric_limits<F32>::infinity();
   std::string nanBytes(4, '\0');
   // Copies the raw bytes of the float, so the stream receives exactly what a saved F32 of that
   // value would look like.
   std::memcpy(nanBytes.data(), &nan, 4);
   std::string infinityBytes(4, '\0');
   std::memcpy(infinityBytes.data(), &infinity, 4);
   // Offsets in the stream: mount rotation 15, lifetime 29, world limit minimum x 37.
   for (U32 offset : {15u, 29u, 37u})
   {
      for (const std::string& value : {nanBytes, infinityBytes})
      {
         SCOPED_TRACE(offset);
         // Starts from the good bytes each time, so just one field is damaged in each of the six
         // combinations.
         std::string bytes = good;
         bytes.replace(offset, 4, value);
         m2dSceneObject* target = makeObjectIn(graph, m2dVector(7.0f, 8.0f));
         EXPECT_FALSE(load(target, bytes));
         EXPECT_EQ(target->getPosition(), m2dVector(7.0f, 8.0f));
      }
   }
   // A world limit mode past KILL goes through the setter's check and the load goes on.
   std::string bytes = good;
   // The mode is the four bytes between the lifetime, which starts at 29, and the minimum x at 37.
   bytes.replace(33, 4, m2dTest::u32Bytes(99));
   clearLines();
   EXPECT_TRUE(load(makeObjectIn(graph, m2dVector(0.0f, 0.0f)), bytes));
   EXPECT_TRUE(hasLine("m2dSceneObject::setWorldLimit - Invalid World Limit!"));
}
} // namespace
