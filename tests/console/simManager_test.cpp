// The Sim manager: the named objects of start-up, name and path lookup, events on
// virtual time and schedules; datablock ids; script object namespace chains.
#include "console/core/consoleInternal.h"
#include "console/objects/simDatablock.h"
#include "simTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>

namespace
{
// Drives the Sim manager through start-up, lookup by name, id and path, timed events, datablock
// ids and shutdown, and compares the results with what each test works out for itself. Events run
// only when a test calls Sim::advanceTime, so time is virtual and the order of runs is repeatable.
// LogEvent writes each run with its time to this shared log, which SimManagerTest empties before
// each test. Times given to postEvent are absolute, while advanceTime takes a distance from the
// current time.
std::vector<std::string> gLog;

// An event that logs its text and time and then runs an optional action. The entry is written
// first, so whatever the action causes comes after it in the log. Tests create these with new,
// hand them to postEvent and do not delete them.
class LogEvent : public SimEvent
{
public:
   explicit LogEvent(std::string text, std::function<void()> action = {}) : mText(std::move(text)), mAction(std::move(action)) {}
   void process(SimObject*) override
   {
      // While an event runs, the current time is the event's own time and not the end of the
      // advance: an event due at 10 logs "@10" during an advance to 50.
      gLog.push_back(mText + "@" + std::to_string(Sim::getCurrentTime()));
      // Calling an empty std::function throws, and most events here are posted without an action.
      if (mAction)
         mAction();
   }

private:
   std::string mText;
   std::function<void()> mAction;
};

// Shared by all PreloadCounter objects, so a test that counts has to set it to zero first.
S32 gPreloads = 0;

class SimManagerTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The log outlives a single test, so entries left by an earlier one would otherwise end up
      // in this test's comparison.
      gLog.clear();
   }
};
} // namespace

/// A data block that counts its preloads.
class PreloadCounter : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   bool preload(bool server, char* errorBuffer, U32 errorBufferSize) override
   {
      // Counted before the base class runs, so a preload that fails is counted too.
      gPreloads++;
      return Parent::preload(server, errorBuffer, errorBufferSize);
   }
   DECLARE_CONOBJECT(PreloadCounter);
};
// Makes the class known to the console by name, which the script's datablock statements need in
// order to create one.
IMPLEMENT_CONOBJECT(PreloadCounter);

TEST_F(SimManagerTest, EveryNewDataBlockIsPreloadedWhateverWasMadeBefore)
{
   // Object creation keeps what it found out about the class it met last: that holds
   // for that class alone.
   gPreloads = 0;
   // The order of the statements is the point. CountedB comes after an object of another class,
   // CountedC directly after one of its own class, and CountedD after two different classes. Each
   // must still be preloaded once, which gives 4.
   Con::evaluate("datablock PreloadCounter(CountedA) { value = 1; }; new ScriptObject(); datablock PreloadCounter(CountedB) { value = 1; };"
                 "datablock PreloadCounter(CountedC) { value = 1; }; new SimGroup(); new ScriptObject();"
                 "datablock PreloadCounter(CountedD) { value = 1; };");
   EXPECT_EQ(gPreloads, 4) << ::testing::PrintToString(lines());
   for (const char* name : {"CountedA", "CountedB", "CountedC", "CountedD"})
      EXPECT_NE(dynamic_cast<PreloadCounter*>(Sim::findObject(name)), nullptr) << name;
}

// The ids count up from 1027, the first one above the datablock range, in the order of the table.
// Thirteen names take 1027 to 1039, so the first object a test makes gets 1040, and GuiGroup, the
// ninth, has 1035. Adding, removing or moving a name shifts these numbers.
TEST_F(SimManagerTest, StartUpCreatesTheNamedObjectsInOrder)
{
   const char* names[] = {"ActiveActionMapSet", "GhostAlwaysSet", "LightSet",   "WayPointSet",
                          "fxReplicatorSet",    "fxFoliageSet",   "ActionMapGroup", "ClientGroup",
                          "GuiGroup",           "GuiDataGroup",   "TCPGroup",   "ClientConnectionGroup",
                          "DataBlockGroup"};
   SimObjectId id = 1027;
   for (const char* name : names)
   {
      SimObject* object = Sim::findObject(name);
      ASSERT_NE(object, nullptr) << name;
      EXPECT_EQ(object->getId(), id++) << name;
      EXPECT_EQ(object->getGroup(), Sim::getRootGroup());
   }
   EXPECT_NE(dynamic_cast<SimGroup*>(Sim::findObject("GuiGroup")), nullptr);
   EXPECT_EQ(Sim::findObject("DataBlockGroup"), Sim::getDataBlockGroup());
   EXPECT_EQ(Sim::getRootGroup()->getId(), Sim::RootGroupId);
   // The root group stands outside that count, and its id reads as -1 in text.
   EXPECT_STREQ(Sim::getRootGroup()->getIdString(), "-1");
   EXPECT_EQ(Sim::findObject("RootGroup"), Sim::getRootGroup());

   SimObject* first = make<SimObject>("child");
   EXPECT_EQ(first->getId(), 1040u);
   static_cast<SimGroup*>(Sim::findObject("GuiGroup"))->addObject(first);
   EXPECT_EQ(Sim::findObject("/GuiGroup"), Sim::findObject("GuiGroup"));
   // A step of a path may be an id as well as a name.
   EXPECT_EQ(Sim::findObject("1035/child"), first);
   EXPECT_EQ(Sim::findObject("1035"), Sim::findObject("GuiGroup"));
   // An object called child does exist, so a lookup that skipped the unknown first step would
   // wrongly find it.
   EXPECT_EQ(Sim::findObject("never/child"), nullptr);
}

TEST_F(SimManagerTest, AnIdTextReadsAsTheTextToIntegerConversionReadsIt)
{
   // The object has no name, so it can be found through its number only.
   SimObject* object = make<SimObject>();
   const std::string id = std::to_string(object->getId());
   // Leading zeros are skipped and reading stops at the first character that is not a digit: for
   // id 1040, "01040" and "1040abc" both find the object. Adding 2 to the power 32 gives
   // 4294968336, which cut down to 32 bits would be 1040 again, so that row must find nothing.
   const struct
   {
      std::string text;
      SimObject* found;
   } cases[] = {
      {id, object},
      {"0" + id, object},
      {id + "abc", object},
      {id + " ", object},
      {"000000000" + id, object}, // past the digits read at once
      {std::to_string((U64(1) << 32) + object->getId()), nullptr}, // saturates, never wraps to the id
      {"99999999999", nullptr},
      {"", nullptr},
   };
   for (const auto& c : cases)
      EXPECT_EQ(Sim::findObject(c.text.c_str()), c.found) << c.text;
}

// Two objects may share a name. The newer one hides the older, which is found again once the newer
// is deleted.
TEST_F(SimManagerTest, NameLookupFindsTheMostRecentAlsoAfterGrowth)
{
   SimObject* older = make<SimObject>("same");
   SimObject* newer = make<SimObject>("same");
   EXPECT_EQ(Sim::findObject("same"), newer);
   std::vector<SimObject*> fillers;
   // The extra names make the table grow, and moving its entries must not put the older object in
   // front of the newer.
   for (int i = 0; i < 200; i++)
      fillers.push_back(make<SimObject>(("filler" + std::to_string(i)).c_str()));
   EXPECT_EQ(Sim::findObject("same"), newer);
   newer->deleteObject();
   EXPECT_EQ(Sim::findObject("same"), older);
   // Looks at six of the 200 names, spread over the whole range.
   for (int i = 0; i < 200; i += 37)
      EXPECT_EQ(Sim::findObject(("filler" + std::to_string(i)).c_str()), fillers[i]);
}

// Letter case is all that is ignored: characters that differ from each other only as
// upper and lower case letters do (bit 5) are still different, and so are prefixes.
TEST_F(SimManagerTest, NamesAreFoundByTheirTextIgnoringLetterCaseOnly)
{
   SimGroup* shelf = make<SimGroup>("Shelf");
   std::map<std::string, SimObject*> named;
   // The names have 3, 4, 8 and 16 characters, so some fill whole blocks of eight bytes and others
   // end inside one.
   for (const char* name : {"a@b", "x[1]", "eightChr", "Long_Name_Of_16c", "name"})
   {
      named[name] = make<SimObject>(name);
      shelf->addObject(named[name]);
   }
   // The symbols are chosen in pairs that lie 32 apart, like a letter and its other case: @ is
   // 0x40 and ` is 0x60, [ is 0x5B and { is 0x7B. Forcing that bit on every character would take
   // "a`b" for "a@b".
   const std::pair<const char*, const char*> cases[] = {
      {"A@B", "a@b"},           {"a`b", nullptr},      {"X[1]", "x[1]"},     {"x{1}", nullptr},
      {"EIGHTCHR", "eightChr"}, {"eightChr9", nullptr}, {"eightCh", nullptr}, {"long_name_of_16C", "Long_Name_Of_16c"},
      {"Long_Name_Of_16", nullptr}, {"nAME", "name"},  {"nam", nullptr},     {"names", nullptr},
   };
   for (const auto& [text, name] : cases)
   {
      SCOPED_TRACE(text);
      // at throws if a row names an object that was not made, where the index operator would
      // quietly add a null entry.
      SimObject* expected = name ? named.at(name) : nullptr;
      EXPECT_EQ(Sim::findObject(text), expected);
      // The same text is looked up globally, through a path and in the group itself, and the three
      // must agree.
      EXPECT_EQ(Sim::findObject((std::string("sHELF/") + text).c_str()), expected);
      EXPECT_EQ(shelf->findObject(text), expected);
   }
}

// Many names leaving a table by deletion, renaming and unnaming: every name still
// there is found, globally and in its group, and none of those that left.
TEST_F(SimManagerTest, NamesStayFoundWhileOthersLeaveTheirTables)
{
   SimGroup* crowd = make<SimGroup>("crowd");
   std::vector<SimObject*> members;
   for (int i = 0; i < 300; i++)
   {
      members.push_back(make<SimObject>(("member" + std::to_string(i)).c_str()));
      crowd->addObject(members.back());
   }
   for (int i = 0; i < 300; i++)
   {
      // Every fourth member is deleted, the next renamed, the next left without a name and the
      // last kept as it was. The pointers of the deleted ones stay in members but must not be used
      // again; the loop below touches only the renamed and the kept ones.
      if (i % 4 == 0)
         members[i]->deleteObject();
      else if (i % 4 == 1)
         members[i]->assignName(("renamed" + std::to_string(i)).c_str());
      else if (i % 4 == 2)
         members[i]->assignName("");
   }
   for (int i = 0; i < 300; i++)
   {
      SCOPED_TRACE(i);
      const std::string name = "member" + std::to_string(i);
      SimObject* expected = i % 4 == 3 ? members[i] : nullptr;
      EXPECT_EQ(Sim::findObject(name.c_str()), expected);
      EXPECT_EQ(Sim::findObject(("crowd/" + name).c_str()), expected);
      if (i % 4 == 1)
      {
         // Asked for in capitals although it was assigned in lower case, so a new name must be
         // found regardless of case as well.
         const std::string renamed = "RENAMED" + std::to_string(i);
         EXPECT_EQ(Sim::findObject(renamed.c_str()), members[i]);
         EXPECT_EQ(Sim::findObject(("crowd/" + renamed).c_str()), members[i]);
      }
   }
}

// At time 10 "a" runs and posts two more events. "now" is due at once and runs before time moves
// on, while "d" joins the events at 20 behind "b" and "c", which were posted earlier.
TEST_F(SimManagerTest, EventsRunInTimeOrderKeepingPostingOrder)
{
   SimObject* target = make<SimObject>("target");
   Sim::postEvent(target, new LogEvent("b"), 20);
   Sim::postEvent(target, new LogEvent("c"), 20);
   Sim::postEvent(target, new LogEvent("a", [target] {
                     // Zero delay during an advance runs in the same advance,
                     // after the events already due at that time.
                     Sim::postEvent(target, new LogEvent("now"), Sim::getCurrentTime());
                     Sim::postEvent(target, new LogEvent("d"), 20);
                  }),
                  10);
   const U32 late = Sim::postEvent(target, new LogEvent("late"), 100);
   // Without a target nothing is queued. The returned 0 says so, and "nowhere" does not show up in
   // the log.
   EXPECT_EQ(Sim::postEvent(nullptr, new LogEvent("nowhere"), 5), 0u);

   Sim::advanceTime(50);
   EXPECT_EQ(gLog, (std::vector<std::string>{"a@10", "now@10", "b@20", "c@20", "d@20"}));
   EXPECT_EQ(Sim::getCurrentTime(), 50u);
   EXPECT_TRUE(Sim::isEventPending(late));
   // Posted at time 0 for time 100 and looked at when it is 50: 50 are left, the whole wait is 100
   // and 50 have passed.
   EXPECT_EQ(Sim::getEventTimeLeft(late), 50);
   EXPECT_EQ(Sim::getScheduleDuration(late), 100);
   EXPECT_EQ(Sim::getTimeSinceStart(late), 50);
   Sim::cancelEvent(late);
   EXPECT_FALSE(Sim::isEventPending(late));
   // A number that is no longer pending gives 0.
   EXPECT_EQ(Sim::getEventTimeLeft(late), 0);
   Sim::cancelEvent(late); // already gone: nothing
}

TEST_F(SimManagerTest, ManyPendingEventsRunByTimeThenPostingOrderAndCancelByNumber)
{
   SimObject* target = make<SimObject>("target");
   std::vector<std::pair<U32, std::string>> expected;
   std::vector<U32> numbers;
   for (U32 i = 0; i < 600; i++)
   {
      // 37 and 50 share no factor, so each run of 50 posts hits every time from 1 to 50 once, in
      // mixed order. 600 posts put 12 events on each time, which gives the posting order plenty of
      // ties to decide.
      const U32 time = 1 + (i * 37) % 50;
      numbers.push_back(Sim::postEvent(target, new LogEvent(std::to_string(i)), time));
      // Multiples of three are cancelled below, so they are left out of the expected list and 400
      // events remain.
      if (i % 3 != 0)
         expected.emplace_back(time, std::to_string(i) + "@" + std::to_string(time));
   }
   for (U32 i = 0; i < numbers.size(); i += 3)
      Sim::cancelEvent(numbers[i]);
   EXPECT_FALSE(Sim::isEventPending(numbers[0]));
   EXPECT_TRUE(Sim::isEventPending(numbers[1]));
   // Event 1 was posted for 1 + 37 = 38, and the time is still 0.
   EXPECT_EQ(Sim::getEventTimeLeft(numbers[1]), 38);
   // Stable by time: equal times keep the posting order.
   std::stable_sort(expected.begin(), expected.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
   std::vector<std::string> order;
   for (const auto& entry : expected)
      order.push_back(entry.second);
   Sim::advanceTime(100);
   EXPECT_EQ(gLog, order);
   EXPECT_FALSE(Sim::isEventPending(numbers[1]));
}

// Posting, cancelling by number and by object, and events that cancel and post others
// while the queue runs, in a long deterministic mix checked against the events the
// test itself knows to be pending: every event runs once unless cancelled, in time
// order then posting order, and nothing due is left behind.
TEST_F(SimManagerTest, EventOrderHoldsThroughCancelsAndPostsWhileRunning)
{
   // What the test knows about an event that has not run. The order is its place among all
   // postings and settles ties between equal times.
   struct Pending
   {
      U32 time;
      U32 order;
      SimObject* target;
   };
   std::map<U32, Pending> pending; // by event number
   std::vector<std::pair<U32, U32>> ran; // (time, posting order) of each event run
   U32 postings = 0;
   U32 seed = 12345;
   // A small generator of its own gives the same sequence on every platform. The low bits of such
   // a generator repeat quickly, so they are shifted away. The limit must not be 0, because it is
   // used as a divisor.
   auto random = [&seed](U32 below) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % below;
   };
   SimObject* targets[] = {make<SimObject>(), make<SimObject>(), make<SimObject>()};

   class CheckedEvent : public SimEvent
   {
   public:
      explicit CheckedEvent(std::function<void(U32)> run) : mRun(std::move(run)) {}
      // Passes on the event's own sequenceCount, which has to equal the number postEvent returned:
      // pending is keyed by that number.
      void process(SimObject*) override { mRun(sequenceCount); }

   private:
      std::function<void(U32)> mRun;
   };
   // A std::function and not a plain lambda, because a running event calls it again and a lambda
   // cannot refer to itself by name.
   std::function<void(U32)> post = [&](U32 delay) {
      SimObject* target = targets[random(3)];
      const bool meddles = random(5) == 0;
      const U32 time = Sim::getCurrentTime() + delay;
      // Everything but meddles is captured by reference and used long after this call has
      // returned. The body may use the test's own variables, which live until the queue is empty,
      // but not target, time or delay; it takes the time from pending instead.
      const U32 number = Sim::postEvent(target, new CheckedEvent([&, meddles](U32 self) {
         auto found = pending.find(self);
         ASSERT_NE(found, pending.end()) << "ran although cancelled or already run";
         EXPECT_EQ(found->second.time, Sim::getCurrentTime());
         // Recorded before the erase, which makes the iterator invalid. The erase in turn comes
         // before a victim is picked, so an event cannot pick itself.
         ran.emplace_back(found->second.time, found->second.order);
         pending.erase(found);
         if (meddles && !pending.empty())
         {
            auto victim = std::next(pending.begin(), random(U32(pending.size())));
            Sim::cancelEvent(victim->first);
            pending.erase(victim);
            post(random(3)); // possibly due now: runs in this same advance
         }
      }), time);
      // The number is known only once postEvent returns. Entering it afterwards is soon enough,
      // since an event does not run until time advances.
      pending[number] = Pending{time, postings++, target};
   };

   for (U32 round = 0; round < 60; round++)
   {
      for (U32 i = 0; i < 40; i++)
         post(random(300));
      // The test's own map is changed along with each cancel, so it stays the measure of what the
      // queue should still hold.
      for (U32 i = 0; i < 12 && !pending.empty(); i++)
      {
         auto victim = std::next(pending.begin(), random(U32(pending.size())));
         Sim::cancelEvent(victim->first);
         pending.erase(victim);
      }
      // True in nine of the 60 rounds, starting with round 3.
      if (round % 7 == 3)
      {
         SimObject* target = targets[random(3)];
         Sim::cancelPendingEvents(target);
         std::erase_if(pending, [target](const auto& entry) { return entry.second.target == target; });
      }
      // Advances by 0 to 119 while delays reach 299, so many events stay queued over several
      // rounds and mix with later posts.
      Sim::advanceTime(random(120));
      for (const auto& [number, event] : pending)
      {
         // Strictly later: an event due exactly now must have run, even after an advance of 0.
         ASSERT_GT(event.time, Sim::getCurrentTime());
         ASSERT_TRUE(Sim::isEventPending(number));
         ASSERT_EQ(Sim::getEventTimeLeft(number), S32(event.time - Sim::getCurrentTime()));
      }
   }
   // Delays stay below 300, so this goes past everything still queued.
   Sim::advanceTime(1000);
   EXPECT_TRUE(pending.empty());
   // Pairs compare by time first and then by posting order, which is exactly the order events must
   // run in.
   EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
   // Guards against a mix that cancels so much that the order checks prove little; 2400 events are
   // posted by the rounds alone.
   EXPECT_GT(ran.size(), 1000u);
}

TEST_F(SimManagerTest, DeletingAnObjectCancelsItsEvents)
{
   SimObject* doomed = make<SimObject>("doomed");
   SimObject* killer = make<SimObject>("killer");
   // Posted before the doomed object's event for the same time, so it runs first and has to remove
   // an event that is already due.
   Sim::postEvent(killer, new LogEvent("kill", [doomed] { doomed->deleteObject(); }), 10);
   const U32 pending = Sim::postEvent(doomed, new LogEvent("never"), 10);
   Sim::postEvent(doomed, new LogEvent("never either"), 30);
   Sim::advanceTime(40);
   EXPECT_EQ(gLog, (std::vector<std::string>{"kill@10"}));
   EXPECT_FALSE(Sim::isEventPending(pending));
}

TEST_F(SimManagerTest, DeletingCancelsTheEventsLeftAfterOthersRanOrWereCancelled)
{
   // Each object counts its pending events, and a deletion looks for them only when the
   // count says some are left: the count follows every run, cancel and post.
   SimObject* target = make<SimObject>("target");
   Sim::postEvent(target, new LogEvent("ran"), 10);
   // Posted and cancelled at once, so the object's count must go up and down again before the next
   // step.
   Sim::cancelEvent(Sim::postEvent(target, new LogEvent("cancelled"), 10));
   Sim::advanceTime(20);
   // The time is now 20, so this event is still waiting when its target is deleted.
   const U32 left = Sim::postEvent(target, new LogEvent("never"), 30);
   target->deleteObject();
   EXPECT_FALSE(Sim::isEventPending(left));

   // An object destroyed without being deleted takes its events with it too.
   const U32 orphaned = [] {
      // The object dies when the lambda returns, with its event still queued. If the event stayed,
      // the advance below would run it on an object that is gone.
      SimObject unregistered;
      return Sim::postEvent(&unregistered, new LogEvent("never either"), 30);
   }();
   EXPECT_FALSE(Sim::isEventPending(orphaned));
   Sim::advanceTime(40);
   EXPECT_EQ(gLog, (std::vector<std::string>{"ran@10"}));
}

// Datablocks take their ids from 3 to 1026, a range of 1024 kept apart from other objects.
// assignId keeps an id that already lies in the range and otherwise gives out the next one.
TEST_F(SimManagerTest, DatablocksTakeReservedIdsUntilTheRangeIsUsedUp)
{
   SimDataBlock* first = new SimDataBlock;
   ASSERT_TRUE(first->assignId());
   ASSERT_TRUE(first->registerObject());
   SimDataBlock* second = new SimDataBlock;
   // 2000 lies outside the range, so assignId replaces it and the block gets 4, the next after 3.
   second->setId(2000);
   ASSERT_TRUE(second->assignId());
   ASSERT_TRUE(second->registerObject());
   EXPECT_EQ(first->getId(), 3u);
   EXPECT_EQ(second->getId(), 4u);
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 2u);
   EXPECT_EQ(first->getModifiedKey(), 1u);
   EXPECT_EQ(second->getModifiedKey(), 2u);
   second->onStaticModified("x");
   EXPECT_EQ(second->getModifiedKey(), 2u) << "stored, then the counter moves";

   SimDataBlock spare;
   spare.setId(5);
   EXPECT_TRUE(spare.assignId());
   EXPECT_EQ(spare.getId(), 5u);

   // Deleting the datablocks also starts the numbering over, which is why the loop below begins at
   // 3 again.
   callFunction({"deleteDataBlocks"});
   EXPECT_TRUE(Sim::getDataBlockGroup()->empty());
   EXPECT_EQ(Sim::findObject(3), nullptr);

   for (SimObjectId expected = 3; expected <= 1026; expected++)
   {
      // Cleared each time, because assignId would keep the id from the round before and the range
      // would not be used up.
      spare.setId(0);
      ASSERT_TRUE(spare.assignId());
      ASSERT_EQ(spare.getId(), expected);
   }
   spare.setId(0);
   // Drops earlier output, so the one line expected below is the message of the failed assignment.
   clearLines();
   EXPECT_FALSE(spare.assignId());
   EXPECT_EQ(spare.getId(), 0u);
   ASSERT_EQ(lines().size(), 1u);
   EXPECT_NE(lines()[0].find("too many datablocks"), std::string::npos);
}

TEST_F(SimManagerTest, NameToIdAndIsObject)
{
   SimObject* target = make<SimObject>("target");
   EXPECT_STREQ(callFunction({"nameToID", "noSuchObject"}), "-1");
   EXPECT_EQ(std::string(callFunction({"nameToID", "target"})), std::to_string(target->getId()));
   // "-1" is the text of the root group's id and also what nameToID gives for an unknown name, so
   // it must not count as an object.
   for (const char* notObject : {"0", "-1", ""})
      EXPECT_STREQ(callFunction({"isObject", notObject}), "0") << notObject;
   EXPECT_STREQ(callFunction({"isObject", "target"}), "1");
   EXPECT_STREQ(callFunction({"isObject", "/GuiGroup"}), "1");
}

TEST_F(SimManagerTest, RegistrationNeedsARunningObjectModel)
{
   // Stops the object model that the fixture started, so that registering meets one that is not
   // running.
   Sim::shutdown();
   SimObject* early = new SimObject;
   EXPECT_FALSE(early->registerObject("early"));
   EXPECT_EQ(Sim::findObject("early"), nullptr);
   early->deleteObject(); // never registered, no dictionaries: must not touch them
   // Leaves the model running again, as the test found it.
   Sim::init();
}
