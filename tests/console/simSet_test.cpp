// Sets and groups: member order, reordering, ownership moves, path lookup,
// depth-first iteration, the order of unregistration and destruction, and groups
// whose children delete each other from their callbacks.
#include "simTestSupport.h"

#include <algorithm>
#include <functional>

// Drives sets and groups through their public calls and compares the outcome with an expected
// order, a plain-list model or an event log. Tests about callbacks use Logged objects, which
// append to the global gLog, so the order of its entries is the order in which hooks, removals and
// destructions ran. The fixture empties that log before each test, and tests empty it again just
// before the step they measure. Objects normally start in the root group, so adding one to another
// group moves it, while adding it to a plain set leaves its group alone.
static std::vector<std::string> gLog;

/// Logs its group hooks, its removal and its destruction by name.
class Logged : public SimObject
{
   typedef SimObject Parent;

public:
   // Runs inside onRemove, before the parent's part of the removal. When left empty it is skipped,
   // so plain Logged objects only log.
   std::function<void()> onRemoveAction;

   // The destructor body runs while the SimObject base is still intact, so label() can still read
   // the name or id here.
   ~Logged() override { gLog.push_back("destroy " + label()); }
   void onRemove() override
   {
      // Logged before the action runs, so entries caused by nested deletions follow the entry of
      // the object that triggered them.
      gLog.push_back("remove " + label());
      if (onRemoveAction)
         onRemoveAction();
      Parent::onRemove();
   }
   void onGroupAdd() override { gLog.push_back("groupAdd " + label()); }
   void onGroupRemove() override { gLog.push_back("groupRemove " + label()); }
   // Falls back to the id for nameless objects, which is why some expected logs read "remove 5035"
   // rather than carrying a name.
   std::string label() const { return getName() ? getName() : std::to_string(getId()); }

   DECLARE_CONOBJECT(Logged);
};
IMPLEMENT_CONOBJECT(Logged);

namespace
{

// Takes a snapshot of the ids in the set's present order, so an expected order can be written as a
// list and stays valid after the set changes.
std::vector<SimObjectId> idsOf(SimSet* set)
{
   std::vector<SimObjectId> ids;
   for (SimObject* member : *set)
      ids.push_back(member->getId());
   return ids;
}

class SimSetTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // gLog is global and outlives each test, so entries left by an earlier one must go before
      // new expectations are made.
      gLog.clear();
   }
   // Registers a Logged object and joins it to the given group, or to the root group when none is
   // given. Joining calls onGroupAdd, so callers that compare the whole log clear it after their
   // set-up.
   Logged* logged(const char* name, SimGroup* group = nullptr)
   {
      Logged* object = new Logged;
      EXPECT_TRUE(object->registerObject(name));
      (group ? group : Sim::getRootGroup())->addObject(object);
      return object;
   }
};
} // namespace

TEST_F(SimSetTest, RemovalFillsTheGapAndReorderKeepsTheRest)
{
   SimSet* set = make<SimSet>();
   SimObject* first = make<SimObject>();
   SimObject* second = make<SimObject>();
   SimObject* third = make<SimObject>();
   for (SimObject* member : {first, second, third, first})
      set->addObject(member);
   EXPECT_EQ(set->size(), 3u) << "adding a member again changes nothing";

   set->removeObject(first);
   // From [first, second, third], removing first moves the last member into its place, giving
   // [third, second] rather than [second, third].
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{third->getId(), second->getId()}));
   // A null target means the end of the set, while a member as target means the place just before
   // it.
   EXPECT_TRUE(set->reOrder(third, nullptr));
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{second->getId(), third->getId()}));
   EXPECT_TRUE(set->reOrder(third, set->first()));
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{third->getId(), second->getId()}));
   // Reordering fails when either the object or the target is not a member. Here first has already
   // been removed, so it serves as the stranger in both calls.
   EXPECT_FALSE(set->reOrder(first, nullptr));
   EXPECT_FALSE(set->reOrder(third, first));
   // Placing a member before itself succeeds and changes nothing.
   EXPECT_TRUE(set->reOrder(third, third));

   // Pushing an existing member moves it to the end instead of adding it twice: [third, second]
   // becomes [second, third], and the pop then leaves [second].
   set->pushObject(third);
   EXPECT_EQ(set->last(), third);
   set->popObject();
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{second->getId()}));

   // A deleted member leaves every set that holds it.
   SimSet* other = make<SimSet>();
   other->addObject(second);
   second->deleteObject();
   EXPECT_TRUE(set->empty());
   EXPECT_TRUE(other->empty());
}

/// Adds, removes, pushes and reorders random objects in random sets of `sets`, checking each
/// set's order after every step against a plain list following the order rules (a removal
/// moves the last member into the gap). Returns the lists the sets must hold.
static std::vector<std::vector<SimObject*>> checkOrderRulesAgainstModels(const std::vector<SimSet*>& sets,
                                                                         const std::vector<SimObject*>& objects)
{
   std::vector<std::vector<SimObject*>> models(sets.size());
   U32 seed = 12345;
   // A small generator with a fixed start, so each run makes the same choices and a failing round
   // can be reproduced. The unsigned arithmetic wraps by definition, and the shift drops the low
   // bits, which repeat with short periods in this kind of generator.
   auto next = [&seed](U32 range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
   };
   for (int round = 0; round < 3000; round++)
   {
      const U32 which = next(U32(sets.size()));
      SimSet* set = sets[which];
      std::vector<SimObject*>& model = models[which];
      auto position = [&](SimObject* object) { return std::find(model.begin(), model.end(), object); };
      auto removeFromModel = [&](SimObject* object) {
         auto at = position(object);
         // Removing an object that is not a member must leave the order alone, so the model does
         // nothing either.
         if (at == model.end())
            return;
         *at = model.back();
         model.pop_back();
      };
      SimObject* object = objects[next(U32(objects.size()))];
      // Two of the five outcomes add, so the sets tend to fill up, and the other three remove,
      // push and reorder.
      switch (next(5))
      {
      case 0:
      case 1:
         set->addObject(object);
         // Adding keeps an existing member where it stands, unlike a push, which moves it to the
         // end.
         if (position(object) == model.end())
            model.push_back(object);
         break;
      case 2:
         set->removeObject(object);
         removeFromModel(object);
         break;
      case 3:
         set->pushObject(object);
         // A push counts as a removal followed by an append, so the gap is filled first: pushing a
         // in [a, b, c, d] gives [d, b, c] and then [d, b, c, a].
         removeFromModel(object);
         model.push_back(object);
         break;
      default:
      {
         // The target is always a member when there is one, so success depends only on whether the
         // object itself belongs to the set.
         SimObject* target = model.empty() ? nullptr : model[next(U32(model.size()))];
         const bool member = position(object) != model.end();
         EXPECT_EQ(set->reOrder(object, target), member);
         // When object and target are the same, the model must stay as it is: erasing the object
         // first would leave no target to insert before.
         if (member && object != target)
         {
            // Reordering closes the gap by shifting, not by moving the last member in. The target
            // is looked up after the erase because its position may have changed: moving a before
            // c in [a, b, c] gives [b, c] and then [b, a, c].
            model.erase(position(object));
            model.insert(target ? position(target) : model.end(), object);
         }
         break;
      }
      }
      // Every set is checked, not just the one changed, because the sets share objects and a step
      // on one must not disturb the order or membership seen by another.
      for (size_t i = 0; i < sets.size(); i++)
      {
         EXPECT_EQ(std::vector<SimObject*>(sets[i]->begin(), sets[i]->end()), models[i]) << "round " << round;
         for (SimObject* candidate : objects)
            EXPECT_EQ(sets[i]->isMember(candidate),
                      std::find(models[i].begin(), models[i].end(), candidate) != models[i].end());
      }
      // Once a set and its model differ, later rounds would only repeat the mismatch, so the first
      // failing round ends the run.
      if (::testing::Test::HasFailure())
         break;
   }
   return models;
}

TEST_F(SimSetTest, LargeSetsKeepTheOrderRulesOfSmallOnes)
{
   // Sets past a few members find them by a position index: the order must follow the
   // same rules as a plain list.
   SimSet* set = make<SimSet>();
   std::vector<SimObject*> objects;
   for (int i = 0; i < 60; i++)
      objects.push_back(make<SimObject>());
   // The returned lists are a temporary, so the first one is copied and can go on being updated
   // below.
   std::vector<SimObject*> model = checkOrderRulesAgainstModels({set}, objects).front();
   // The same gap rule as in the random run, needed again because the deletions below bypass that
   // helper. Objects that are not in the set at this point are skipped.
   auto removeFromModel = [&](SimObject* object) {
      auto at = std::find(model.begin(), model.end(), object);
      if (at == model.end())
         return;
      *at = model.back();
      model.pop_back();
   };
   // Deleted members leave it by the same rule; so does a set that holds itself.
   set->addObject(set);
   // The set is an ordinary member of itself, so it also takes part when a later removal moves the
   // last member into a gap.
   model.push_back(set);
   for (int i = 0; i < 20; i++)
   {
      removeFromModel(objects[i]);
      objects[i]->deleteObject();
   }
   EXPECT_EQ(std::vector<SimObject*>(set->begin(), set->end()), model);
   // Deletes a set that is still its own member. A plain set does not own its members, so the
   // remaining forty objects survive and are deleted one by one.
   set->deleteObject();
   for (int i = 20; i < 60; i++)
      objects[i]->deleteObject();
}

TEST_F(SimSetTest, MembersOfSeveralSetsKeepEachSetsOrder)
{
   // Out of any group, an object keeps its position for the first set that takes it in and
   // the others index it: as objects leave and join, that place passes from set to set.
   std::vector<SimSet*> sets{make<SimSet>(), make<SimSet>(), make<SimSet>()};
   std::vector<SimObject*> objects;
   for (int i = 0; i < 40; i++)
   {
      objects.push_back(make<SimObject>());
      // make() puts each object in the root group, so it is taken out again to leave the object in
      // no group at all.
      Sim::getRootGroup()->removeObject(objects.back());
   }
   checkOrderRulesAgainstModels(sets, objects);

   // A set emptied while unregistered forgets its members without touching them; they
   // are found (or not) by that set and joined to others exactly as before.
   SimSet* emptied = sets.front();
   // Makes all forty objects members, whatever the random run left behind, so that the emptying
   // below affects each of them.
   for (SimObject* object : objects)
      emptied->addObject(object);
   emptied->unregisterObject();
   ASSERT_TRUE(emptied->registerObject());
   EXPECT_TRUE(emptied->empty());
   for (SimObject* object : objects)
      EXPECT_FALSE(emptied->isMember(object));
   // One object joins the emptied set and another set, to show that leftovers from the earlier
   // membership mislead neither of them.
   emptied->addObject(objects[7]);
   sets[1]->addObject(objects[7]);
   EXPECT_EQ(idsOf(emptied), std::vector<SimObjectId>{objects[7]->getId()});
   EXPECT_TRUE(sets[1]->isMember(objects[7]));
   for (SimSet* set : sets)
      set->deleteObject();
   // These objects belong to no group, so no group's deletion would take them along and the test
   // deletes them itself.
   for (SimObject* object : objects)
      object->deleteObject();
}

TEST_F(SimSetTest, SetsDestroyedWithoutDeletionLeaveNoDanglingWatches)
{
   SimObject* member = make<SimObject>("member");
   SimObjectPtr<SimObject> ref;
   {
      // This set is never registered or deleted through deleteObject(), so its destructor alone
      // must clear the reference and stop the member from notifying it.
      SimSet onStack;
      onStack.addObject(member);
      ref = &onStack;
   }
   EXPECT_TRUE(ref.isNull());
   member->deleteObject(); // would tell the destroyed set otherwise
   EXPECT_EQ(Sim::findObject("member"), nullptr);
}

TEST_F(SimSetTest, UnregisteredSetListsMembersInIdOrder)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimObject* c = make<SimObject>();
   // Added as c, a, b so that insertion order differs from id order.
   set->addObject(c);
   set->addObject(a);
   set->addObject(b);
   // Unregistering does not empty the list: the members stay readable, now sorted by id, until the
   // set is registered again.
   set->unregisterObject();
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{a->getId(), b->getId(), c->getId()}));
   set->deleteObject();
}

TEST_F(SimSetTest, MovingToAnotherGroupLeavesTheFirstOneBeforeJoining)
{
   SimGroup* from = make<SimGroup>("from");
   SimGroup* to = make<SimGroup>("to");
   Logged* child = logged("child", from);
   // Drops the entries from joining the first group, so the log shows the move alone.
   gLog.clear();
   to->addObject(child);
   // The old group's hook comes first, so the child is never in two groups at once.
   EXPECT_EQ(gLog, (std::vector<std::string>{"groupRemove child", "groupAdd child"}));
   EXPECT_EQ(child->getGroup(), to);
   EXPECT_TRUE(from->empty());
   EXPECT_EQ(Sim::findObject("/from/child"), nullptr);
   EXPECT_EQ(Sim::findObject("/to/child"), child);

   from->removeObject(child); // not its group: ignored
   EXPECT_EQ(child->getGroup(), to);
}

TEST_F(SimSetTest, FindsChildrenByPath)
{
   SimSet* set = make<SimSet>("bag");
   SimGroup* group = make<SimGroup>("box");
   SimObject* inSet = make<SimObject>("marble");
   set->addObject(inSet);
   group->addObject(set);
   SimObject* older = make<SimObject>("twin");
   // Two children share the name "twin", and the path lookup further down must return the one
   // added later.
   group->addObject(older);
   SimObject* newer = make<SimObject>("twin");
   group->addObject(newer);

   EXPECT_EQ(Sim::findObject("box/bag/marble"), inSet);
   // A leading slash is accepted and names match regardless of case.
   EXPECT_EQ(Sim::findObject("/box/bag/MARBLE"), inSet);
   // A path may also begin with an object's id instead of its name.
   EXPECT_EQ(Sim::findObject((std::to_string(group->getId()) + "/twin").c_str()), newer);
   // marble is a plain object without members, so a path that continues past it finds nothing.
   EXPECT_EQ(Sim::findObject("box/bag/marble/deeper"), nullptr);
   EXPECT_EQ(Sim::findObject("box/none"), nullptr);

   // Counted before the failing lookups, so a name added to the string table by either of them
   // would show up as a difference.
   const U32 interned = StringTable->getEntryCount();
   EXPECT_EQ(Sim::findObject("box/neverSeenName"), nullptr);
   EXPECT_EQ(Sim::findObject("neverSeenEither/x"), nullptr);
   EXPECT_EQ(StringTable->getEntryCount(), interned) << "lookups do not intern";
}

TEST_F(SimSetTest, IteratesDepthFirstInPreOrder)
{
   SimSet* top = make<SimSet>("iterTop");
   SimSet* inner = make<SimSet>("iterInner");
   SimSet* empty = make<SimSet>("iterEmpty");
   SimObject* a = make<SimObject>("iterA");
   SimObject* b = make<SimObject>("iterB");
   SimObject* c = make<SimObject>("iterC");
   top->addObject(a);
   top->addObject(inner);
   inner->addObject(b);
   inner->addObject(empty);
   top->addObject(c);

   std::vector<std::string> seen;
   SimSetIterator it(top);
   // The iterator yields null at the end, which stops the loop. The starting set itself is not
   // visited, and an empty set inside it is visited like any other member.
   for (SimObject* object = *it; object; object = ++it)
      seen.push_back(object->getName());
   EXPECT_EQ(seen, (std::vector<std::string>{"iterA", "iterInner", "iterB", "iterEmpty", "iterC"}));
   EXPECT_EQ(*SimSetIterator(empty), nullptr);
}

TEST_F(SimSetTest, DeletingAGroupUnregistersAndDestroysHighestIdFirst)
{
   SimGroup* group = make<SimGroup>();
   // The ids are neither rising nor falling in the order of joining, so the expected log can only
   // come from sorting by id.
   for (SimObjectId id : {5030u, 5028u, 5035u})
   {
      Logged* child = new Logged;
      // The id is set before registration, so the object registers under it.
      child->setId(id);
      child->registerObject();
      group->addObject(child);
   }
   gLog.clear();
   group->deleteObject();
   // Two passes are visible: each child leaves the group and is unregistered, highest id first,
   // and only then are the children destroyed in the same order. A removal callback can therefore
   // still reach a sibling that was already unregistered.
   EXPECT_EQ(gLog, (std::vector<std::string>{"groupRemove 5035", "remove 5035", "groupRemove 5030", "remove 5030",
                                             "groupRemove 5028", "remove 5028", "destroy 5035", "destroy 5030",
                                             "destroy 5028"}));
   EXPECT_EQ(Sim::findObject(5030), nullptr);
}

TEST_F(SimSetTest, CallbacksThatDeleteSiblingsAndTheGroupItselfAreSafe)
{
   SimGroup* group = make<SimGroup>("doomed");
   Logged* low = logged("low", group);
   Logged* mid = logged("mid", group);
   Logged* high = logged("high", group);
   Logged* outsider = logged("outsider");
   // Tracks low without keeping it alive, so the test can tell afterwards that it is gone.
   SimObjectPtr<SimObject> lowRef(low);
   // high goes first: it deletes a sibling not yet visited (low) and the group
   // itself; mid then deletes high, which the group already unregistered, and
   // adds a newcomer to the group that is going away.
   high->onRemoveAction = [&] {
      lowRef->deleteObject();
      // A nested deletion of the group that is already being deleted, which must not start the
      // work a second time.
      group->deleteObject();
   };
   mid->onRemoveAction = [&] {
      high->deleteObject();
      SimObject* late = new SimObject;
      late->registerObject("late");
      group->addObject(late);
   };
   group->deleteObject();

   // late joined while the group was going away, so it has to disappear with the rest.
   for (const char* name : {"doomed", "low", "mid", "high", "late"})
      EXPECT_EQ(Sim::findObject(name), nullptr) << name;
   EXPECT_TRUE(lowRef.isNull());
   // Counts of one show that the nested and repeated deletions ran each removal and destruction
   // exactly once.
   EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "remove low"), 1);
   EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "remove high"), 1);
   EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "destroy mid"), 1);
   // The outsider belongs to the root group, so the deletion must not reach it.
   EXPECT_EQ(Sim::findObject("outsider"), outsider);
}

TEST_F(SimSetTest, ChildrenDeletedByTheirOwnRemovalCallbacksGoExactlyOnce)
{
   // While the group unregisters a child (not yet a deletion), its callback
   // deletes itself, or a sibling whose callback deletes it back.
   struct Case
   {
      const char* label;
      std::vector<std::pair<int, int>> deletes; // child index -> child it deletes
   };
   // c2 is registered last and goes first. In "round robin" its callback deletes c1, whose
   // callback deletes c0, whose callback asks to delete c2 again while c2 is still inside its own
   // callback.
   const Case cases[] = {
       {"itself", {{2, 2}}},
       {"each other", {{2, 1}, {1, 2}}},
       {"round robin", {{2, 1}, {1, 0}, {0, 2}}},
   };
   for (const Case& c : cases)
   {
      SimGroup* group = make<SimGroup>("circle");
      std::vector<Logged*> children;
      for (const char* name : {"c0", "c1", "c2"})
         children.push_back(logged(name, group));
      for (auto [from, to] : c.deletes)
      {
         Logged* target = children[size_t(to)];
         // The pointer is captured by value because the callback runs after this loop pass has
         // ended.
         children[size_t(from)]->onRemoveAction = [target] { target->deleteObject(); };
      }
      gLog.clear();
      group->deleteObject();

      // The next case uses the same names again, so anything left over would also spoil its
      // lookups.
      for (const char* name : {"circle", "c0", "c1", "c2"})
         EXPECT_EQ(Sim::findObject(name), nullptr) << c.label << ": " << name;
      for (const char* name : {"c0", "c1", "c2"})
      {
         EXPECT_EQ(std::count(gLog.begin(), gLog.end(), std::string("remove ") + name), 1) << c.label << ": " << name;
         EXPECT_EQ(std::count(gLog.begin(), gLog.end(), std::string("destroy ") + name), 1) << c.label << ": " << name;
      }
   }
}

TEST_F(SimSetTest, ObjectsPushedOntoAGroupTheyDoNotBelongToAreNeverLeftDangling)
{
   SimGroup* group = make<SimGroup>("stack");
   Logged* owned = logged("owned", group);
   group->pushObject(owned); // watched by its owner as well
   Logged* goesFirst = logged("goesFirst");
   Logged* survives = logged("survives");
   group->pushObject(goesFirst);
   group->pushObject(survives);
   goesFirst->deleteObject();
   // From [owned, goesFirst, survives], deleting goesFirst moves the last member into its place.
   // owned appears once although it was both added and pushed.
   EXPECT_EQ(idsOf(group), (std::vector<SimObjectId>{owned->getId(), survives->getId()}));

   gLog.clear();
   group->deleteObject();
   // Pushing an object does not transfer ownership, so survives gets neither a group hook nor a
   // removal when the group goes.
   EXPECT_EQ(gLog, (std::vector<std::string>{"groupRemove owned", "remove owned", "destroy owned"}));
   EXPECT_EQ(Sim::findObject("survives"), survives) << "belongs to the root group, not to the one deleted";
}

TEST_F(SimSetTest, PoppingAGroupsChildEndsOwnership)
{
   SimGroup* group = make<SimGroup>("pile");
   Logged* child = logged("popped", group);
   group->popObject();
   EXPECT_TRUE(group->empty());
   // Popping leaves the child with no group instead of returning it to the root group, so the test
   // has to delete it at the end.
   EXPECT_EQ(child->getGroup(), nullptr);
   EXPECT_EQ(group->findObject("popped"), nullptr);
   group->deleteObject();
   EXPECT_EQ(Sim::findObject("popped"), child) << "no longer the group's to destroy";
   child->deleteObject();
}

TEST_F(SimSetTest, ASetRegisteredAgainForgetsMembersItStoppedWatching)
{
   SimSet* set = make<SimSet>("again");
   SimObject* kept = make<SimObject>();
   SimObject* goes = make<SimObject>();
   set->addObject(kept);
   set->addObject(goes);
   set->unregisterObject();
   goes->deleteObject(); // unseen by the unregistered set
   ASSERT_TRUE(set->registerObject());
   // The old list held a pointer to the deleted object, so registering again drops the whole list,
   // including kept, which is still alive.
   EXPECT_TRUE(set->empty());
   set->addObject(kept);
   set->deleteObject();
   EXPECT_NE(Sim::findObject(kept->getId()), nullptr);
}

TEST_F(SimSetTest, AGroupCannotJoinItselfOrAGroupInsideIt)
{
   SimGroup* outer = make<SimGroup>("outer");
   SimGroup* middle = make<SimGroup>("middle");
   SimGroup* inner = make<SimGroup>("inner");
   outer->addObject(middle);
   middle->addObject(inner);
   // Covers joining itself, a direct child and a group two levels down. Each attempt must leave
   // outer in the root group and print exactly one line.
   for (SimGroup* target : {outer, middle, inner})
   {
      clearLines();
      target->addObject(outer);
      EXPECT_EQ(outer->getGroup(), Sim::getRootGroup()) << target->getName();
      // Stops the test if the count is wrong, because the next check reads the first line.
      ASSERT_EQ(lines().size(), 1u) << target->getName();
      EXPECT_EQ(lines()[0], "SimGroup::addObject - outer cannot join itself or a group inside it.");
   }
   EXPECT_EQ(idsOf(inner), std::vector<SimObjectId>{});
}

TEST_F(SimSetTest, WritesMembersInsideTheBraces)
{
   SimGroup* group = make<SimGroup>("OuterWriteGroup");
   SimSet* inner = make<SimSet>();
   group->addObject(inner);
   SimObject* leaf = make<SimObject>("writeLeaf");
   leaf->setDataField("leafWeight", nullptr, "3");
   inner->addObject(leaf);
   SimObject* lone = make<SimObject>();
   group->addObject(lone);

   StringSink all;
   group->write(all, 0, 0);
   EXPECT_EQ(all.text, fixture("group.cs"));

   // Selected members of unselected sets appear at the set's own level.
   leaf->setSelected(true);
   StringSink selected;
   // Only leaf is selected, so neither enclosing set is written. leaf is indented for level 1,
   // three spaces, as if it stood directly in the starting group.
   group->write(selected, 1, SimObject::SelectedOnly);
   EXPECT_EQ(selected.text, "   new SimObject(writeLeaf) {\r\n         leafWeight = \"3\";\r\n   };\r\n");
}

TEST_F(SimSetTest, ScriptMethodsReportMissingObjectsAndBadIndices)
{
   SimGroup* group = make<SimGroup>("pile");
   SimSet* sub = make<SimSet>("sub");
   group->addObject(sub);
   SimObject* named = make<SimObject>("stone");
   group->addObject(named);
   SimObject* plain = make<SimObject>();
   group->addObject(plain);

   clearLines();
   callMethod(group, {"listObjects"});
   // The group has three members, so index 3 is the first one out of range. The call returns "-1"
   // and prints a message.
   EXPECT_STREQ(callMethod(group, {"getObject", "3"}), "-1");
   EXPECT_EQ(std::string(callMethod(group, {"getObject", "0"})), std::to_string(sub->getId()));
   // A missing name is reported without stopping the call, and stone is already a member, so the
   // group does not change.
   callMethod(group, {"add", "nothingHere", "stone"});
   EXPECT_STREQ(callMethod(group, {"isMember", "nothingHere"}), "0");

   const std::string subId = std::to_string(sub->getId());
   const std::string plainId = std::to_string(plain->getId());
   // Lines are expected in call order: the listing first, then one message for each failed call. A
   // nameless object is listed without the quoted name.
   const std::vector<std::string> expected = {
       "   " + subId + ",\"sub\": SimSet (g)",
       "   " + std::to_string(named->getId()) + ",\"stone\": SimObject ",
       "   " + plainId + ": SimObject ",
       "Set::getObject index out of range. (3)",
       "Set::add: Object \"nothingHere\" doesn't exist",
       "SimSet::isMember: nothingHere is not an object.",
   };
   std::vector<std::string> got;
   for (const std::string& line : lines())
      if (line.rfind("   ", 0) == 0 || line.find("Set") != std::string::npos)
         got.push_back(line);
   EXPECT_EQ(got, expected);

   callMethod(group, {"clear"});
   EXPECT_TRUE(group->empty());
   EXPECT_EQ(plain->getGroup(), nullptr) << "removed from the group, not deleted";
   // Clearing left the three objects in no group, so they go back to the root group, where make()
   // first put them.
   Sim::getRootGroup()->addObject(plain);
   Sim::getRootGroup()->addObject(named);
   Sim::getRootGroup()->addObject(sub);
}
