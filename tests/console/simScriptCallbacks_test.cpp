// Script callbacks from the object model: schedules that run script calls on
// virtual time, and script objects calling "onAdd"/"onRemove" through their
// namespace chains.
#include "console/objects/scriptObjects.h"
#include "simTestSupport.h"

#include <map>

namespace
{
std::vector<std::string> gLog;

// Writes the call as one line: the function name, its arguments, and the object if there is one.
// In a method call argv[1] is the object's id, so an entry looks like "logMethod <id> y on
// target".
void logCall(SimObject* object, S32 argc, const char** argv)
{
   std::string line = argv[0];
   for (S32 i = 1; i < argc; i++)
      line += std::string(" ") + argv[i];
   // getName() returns null for an unnamed object, which must not reach std::string, so the id
   // stands in.
   if (object)
      line += " on " + std::string(object->getName() ? object->getName() : object->getIdString());
   gLog.push_back(line);
}


class SimScriptCallbackTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      gLog.clear();
   }
};
} // namespace

TEST_F(SimScriptCallbackTest, ScheduleFromScriptPostsCalls)
{
   // The two numbers are the least and the greatest argument count, with the function name
   // counted; a greatest count of 0 sets no limit. The method below needs at least 2, for its name
   // and the object's id.
   Con::addCommand(nullptr, "logCall", logCall, "", 1, 0);
   Con::addCommand("SimObject", "logMethod", logCall, "", 2, 0);
   SimObject* target = make<SimObject>("target");

   // Object "0" ties the call to no particular target, so it survives the deletion of target
   // below.
   const char* onRoot = callFunction({"schedule", "100.9", "0", "logCall", "x"});
   EXPECT_STRNE(onRoot, "0");
   // An object that cannot be found schedules nothing, and "0" takes the place of an event id.
   EXPECT_STREQ(callFunction({"schedule", "10", "noSuchObject", "logCall"}), "0");
   const char* onTarget = callFunction({"schedule", "50", "target", "logCall"});
   const std::string onTargetId = onTarget;
   callMethod(target, {"schedule", "20", "logMethod", "y"});

   EXPECT_STREQ(callFunction({"getEventTimeLeft", onTargetId.c_str()}), "50");
   EXPECT_STREQ(callFunction({"isEventPending", onTargetId.c_str()}), "1");

   // At time 30 the method call due at 20 has run, while those due at 50 and about 100 are still
   // waiting.
   Sim::advanceTime(30);
   // Copied into a string because getIdString() returns a buffer shared by all objects.
   const std::string id = target->getIdString();
   EXPECT_EQ(gLog, (std::vector<std::string>{"logMethod " + id + " y on target"}));
   target->deleteObject();
   // Time reaches 130, past both remaining calls. The one due at 50 went with its target, so the
   // log grows by the root call alone.
   Sim::advanceTime(100);
   EXPECT_EQ(gLog.size(), 2u) << "the call on the deleted target was cancelled";
   EXPECT_EQ(gLog.back(), "logCall x");
}

TEST_F(SimScriptCallbackTest, ScriptObjectsLinkTheirNamespaceChain)
{
   Con::addCommand("Baz", "bazMethod", logCall, "", 2, 0);
   Con::addCommand("Bar", "onAdd", logCall, "", 2, 0);
   Con::addCommand("Baz", "onRemove", logCall, "", 2, 0);

   ScriptObject* foo = new ScriptObject;
   // "class" and "superClass" are registered fields, so without this flag the two writes below
   // would make dynamic fields and link nothing.
   foo->setModStaticFields(true);
   foo->setDataField("class", nullptr, "Bar");
   foo->setDataField("superClass", nullptr, "Baz");
   // The fields must be set before this: registering links the namespaces and runs onAdd, which is
   // found in Bar.
   ASSERT_TRUE(foo->registerObject("Foo"));
   Sim::getRootGroup()->addObject(foo);
   const std::string id = foo->getIdString();
   // The id appears twice because the callback gets the object's id as an explicit argument
   // besides the usual one for the method's object.
   EXPECT_EQ(gLog, (std::vector<std::string>{"onAdd " + id + " " + id + " on Foo"}));

   // The empty second slot is where Con::execute puts the object's id, as the expected log line
   // shows.
   const char* bazCall[] = {"bazMethod", nullptr};
   Con::execute(foo, 2, bazCall);
   // The method is defined on Baz alone, so reaching it proves the whole chain from Foo through
   // Bar to Baz.
   EXPECT_EQ(gLog.back(), "bazMethod " + id + " on Foo");
   foo->deleteObject();
   // onRemove also lives on Baz, so the chain must still be linked when the callback runs and be
   // taken apart afterwards.
   EXPECT_EQ(gLog.back(), "onRemove " + id + " " + id + " on Foo");

   // The links are gone: a new Foo without classes does not reach Baz.
   gLog.clear();
   ScriptObject* plain = make<ScriptObject>("Foo");
   Con::execute(plain, 2, bazCall);
   // Neither onAdd from the registration nor bazMethod was found, although the object has the same
   // name as the one before.
   EXPECT_TRUE(gLog.empty());
}

TEST_F(SimScriptCallbackTest, DeletingScriptObjectsForgetsOnlyLookupsThatCanChange)
{
   Con::evaluate("function CacheClass::hi(%this) { return \"hi\"; }"
                 "new ScriptObject(CacheA) { class = \"CacheClass\"; };"
                 "new ScriptObject(CacheB) { class = \"CacheClass\"; };"
                 "CacheA.hi();");
   // Taken after CacheA.hi() has been looked up once. As long as this number stays the same,
   // remembered lookups remain valid.
   const U32 sequence = Namespace::getCacheSequence();
   // Objects that change no link: the class stays linked while any of its objects lives.
   for (const char* change : {"(new ScriptObject()).delete();",
                              "(new ScriptObject() { class = \"CacheClass\"; }).delete();"})
   {
      Con::evaluate(change);
      EXPECT_EQ(Namespace::getCacheSequence(), sequence) << change;
   }
   EXPECT_STREQ(Con::evaluate("return CacheA.hi();"), "hi");
   // The last object of the class takes the class's link with it.
   Con::evaluate("CacheB.delete(); CacheA.delete();");
   // CacheB went first and left the link in place for CacheA. Deleting CacheA removed it, so the
   // lookups remembered through it must be dropped.
   EXPECT_NE(Namespace::getCacheSequence(), sequence);
   Con::evaluate("new ScriptObject(CacheA);");
   EXPECT_STREQ(Con::evaluate("return CacheA.hi();"), "");
   // The function belongs to the namespace and not to the objects, so a new object of the class
   // links to it and finds it again.
   EXPECT_STREQ(Con::evaluate("return (new ScriptObject() { class = \"CacheClass\"; }).hi();"), "hi");
}

TEST_F(SimScriptCallbackTest, AClassChainLinkedAgainBringsBackTheLookupsOfBefore)
{
   Con::evaluate("function UndoClass::hi(%this) { return \"hi\"; }"
                 "new ScriptObject(UndoA) { class = \"UndoClass\"; };");
   EXPECT_STREQ(Con::evaluate("return UndoA.hi();"), "hi");
   const U32 linked = Namespace::getCacheSequence();
   Con::evaluate("UndoA.delete();");
   EXPECT_NE(Namespace::getCacheSequence(), linked);
   // This object takes the name UndoA without a class, so the name is linked differently for a
   // while. That is why the next relinking does not bring the old number back.
   EXPECT_STREQ(Con::evaluate("return (new ScriptObject(UndoA)).hi();"), "") << "the chain is gone";
   Con::evaluate("UndoA.delete(); new ScriptObject(UndoA) { class = \"UndoClass\"; };");
   EXPECT_NE(Namespace::getCacheSequence(), linked) << "linked otherwise in between";
   EXPECT_STREQ(Con::evaluate("return UndoA.hi();"), "hi");

   const U32 relinked = Namespace::getCacheSequence();
   Con::evaluate("UndoA.delete(); new ScriptObject(UndoA) { class = \"UndoClass\"; };");
   // Nothing else was linked or defined between the delete and the new object, so the number
   // itself returns and earlier lookups can be used again.
   EXPECT_EQ(Namespace::getCacheSequence(), relinked) << "the same chain again: the lookups of before hold";
   EXPECT_STREQ(Con::evaluate("return UndoA.hi();"), "hi");
   // A function defined while the chain is gone is found when it comes back.
   Con::evaluate("UndoA.delete(); function UndoClass::bye(%this) { return \"bye\"; }"
                 "new ScriptObject(UndoA) { class = \"UndoClass\"; };");
   // Defining a function in between rules out the old number: lookups remembered under it would
   // not know of bye().
   EXPECT_NE(Namespace::getCacheSequence(), relinked);
   EXPECT_STREQ(Con::evaluate("return UndoA.bye();"), "bye");
}

TEST_F(SimScriptCallbackTest, ScriptGroupCallsOnRemoveBeforeItsChildrenGo)
{
   // Static because the callback below is passed as a plain function and cannot capture a local.
   static SimObject* child = nullptr;
   // On a class of its own: commands outlive the test, every script group would run it.
   Con::addCommand("Auditorium", "onRemove", [](SimObject*, S32, const char**) {
      // Runs while the group is being deleted, so it shows whether the children are still
      // registered at that moment.
      gLog.push_back(child->isProperlyAdded() ? "child still registered" : "child gone");
   }, "", 2, 0);
   ScriptGroup* group = new ScriptGroup;
   group->setModStaticFields(true);
   group->setDataField("class", nullptr, "Auditorium");
   ASSERT_TRUE(group->registerObject("scripted"));
   Sim::getRootGroup()->addObject(group);
   child = make<SimObject>();
   group->addObject(child);
   group->deleteObject();
   EXPECT_EQ(gLog, (std::vector<std::string>{"child still registered"}));
}

TEST_F(SimScriptCallbackTest, OnRemoveCallbacksThatDeleteSiblingsAndTheirGroup)
{
   // Static for use in a callback without captures, and therefore cleared at the start of the
   // test.
   static std::map<std::string, int> removals;
   removals.clear();
   Con::addCommand("Doomed", "onRemove", [](SimObject* object, S32, const char**) {
      removals[object->getName()]++;
      SimGroup* hall = nullptr;
      // Once the group can no longer be found by name there is nothing more to delete, which ends
      // the recursion.
      if (!Sim::findObject("hall", hall))
         return;
      for (SimObject* sibling : *hall)
      {
         if (sibling != object && sibling->isProperlyAdded())
         {
            sibling->deleteObject();
            // Deleting the sibling changes the list being walked, so the loop must not take
            // another step after it.
            break;
         }
      }
      // Deletes the group from inside a member's removal, which may itself have been started by
      // deleting the group.
      hall->deleteObject();
   }, "", 2, 0);

   ScriptGroup* hall = make<ScriptGroup>("hall");
   for (const char* name : {"one", "two", "three", "four"})
   {
      ScriptObject* member = new ScriptObject;
      member->setModStaticFields(true);
      member->setDataField("class", nullptr, "Doomed");
      ASSERT_TRUE(member->registerObject(name));
      hall->addObject(member);
   }
   // Not a member of the hall, so it has to survive the whole cascade.
   make<ScriptObject>("outside");
   hall->deleteObject();

   for (const char* name : {"hall", "one", "two", "three", "four"})
   {
      EXPECT_EQ(Sim::findObject(name), nullptr) << name;
      if (Platform::strcmp(name, "hall") != 0)
      {
         // Exactly once: a callback that is skipped gives 0, and one repeated by the nested
         // deletes gives 2.
         EXPECT_EQ(removals[name], 1) << name;
      }
   }
   EXPECT_NE(Sim::findObject("outside"), nullptr);
}

TEST_F(SimScriptCallbackTest, ScriptsDeleteSiblingsAndGroupsFromTheirCallbacks)
{
   // Each callback notes its name and then deletes its sibling and the group if they still exist.
   // The siblings form a ring, One to Three to Two and back to One, so the deletes come round to
   // an object already being removed.
   Con::evaluate("function Victim::onRemove(%this) { $removed = $removed @ %this.getName() @ \" \";"
                 "  if (isObject(%this.sibling)) %this.sibling.delete();"
                 "  if (isObject(Crowd)) Crowd.delete(); }"
                 "function Victim::onAdd(%this) { $added = $added @ %this.getName() @ \" \"; }");
   // Started by a member, or by the group: then each member's callback deletes a
   // sibling the group is unregistering, whose own callback deletes it back.
   for (const char* trigger : {"VictimTwo.schedule(0, \"delete\");", "Crowd.schedule(0, \"delete\");"})
   {
      Con::setVariable("$added", "");
      Con::setVariable("$removed", "");
      Con::evaluate((std::string("new ScriptGroup(Crowd) {"
                                 "  new ScriptObject(VictimOne) { class = Victim; sibling = VictimThree; };"
                                 "  new ScriptObject(VictimTwo) { class = Victim; sibling = VictimOne; };"
                                 "  new ScriptObject(VictimThree) { class = Victim; sibling = VictimTwo; };"
                                 "};"
                                 "$late = schedule(10, VictimOne, \"echo\", \"never\");") +
                     trigger)
                        .c_str());
      EXPECT_STREQ(Con::getVariable("$added"), "VictimOne VictimTwo VictimThree ") << trigger;
      // Runs the delete due at 0 and passes the time of the echo due at 10, which must have been
      // cancelled by then.
      Sim::advanceTime(20);
      for (const char* name : {"Crowd", "VictimOne", "VictimTwo", "VictimThree"})
         EXPECT_EQ(Sim::findObject(name), nullptr) << trigger << name;
      const std::string removed = Con::getVariable("$removed");
      // The order of removal is left open. The total length together with the three searches below
      // shows that each name was added once and no more.
      EXPECT_EQ(removed.size(), std::string("VictimOne VictimTwo VictimThree ").size()) << trigger << removed;
      for (const char* name : {"VictimOne ", "VictimTwo ", "VictimThree "})
         EXPECT_NE(removed.find(name), std::string::npos) << trigger << name << " in " << removed;
      EXPECT_STREQ(callFunction({"isEventPending", Con::getVariable("$late")}), "0") << trigger;
      const std::vector<std::string> printed = lines();
      EXPECT_EQ(std::find(printed.begin(), printed.end(), "never"), printed.end()) << "cancelled with VictimOne";
   }
}

TEST_F(SimScriptCallbackTest, AnObjectDeletedByItsOwnOnAddIsRefused)
{
   Con::evaluate("function SelfDestruct::onAdd(%this) { %this.delete(); }"
                 "$made = new ScriptObject(Brief) { class = SelfDestruct; };");
   // The new expression yields "0", so a script does not receive the id of an object that is
   // already gone.
   EXPECT_STREQ(Con::getVariable("$made"), "0");
   EXPECT_EQ(Sim::findObject("Brief"), nullptr);
}

TEST_F(SimScriptCallbackTest, OnAddAndOnRemoveAreFoundAgainAfterEveryNamespaceChange)
{
   // Makes an object of the given classes and deletes it at once, so $calls holds what its onAdd
   // and onRemove added.
   Con::evaluate("function countCalls(%what) { $calls = $calls @ %what @ \" \"; }"
                 "function makeAndDelete(%class, %superClass) {"
                 "  (new ScriptObject() { class = %class; superClass = %superClass; }).delete(); }");
   struct Step
   {
      const char* change;
      const char* expected; ///< the callbacks one object made and deleted then runs
   };
   // The steps build on each other. Defining a function inside a package changes nothing until the
   // package is activated, and deactivating it takes onRemove away again. The callback on
   // PresenceBase has no effect yet, because the loop creates objects without a superclass.
   const Step steps[] = {
      {"", ""},
      {"function PresenceLeaf::onAdd(%this) { countCalls(add); }", "add "},
      {"package PresencePack { function PresenceLeaf::onRemove(%this) { countCalls(remove); } };", "add "},
      {"activatePackage(PresencePack);", "add remove "},
      {"deactivatePackage(PresencePack);", "add "},
      // The leaf linked below a superclass that has the callback the leaf lacks.
      {"function PresenceBase::onRemove(%this) { countCalls(baseRemove); }", "add "},
   };
   for (const Step& step : steps)
   {
      Con::evaluate(step.change);
      Con::setVariable("$calls", "");
      Con::evaluate("makeAndDelete(PresenceLeaf, \"\");");
      EXPECT_STREQ(Con::getVariable("$calls"), step.expected) << step.change;
   }
   Con::setVariable("$calls", "");
   // The first object finds onRemove through the superclass. The second has none, so a lookup
   // remembered from the first would wrongly add another "baseRemove".
   Con::evaluate("makeAndDelete(PresenceLeaf, PresenceBase); makeAndDelete(PresenceLeaf, \"\");");
   EXPECT_STREQ(Con::getVariable("$calls"), "add baseRemove add ") << "the link to the superclass came and went";
   // A named object's own namespace, given a callback while another object of its name lives.
   Con::evaluate("new ScriptObject(PresenceNamed) { class = PresenceLeaf; };"
                 "function PresenceNamed::onRemove(%this) { countCalls(namedRemove); }");
   // Cleared after the object is made, since its creation has already run the leaf's onAdd.
   Con::setVariable("$calls", "");
   Con::evaluate("PresenceNamed.delete();");
   EXPECT_STREQ(Con::getVariable("$calls"), "namedRemove ");
}
