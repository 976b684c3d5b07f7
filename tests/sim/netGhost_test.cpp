// Ghosting on an in-process connection pair: the accepting end (server) keeps ghost
// records, the end that started (client) receives ghosts. Records through scoping, loss
// and deletion, the index width, ghost ids for script, the ghost-always sequence,
// SimpleNetObject, and crafted ghost sections that must be refused.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "sim/gameBase.h"
#include "sim/netGhostRecords.h"
#include "sim/simpleNetClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/// A ghostable object with four one-byte values, one per dirty bit. Its ghosts log the
/// bits of every update they read.
class GhostTestObject : public NetObject
{
   typedef NetObject Parent;

public:
   // The flags are assigned, with Ghostable as the one flag, so an object gets a ghost record
   // because a test scopes it and not merely because it exists.
   GhostTestObject() { mNetFlags = Ghostable; }

   // `bit` is the index into values as well as the dirty bit, so it must lie in 0 to 3. The change
   // reaches the ghost records at the next NetObject::collapseDirtyList(), which is why tests call
   // that, or frame(), before they expect an update.
   void setValue(U32 bit, U8 value)
   {
      values[bit] = value;
      setMaskBits(BIT(bit));
   }
   // Any negative updatePriority falls back to the inherited priority. A test that needs a fixed
   // sending order sets its own values, as the write limit test does with 2 and 1.
   F32 getUpdatePriority(CameraScopeQuery* camera, U32 mask, S32 skips) override
   {
      return updatePriority < 0 ? Parent::getUpdatePriority(camera, mask, skips) : updatePriority;
   }
   // Writes a 4-bit mask, a byte for each set bit from the lowest up, then the padding count and
   // that many zero bytes. With bits 1 and 2 set and no padding that is 4 + 16 + 11 = 31 bits. A
   // creation comes with its whole mask set, which is cut to 0xF here.
   U32 packUpdate(NetConnection*, U32 mask, BitStream* stream) override
   {
      stream->writeInt(S32(mask & 0xF), 4);
      for (U32 bit = 0; bit < 4; bit++)
         if (mask & BIT(bit))
            stream->writeInt(values[bit], 8);
      // The count is written even when it is zero, so the reader can find the end of the entry.
      stream->writeInt(S32(paddingBytes), PaddingCountBits);
      for (U32 i = 0; i < paddingBytes; i++)
         stream->writeInt(0, 8);
      return 0;
   }
   // Reads exactly what packUpdate wrote and in the same order. The next entry of the packet
   // starts right behind this one, so a bit too many or too few would garble everything that
   // follows.
   void unpackUpdate(NetConnection*, BitStream* stream) override
   {
      const U32 mask = U32(stream->readInt(4));
      // The mask is logged as it came over the wire, so tests can tell a full creation (0xF) from
      // an update that carries single bits.
      updates().push_back(mask);
      for (U32 bit = 0; bit < 4; bit++)
         if (mask & BIT(bit))
            values[bit] = U8(stream->readInt(8));
      paddingBytes = U32(stream->readInt(PaddingCountBits));
      for (U32 i = 0; i < paddingBytes; i++)
         stream->readInt(8);
   }
   static std::vector<U32>& updates()
   {
      // One list for the whole process, in the order in which updates are read, whichever ghost
      // reads them. It outlives a test, so SetUp has to empty it.
      static std::vector<U32> masks;
      return masks;
   }

   U8 values[4] = {};
   /// Bytes of nothing every update carries, to make entries of a chosen size.
   U32 paddingBytes = 0;
   // Eleven bits count up to 2047, enough for the 1450 bytes the write limit test asks for.
   // packUpdate and unpackUpdate both take the width from here.
   static constexpr S32 PaddingCountBits = 11;
   /// The record's priority when not negative.
   F32 updatePriority = -1;
   DECLARE_CONOBJECT(GhostTestObject);
};
IMPLEMENT_CO_NETOBJECT_V1(GhostTestObject);

/// A net object that is not ghostable, as the scene ticker is.
class GhostTestTicker : public GameBase
{
   typedef GameBase Parent;

public:
   DECLARE_CONOBJECT(GhostTestTicker);
};
IMPLEMENT_CO_NETOBJECT_V1(GhostTestTicker);

namespace
{
using morvel::test::LocalConnectionPair;

// The width of a net object class id in class group 0. It depends on the classes that are
// registered, so the crafted packets ask for it instead of assuming a number; an id written at
// another width would shift all the bits behind it.
S32 objectClassBits()
{
   return S32(AbstractClassRep::getClassBitSize(0, AbstractClassRep::NetClassTypeObject));
}

S32 eventClassBits()
{
   return S32(AbstractClassRep::getClassBitSize(0, AbstractClassRep::NetClassTypeEvent));
}

/// The index width field of a data packet's ghost section; the packet carries no events.
S32 ghostIndexWidthField(std::vector<U8> bytes)
{
   BitStream stream(bytes.data(), S32(bytes.size()));
   // Skips the fixed part of the packet header, 1 + 1 + 9 + 9 + 2 = 22 bits, whose values do not
   // matter here.
   for (S32 bits : {1, 1, 9, 9, 2})
      stream.readInt(bits);
   // The mask has a variable length: three bits give its number of bytes, so a count of 1 means
   // that 8 more bits are skipped.
   stream.readInt(stream.readInt(3) * 8);   // the acknowledgement mask
   // Two optional rate changes, each a flag followed by 20 bits if the flag is set.
   for (int rate = 0; rate < 2; rate++)
      if (stream.readFlag())
         stream.readInt(20);
   // The two clear flags are the empty event lists. Were an event queued, the reads after this
   // point would be out of step, so the expectations also guard the result.
   EXPECT_FALSE(stream.readFlag());
   EXPECT_FALSE(stream.readFlag());
   EXPECT_TRUE(stream.readFlag());   // ghosting
   // The field holds the width less 3, as CraftedBody::ghostSectionStart writes it: 0 stands for 3
   // bits and 1 for 4 bits.
   return stream.readInt(4);
}

// The tests keep their LocalConnectionPair as a local of the test body, so the pair is destroyed
// before TearDown runs and counts the event notes that are left.
class NetGhostTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      GhostTestObject::updates().clear();
   }
   void TearDown() override
   {
      // The dirty list is shared by all net objects. It is emptied while the objects of this test
      // still exist, before the shutdown, so the next test starts with none of them on it.
      NetObject::collapseDirtyList();
      Sim::shutdown();
      EXPECT_EQ(NetEventNote::getLiveCount(), 0u);
   }

   template <class T = GhostTestObject>
   static T* make()
   {
      auto* object = new T;
      // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
      // used in a function that returns one.
      EXPECT_TRUE(object->registerObject());
      return object;
   }

   /// Runs the ghost-always sequence until the server ghosts.
   static void startGhosting(LocalConnectionPair& pair)
   {
      pair.server->activateGhosting();
      // The sequence takes several round trips. The loop stops as soon as the server ghosts, and
      // the limit of 8 keeps a stuck sequence from hanging the test.
      for (int i = 0; i < 8 && !pair.server->isGhosting(); i++)
         pair.exchange();
      // A failure here leaves this helper but not the test that called it; the test goes on with a
      // recorded failure.
      ASSERT_TRUE(pair.server->isGhosting());
   }

   /// A frame of the server: changes collapsed, one packet out, the client's answer.
   static void frame(LocalConnectionPair& pair)
   {
      // Collapsing comes first: without it the values set since the last frame would not be in the
      // records when the packet is written.
      NetObject::collapseDirtyList();
      pair.server->trySendPacket(true);
      // The client's packet carries its acknowledgement, so after one undisturbed frame the server
      // knows that its packet arrived.
      pair.client->trySendPacket(true);
   }

   template <class T = GhostTestObject>
   static T* ghostOf(LocalConnectionPair& pair, NetObject* object)
   {
      // Both ends use the same index for an object and its ghost, so the server's index can be
      // looked up on the client. The result is null when the ghost is of a class other than T.
      return dynamic_cast<T*>(pair.client->resolveGhost(pair.server->getGhostIndex(object)));
   }

   static U32 activeRecords(LocalConnectionPair& pair) { return pair.server->getGhostRecords()->getActiveCount(); }

   // Goes through the script method and not the C++ call, so the tests cover the console binding
   // too. Passing "clearScopeToClient" takes the object out of scope again.
   static void scopeToClient(NetObject* object, NetConnection* connection, const char* method = "scopeToClient")
   {
      const std::string id = object->getIdString();
      Con::evaluatef("%s.%s(%s);", id.c_str(), method, connection->getIdString());
   }
};

//------------------------------------------------------------------------------
// Records

TEST_F(NetGhostTest, AnObjectOutOfScopeBeforeItsCreationWentOutIsFreedUnmentioned)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   GhostTestObject* object = make();
   scopeToClient(object, pair.server);
   EXPECT_EQ(activeRecords(pair), 1u);
   scopeToClient(object, pair.server, "clearScopeToClient");
   // Taken after both scope calls, so the comparison below covers just the two frames. The record
   // existed from the moment of scoping, and the unchanged counter shows that it was freed without
   // an entry being written.
   const U32 updatesBefore = gNetGhostUpdates;
   frame(pair);
   frame(pair);
   EXPECT_EQ(activeRecords(pair), 0u);
   EXPECT_EQ(gNetGhostUpdates, updatesBefore);
   EXPECT_EQ(pair.client->getGhostsActive(), 0u);
}

// Three frames are needed: the first packet is dropped, the acknowledgement of the second reveals
// the loss, and the third carries the creation again.
TEST_F(NetGhostTest, ALostCreationIsSentAgainAsACreation)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   GhostTestObject* object = make();
   object->setValue(3, 7);
   scopeToClient(object, pair.server);
   pair.server->dropPackets = 1;
   frame(pair);
   // The loss shows once a later packet is acknowledged; until then the creation is in flight.
   frame(pair);
   EXPECT_EQ(pair.client->getGhostsActive(), 0u);
   // An index is not given out for an object whose creation has not got through, even though its
   // record is already in use.
   EXPECT_EQ(pair.server->getGhostIndex(object), -1);

   frame(pair);
   GhostTestObject* ghost = ghostOf(pair, object);
   ASSERT_NE(ghost, nullptr);
   // One update in all, with every bit set although just value 3 was changed: what was sent again
   // is a complete creation and not an update of the dirty bit.
   EXPECT_EQ(GhostTestObject::updates(), (std::vector<U32>{0xF}));
   EXPECT_EQ(ghost->values[3], 7);
   EXPECT_TRUE(ghost->isGhost());
   EXPECT_EQ(ghost->getServerObject(), object);
   EXPECT_TRUE(pair.client->isMember(ghost));
   EXPECT_EQ(pair.client->calls.size(), 1u);   // established, no packet error
}

TEST_F(NetGhostTest, ALostUpdateSendsAgainOnlyTheBitsNoNewerPacketCarried)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   GhostTestObject* object = make();
   scopeToClient(object, pair.server);
   frame(pair);
   // Forgets the 0xF of the creation, so the list below holds nothing but the updates under test.
   GhostTestObject::updates().clear();

   object->setValue(1, 11);
   object->setValue(2, 22);
   pair.server->dropPackets = 1;
   // frame() is not used here because the client must not answer yet: two server packets have to
   // be under way before the first acknowledgement.
   NetObject::collapseDirtyList();
   pair.server->trySendPacket(true);   // bits 1 and 2, lost
   object->setValue(2, 23);
   NetObject::collapseDirtyList();
   pair.server->trySendPacket(true);   // bit 2
   pair.client->trySendPacket(true);   // tells of both
   frame(pair);
   frame(pair);
   // 0x4 is bit 2 from the second packet, 0x2 is bit 1 sent again after the loss. Bit 2 was lost
   // too, but the newer packet already carried it, so repeating it would be pointless and the mask
   // is not 0x6.
   EXPECT_EQ(GhostTestObject::updates(), (std::vector<U32>{0x4, 0x2}));
   GhostTestObject* ghost = ghostOf(pair, object);
   ASSERT_NE(ghost, nullptr);
   EXPECT_EQ(ghost->values[1], 11);
   EXPECT_EQ(ghost->values[2], 23);
}

TEST_F(NetGhostTest, AnEntryPastTheWriteLimitIsTakenBackAndGoesInTheNextPacket)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   pair.server->keepPackets = true;
   // A packet may grow to 1500 bytes: after a 100-byte entry a 1450-byte one does not
   // fit, and goes alone in the next packet.
   GhostTestObject* first = make();
   // The higher priority puts this object first in the packet. In the opposite order the large
   // entry would take the space and the test would see another case.
   first->paddingBytes = 100;
   first->updatePriority = 2;
   GhostTestObject* second = make();
   second->paddingBytes = 1450;
   second->updatePriority = 1;
   scopeToClient(first, pair.server);
   scopeToClient(second, pair.server);
   frame(pair);
   EXPECT_NE(ghostOf(pair, first), nullptr);
   EXPECT_EQ(pair.client->getGhostsActive(), 1u);
   // Under 200 bytes: the large entry was removed from the packet completely, with no part of it
   // left behind the small one.
   EXPECT_LT(pair.server->sentPackets.back().size(), 200u);
   const GhostInfo* waiting = pair.server->getGhostRecords()->find(second);
   ASSERT_NE(waiting, nullptr);
   // The record of the entry that was taken back looks as if it had never been tried: still not
   // ghosted, no creation under way, the whole mask pending and no update chained to a sent
   // packet. A leftover here would make the next packet skip the creation or send part of it.
   EXPECT_EQ(waiting->flags & (GhostInfo::NotYetGhosted | GhostInfo::Ghosting), U32(GhostInfo::NotYetGhosted));
   EXPECT_EQ(waiting->updateMask, 0xFFFFFFFF);
   EXPECT_EQ(waiting->updateChain, nullptr);

   frame(pair);
   EXPECT_NE(ghostOf(pair, second), nullptr);
   EXPECT_EQ(pair.client->getGhostsActive(), 2u);
   EXPECT_EQ(pair.client->calls.size(), 1u);   // established, no packet error
}

TEST_F(NetGhostTest, TheIndexWidthFollowsTheHighestPendingIndex)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   std::vector<GhostTestObject*> objects;
   // Nine objects take the indexes 0 to 8, which gives one index that fits in 3 bits and one that
   // needs 4. The two frames after the loop send all creations, so nothing but the object changed
   // below is pending.
   for (int i = 0; i < 9; i++)
   {
      objects.push_back(make());
      scopeToClient(objects.back(), pair.server);
   }
   frame(pair);
   frame(pair);
   // The cases below depend on indexes being handed out in order, so that is checked first.
   ASSERT_EQ(pair.server->getGhostIndex(objects[8]), 8);
   pair.server->keepPackets = true;
   // Index 5 fits in the least width of 3 bits, so the field is 0. Index 8 needs 4 bits, so the
   // field is 1.
   for (const auto& [index, widthField] : {std::pair{5, 0}, std::pair{8, 1}})
   {
      objects[size_t(index)]->setValue(0, 1);
      frame(pair);
      EXPECT_EQ(ghostIndexWidthField(pair.server->sentPackets.back()), widthField) << "index " << index;
   }
}

// The table is filled without sending a packet, as scoping alone takes a record. The object that
// finds no room is left without one, and the records in use are untouched.
TEST_F(NetGhostTest, WithAll4096RecordsInUseTheNextObjectIsNotScoped)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   for (U32 i = 0; i < GhostRecordTable::Size; i++)
      pair.server->objectLocalScopeAlways(make());
   EXPECT_EQ(activeRecords(pair), GhostRecordTable::Size);
   GhostTestObject* extra = make();
   pair.server->objectLocalScopeAlways(extra);
   EXPECT_EQ(pair.server->getGhostRecords()->find(extra), nullptr);
   EXPECT_EQ(activeRecords(pair), GhostRecordTable::Size);
}

TEST_F(NetGhostTest, AnObjectDeletedWhileGhostedLosesItsGhostAndItsRecordOnceAcknowledged)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   GhostTestObject* object = make();
   scopeToClient(object, pair.server);
   frame(pair);
   const S32 index = pair.server->getGhostIndex(object);
   // The smart pointer turns null when the ghost is deleted, so the test can check that without
   // touching freed memory.
   SimObjectPtr<NetObject> ghost = pair.client->resolveGhost(index);
   ASSERT_TRUE(ghost);

   object->deleteObject();
   NetObject::collapseDirtyList();
   // Sent without the client's answer, to look at the state in between: the ghost is already gone
   // on the client while the server still holds the record.
   pair.server->trySendPacket(true);
   EXPECT_FALSE(ghost);
   EXPECT_EQ(pair.client->getGhostsActive(), 0u);
   EXPECT_EQ(activeRecords(pair), 1u);   // until the deletion is acknowledged
   pair.client->trySendPacket(true);
   EXPECT_EQ(activeRecords(pair), 0u);
}

TEST_F(NetGhostTest, TheBaseScopeQueryScopesEveryGhostableObjectAndNothingElse)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   // Objects made by script are in the root group.
   GhostTestObject* ghostable = make();
   GhostTestTicker* ticker = make<GhostTestTicker>();
   Sim::getRootGroup()->addObject(ghostable);
   Sim::getRootGroup()->addObject(ticker);
   // The scope object's own scope query decides what the connection sees. GhostTestObject does not
   // override it, so the inherited one runs here.
   pair.server->setScopeObject(ghostable);
   frame(pair);
   frame(pair);
   EXPECT_NE(ghostOf(pair, ghostable), nullptr);
   // The ticker is a net object in the same group, but it is not ghostable and gets no record at
   // all.
   EXPECT_EQ(pair.server->getGhostRecords()->find(ticker), nullptr);
   EXPECT_EQ(pair.client->getGhostsActive(), 1u);
}

TEST_F(NetGhostTest, GhostIdsForScript)
{
   LocalConnectionPair pair;
   startGhosting(pair);
   GhostTestObject* object = make();
   scopeToClient(object, pair.server);
   frame(pair);
   const std::string server = pair.server->getIdString();
   const std::string client = pair.client->getIdString();
   const std::string id = object->getIdString();
   const S32 index = pair.server->getGhostIndex(object);
   const std::string ghostId = pair.client->resolveGhost(index)->getIdString();

   EXPECT_STREQ(Con::evaluatef("return %s.getGhostID(%s);", server.c_str(), id.c_str()), std::to_string(index).c_str());
   EXPECT_STREQ(Con::evaluatef("return %s.resolveObjectFromGhostIndex(%d);", server.c_str(), index), id.c_str());
   EXPECT_STREQ(Con::evaluatef("return %s.resolveGhostID(%d);", client.c_str(), index), ghostId.c_str());
   EXPECT_STREQ(Con::evaluatef("return %s.getGhostsActive();", client.c_str()), "1");
   // Without records, the ghost's own index.
   EXPECT_STREQ(Con::evaluatef("return %s.getGhostID(%s);", client.c_str(), ghostId.c_str()),
                std::to_string(index).c_str());
   // The valid indexes are 0 to 4095, so these are the first one beyond each end. Both lookups
   // answer "0", which is no object, on the end with ghosts as well as on the end with records.
   for (const char* outside : {"4096", "-1"})
   {
      EXPECT_STREQ(Con::evaluatef("return %s.resolveGhostID(%s);", client.c_str(), outside), "0");
      EXPECT_STREQ(Con::evaluatef("return %s.resolveObjectFromGhostIndex(%s);", server.c_str(), outside), "0");
   }

   // A SimObject that is no net object and no connection. It is tried in both roles: as the object
   // whose ghost id is asked for, and as the connection to scope to.
   auto* plain = new SimObject;
   ASSERT_TRUE(plain->registerObject());
   const std::string plainId = plain->getIdString();
   EXPECT_STREQ(Con::evaluatef("return %s.getGhostID(%s);", server.c_str(), plainId.c_str()), "-1");
   EXPECT_TRUE(capture.contains("NetConnection::serverToGhostID - could not find specified object"));
   for (const char* method : {"scopeToClient", "clearScopeToClient"})
   {
      Con::evaluatef("%s.%s(%s);", id.c_str(), method, plainId.c_str());
      EXPECT_TRUE(capture.contains(std::string("NetObject::") + method + ": Couldn't find connection " + plainId))
         << method;
   }
}

//------------------------------------------------------------------------------
// The ghost-always sequence and SimpleNetObject

TEST_F(NetGhostTest, GhostAlwaysObjectsArriveAsEventsBeforeGhostingStartsAndEndGhostingDeletesThem)
{
   // The callbacks append to one string, so the comparison further down checks their number and
   // their order at once.
   Con::evaluate("$calls = \"\";"
                 "function onGhostAlwaysStarted(%count) { $calls = $calls @ \"started \" @ %count @ \" \"; }"
                 "function onGhostAlwaysObjectReceived() { $calls = $calls @ \"received \"; }"
                 "function TestNetConnection::onGhostAlwaysObjectsReceived(%this) { $calls = $calls @ \"all \"; }");
   LocalConnectionPair pair;
   std::vector<SimpleNetObject*> objects;
   for (int i = 0; i < 3; i++)
      objects.push_back(make<SimpleNetObject>());
   // The set of objects sent as events is fixed by this call, hence "started 3" and three times
   // "received", although a fourth object exists before the sequence ends.
   pair.server->activateGhosting();
   // Made while the sequence runs, it is not among the events; the ghost section brings it.
   objects.push_back(make<SimpleNetObject>());
   objects.back()->setMessage("late");
   for (int i = 0; i < 8 && !pair.server->isGhosting(); i++)
      pair.exchange();
   EXPECT_STREQ(Con::getVariable("calls"), "started 3 received received received all ");
   EXPECT_TRUE(capture.contains("Ghost Always objects received."));
   frame(pair);
   EXPECT_EQ(pair.client->getGhostsActive(), 4u);
   for (SimpleNetObject* object : objects)
   {
      SimpleNetObject* ghost = ghostOf<SimpleNetObject>(pair, object);
      ASSERT_NE(ghost, nullptr);
      EXPECT_STREQ(ghost->getMessage(), object->getMessage());
      EXPECT_EQ(ghost->getServerObject(), object);
   }

   // The ghosts, the client's members and the server's records must all be gone, which takes two
   // exchanges.
   pair.server->resetGhosting();
   pair.exchange();
   pair.exchange();
   EXPECT_EQ(pair.client->getGhostsActive(), 0u);
   EXPECT_EQ(pair.client->size(), 0u);
   EXPECT_EQ(activeRecords(pair), 0u);
}

TEST_F(NetGhostTest, SimpleNetObjectGhostsPrintTheMessagesTheyGet)
{
   LocalConnectionPair pair;
   // Made before ghosting starts, so its ghost comes with the ghost-always sequence and prints the
   // initial message without any change being made.
   SimpleNetObject* object = make<SimpleNetObject>();
   startGhosting(pair);
   EXPECT_TRUE(capture.contains("Got message: Hello World!"));
   Con::evaluatef("%s.setMessage(\"x\");", object->getIdString());
   frame(pair);
   EXPECT_TRUE(capture.contains("Got message: x"));

   // A text is cut to 255 bytes, never inside a character.
   const struct
   {
      // The second text is 254 letters and a character of two bytes, 256 bytes in all. A cut at
      // 255 would leave half of that character, so 254 bytes are kept.
      std::string text;
      size_t kept;
   } cuts[] = {{std::string(300, 'a'), 255}, {std::string(254, 'a') + "\xC3\xA9", 254}};
   for (const auto& cut : cuts)
   {
      object->setMessage(cut.text.c_str());
      frame(pair);
      EXPECT_EQ(std::string(object->getMessage()), cut.text.substr(0, cut.kept));
      EXPECT_STREQ(ghostOf<SimpleNetObject>(pair, object)->getMessage(), object->getMessage());
   }
}

//------------------------------------------------------------------------------
// Crafted sections

/// The writer of a crafted data packet's body, after its two rate flags.
struct CraftedBody
{
   // The methods append to this stream in call order and check nothing, so a test can write
   // sections that a real connection would not send.
   BitStream& s;

   void noEvents()
   {
      s.writeFlag(false);
      s.writeFlag(false);
   }
   /// One ordered event of the named class with the given sequence; `body` writes the rest.
   void orderedEvent(const char* className, S32 sequence, const std::function<void()>& body)
   {
      // The first flag closes the list before the ordered events, the second announces an event,
      // and the third is clear so that the sequence follows in full, in 7 bits. The last flag
      // written ends the list.
      s.writeFlag(false);
      s.writeFlag(true);
      s.writeFlag(false);
      s.writeInt(sequence, 7);
      s.writeInt(AbstractClassRep::findClassRep(className)->getClassId(0), eventClassBits());
      body();
      s.writeFlag(false);
   }
   // `width` must be the same one the entries are written with. The field holds it less 3: the
   // usual 12 goes out as 9, and the 13 needed to write index 4096 as 10.
   void ghostSectionStart(S32 width = 12)
   {
      s.writeFlag(true);
      s.writeInt(width - 3, 4);
   }
   // A deletion ends after its flag. Otherwise a class id must follow if the slot is empty, or the
   // update alone if the ghost already exists.
   void entry(U32 index, bool deletion, S32 width = 12)
   {
      s.writeFlag(true);
      s.writeInt(S32(index), width);
      s.writeFlag(deletion);
   }
   void simpleObject(const char* message)
   {
      s.writeInt(SimpleNetObject::getStaticClassRep()->getClassId(0), objectClassBits());
      s.writeString(message);
   }
   void creation(U32 index, const char* message)
   {
      entry(index, false);
      simpleObject(message);
   }
   void ghostSectionEnd() { s.writeFlag(false); }
};

// The header comes from the sending connection itself, so the receiver gets past it and reads the
// crafted body. The packet is handed over directly, without a network in between.
void sendCrafted(NetConnection* from, NetConnection* to, const std::function<void(CraftedBody&)>& write)
{
   U8 buffer[1500];
   BitStream stream(buffer, sizeof(buffer));
   from->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
   stream.writeFlag(false);
   stream.writeFlag(false);
   CraftedBody body{stream};
   write(body);
   // A second stream over the same buffer, which starts at the beginning and ends after the last
   // byte written, so the receiver meets the true end of the packet.
   BitStream packet(buffer, S32(stream.getPosition()));
   to->processRawPacket(&packet);
}

TEST_F(NetGhostTest, CraftedSectionsOutsideTheBoundsAreInvalidAndTheRestIsUnread)
{
   const U32 objectClasses = AbstractClassRep::getClassCount(0, AbstractClassRep::NetClassTypeObject);
   // The class count serves below as the first id that belongs to no class. It must fit in the
   // id's bits, or it would be cut to a valid one: with 5 classes in 3 bits, ids 0 to 4 exist and
   // 5 can still be written.
   ASSERT_LT(objectClasses, 1u << objectClassBits());
   struct Case
   {
      const char* name;
      std::function<void(CraftedBody&)> bad;   // written after a creation of ghost 3
   };
   const Case cases[] = {
      {"index 4096",
       [](CraftedBody& b) {
          b.entry(4096, false, 13);
          b.simpleObject("never");
       }},
      {"a deletion for an empty slot", [](CraftedBody& b) { b.entry(7, true); }},
      {"a class id of no net object class",
       [&](CraftedBody& b) {
          b.entry(7, false);
          b.s.writeInt(S32(objectClasses), objectClassBits());
       }},
      {"an update cut short by the end of the packet",
       [](CraftedBody& b) {
          // Ghost 3 exists, so its entry has no class id. The text it opens claims a length of
          // 200, more than the rest of the packet can supply.
          b.entry(3, false);
          b.s.writeFlag(true);
          b.s.writeInt(200, 8);
       }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      LocalConnectionPair pair;
      // Index 4096 does not fit in 12 bits, which end at 4095. The width holds for the whole
      // section, so in this case the good entries have to be written with 13 bits as well.
      const bool widened = std::string(c.name) == "index 4096";
      sendCrafted(pair.server, pair.client, [&](CraftedBody& b) {
         b.noEvents();
         b.ghostSectionStart(widened ? 13 : 12);
         if (widened)
         {
            b.entry(3, false, 13);
            b.simpleObject("kept");
         }
         else
            b.creation(3, "kept");
         c.bad(b);
         // Never read.
         b.entry(9, false, widened ? 13 : 12);
         b.simpleObject("after");
         b.ghostSectionEnd();
      });
      EXPECT_EQ(pair.client->calls.back(), "onPacketError Invalid packet.");
      // Ghost 3 was created before the bad entry and stays. Ghost 9 came after it and must not
      // exist.
      EXPECT_EQ(pair.client->getGhostsActive(), 1u);
      ASSERT_NE(pair.client->resolveGhost(3), nullptr);
      EXPECT_EQ(pair.client->resolveGhost(9), nullptr);
   }
}

TEST_F(NetGhostTest, CraftedGhostAlwaysEventsAndMessagesOutsideTheBoundsAreInvalid)
{
   struct Case
   {
      const char* name;
      bool toServer;   // the end without local ghosts
      std::function<void(CraftedBody&)> write;
   };
   const auto ghostAlways = [](U32 index, const std::function<void(CraftedBody&)>& object) {
      // Captured by value, because `index` and `object` are parameters that are gone when the
      // writer finally runs. The inner lambda may refer to them, as orderedEvent calls it at once.
      return [=](CraftedBody& b) {
         b.orderedEvent("GhostAlwaysObjectEvent", 0, [&] {
            b.s.writeInt(S32(index), 12);
            b.s.writeFlag(true);
            object(b);
         });
      };
   };
   const Case cases[] = {
      {"a ghost-always object for an occupied index", false, ghostAlways(3, [](CraftedBody& b) { b.simpleObject("x"); })},
      {"a ghost-always object of no net object class", false,
       ghostAlways(5, [](CraftedBody& b) {
          b.s.writeInt(S32(AbstractClassRep::getClassCount(0, AbstractClassRep::NetClassTypeObject)),
                       objectClassBits());
       })},
      {"a ghost-always object to the ghosting end", true, ghostAlways(5, [](CraftedBody& b) { b.simpleObject("x"); })},
      {"'all sent' to the ghosting end", true,
       [](CraftedBody& b) {
          b.orderedEvent("ConnectionMessageEvent", 0, [&] {
             b.s.writeU32(1);
             b.s.writeInt(NetConnection::GhostAlwaysDone, 3);
             b.s.writeInt(0, 13);
          });
       }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      LocalConnectionPair pair;
      TestNetConnection* from = c.toServer ? pair.client : pair.server;
      TestNetConnection* to = c.toServer ? pair.server : pair.client;
      if (!c.toServer)
      {
         // Fills index 3 on the client for the case that needs an occupied slot. The server takes
         // no ghosts, so the cases sent to it skip this.
         sendCrafted(from, to, [](CraftedBody& b) {
            b.noEvents();
            b.ghostSectionStart();
            b.creation(3, "kept");
            b.ghostSectionEnd();
         });
      }
      sendCrafted(from, to, [&](CraftedBody& b) {
         c.write(b);
         // Never read.
         b.ghostSectionStart();
         b.creation(9, "after");
         b.ghostSectionEnd();
      });
      EXPECT_EQ(to->calls.back(), "onPacketError Invalid packet.");
      // The client keeps just ghost 3 from the first packet and the server has none. The refused
      // event added nothing, and neither did the ghost section behind it.
      EXPECT_EQ(to->getGhostsActive(), c.toServer ? 0u : 1u);
      EXPECT_EQ(to->resolveGhost(9), nullptr);
      EXPECT_EQ(to->size(), c.toServer ? 0u : 1u);
   }
}
} // namespace
