// Net objects before any connection ghosts them: a GameBase subclass as a plain
// registered object, the global dirty list, scope-always and the missing-file flag.
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"
#include "sim/gameBase.h"

#include <gtest/gtest.h>

#include <string>

/// A game class as the scene ticker is one: GameBase with nothing added.
class NetTestTicker : public GameBase
{
   typedef GameBase Parent;

public:
   /// Marks the object as being deleted, as deleteObject does before its callbacks run.
   void setDeletedMark(bool on) { setFlag(deleted, on); }
   DECLARE_CONOBJECT(NetTestTicker);
};
IMPLEMENT_CO_NETOBJECT_V1(NetTestTicker);

namespace
{
class NetObjectTest : public morvel::test::ConsoleTest
{
protected:
   NetTestTicker* make(U32 netFlags = 0)
   {
      auto* object = new NetTestTicker;
      object->setNetFlags(netFlags);
      EXPECT_TRUE(object->registerObject());
      return object;
   }

   static bool inGhostAlwaysSet(SimObject* object)
   {
      SimSet* set = nullptr;
      return Sim::findObject("GhostAlwaysSet", set) && set->isMember(object);
   }

   static U32 dirtyListLength()
   {
      U32 count = 0;
      for (NetObject* walk = NetObject::getDirtyListHead(); walk; walk = walk->getNextDirty())
         ++count;
      return count;
   }

   void SetUp() override { Sim::init(); }
   void TearDown() override
   {
      NetObject::collapseDirtyList();
      Sim::shutdown();
   }
};

TEST_F(NetObjectTest, ASubclassBehavesAsAPlainRegisteredObjectAndReachesNetObjectMethods)
{
   NetTestTicker* ticker = make();
   EXPECT_EQ(ticker->getNetFlags(), 0u);
   EXPECT_EQ(ticker->getNetIndex(), -1);
   EXPECT_FALSE(inGhostAlwaysSet(ticker));
   EXPECT_EQ(ticker->getClassRep()->getNetClassType(), AbstractClassRep::NetClassTypeObject);
   EXPECT_GE(ticker->getClassRep()->getClassId(0), 0);

   Con::evaluate("function NetObject::whoAmI(%this) { return \"net\" SPC %this.getClassName(); }");
   std::string id = ticker->getIdString();
   EXPECT_STREQ(Con::evaluatef("return %s.whoAmI();", id.c_str()), "net NetTestTicker");
   EXPECT_STREQ(Con::evaluatef("return %s.getGhostID();", id.c_str()), "-1");
   ticker->deleteObject();
}

TEST_F(NetObjectTest, DirtyList)
{
   // Two bit sets on one object: one entry, the bits joined.
   NetTestTicker* a = make();
   a->setMaskBits(1);
   a->setMaskBits(4);
   EXPECT_EQ(dirtyListLength(), 1u);
   EXPECT_EQ(a->getDirtyMask(), 5u);

   // Three dirty objects collapse into an empty list with every mask cleared.
   NetTestTicker* b = make();
   NetTestTicker* c = make();
   b->setMaskBits(2);
   c->setMaskBits(8);
   EXPECT_EQ(dirtyListLength(), 3u);
   NetObject::collapseDirtyList();
   EXPECT_EQ(dirtyListLength(), 0u);
   for (NetObject* object : {a, b, c})
      EXPECT_EQ(object->getDirtyMask(), 0u);

   // A dirty object deleted from the middle of the list leaves it; the collapse walks
   // only the others (the sanitizer build catches a touch of the freed one).
   a->setMaskBits(1);
   b->setMaskBits(1);
   c->setMaskBits(1);
   b->deleteObject();
   EXPECT_EQ(dirtyListLength(), 2u);
   // An object being deleted when the list collapses is skipped and leaves it too.
   c->setDeletedMark(true);
   NetObject::collapseDirtyList();
   c->setDeletedMark(false);
   EXPECT_EQ(dirtyListLength(), 0u);
   EXPECT_EQ(a->getDirtyMask(), 0u);
   EXPECT_EQ(c->getDirtyMask(), 0u);
   a->deleteObject();
   c->deleteObject();
}

TEST_F(NetObjectTest, ScopeAlwaysOnlyForGhostableObjectsThatAreNotGhosts)
{
   struct Case
   {
      const char* name;
      U32 flags;
      bool joins;
   };
   const Case cases[] = {
      {"ghostable", NetObject::Ghostable, true},
      {"not ghostable", 0, false},
      {"a ghost", NetObject::Ghostable | NetObject::IsGhost, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      NetTestTicker* object = make(c.flags);
      Con::evaluatef("%s.setScopeAlways();", object->getIdString());
      EXPECT_EQ(object->isScopeAlways(), c.joins);
      EXPECT_EQ(inGhostAlwaysSet(object), c.joins);
      EXPECT_EQ(object->getNetFlags() & ~NetObject::ScopeAlways, c.flags);
      object->deleteObject();
   }

   // Created scope-always, it joins the set as it registers.
   NetTestTicker* always = make(NetObject::Ghostable | NetObject::ScopeAlways);
   EXPECT_TRUE(inGhostAlwaysSet(always));
   always->deleteObject();
}

TEST_F(NetObjectTest, MissingFileCheckIsOffUntilAConnectionRegistersSavedObjects)
{
   EXPECT_FALSE(gNetMissingFileCheck);
}
} // namespace
