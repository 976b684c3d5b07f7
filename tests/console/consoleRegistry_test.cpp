// Registration records and the class registry.
#include "console/core/consoleInternal.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/objects/simObject.h"
#include "harness/consoleHarness.h"

#include <algorithm>
#include <string>
#include <vector>


//------------------------------------------------------------------------------
// Classes (outside the anonymous namespace: their class records are program-wide)

class RegistryProbe : public ConsoleObject
{
   // The registration macros and the `Parent::` calls below go through this alias, so it has to
   // name the direct base class. RegistryChild sets its own to RegistryProbe for the same reason.
   typedef ConsoleObject Parent;

public:
   S32 count = 0;
   F32 values[3] = {0, 0, 0};

   // Builds the field list that the tests read back by position. Each call appends one entry, the
   // group markers and the deprecated name included, so this body yields five entries. Reordering
   // the calls breaks the index checks in FieldsAreRegisteredInOrderAfterTheParentsFields.
   static void initPersistFields()
   {
      Parent::initPersistFields();
      // The title is kept as the group name, while the entry's field name is derived from it with
      // the blank replaced: "Probe Group" becomes "Probe_Group_begingroup".
      addGroup("Probe Group", "grouped fields");
      addField("count", TypeS32, Offset(count, RegistryProbe), "how many");
      // The last argument is the element count and must match the array's length; the offset is
      // that of element 0.
      addField("values", TypeF32, Offset(values, RegistryProbe), 3);
      // Takes a place in the list, with the deprecated type, although the class has no such
      // member; no offset is given for it.
      addDeprecatedField("oldField");
      endGroup("Probe Group");
   }
   DECLARE_CONOBJECT(RegistryProbe);
};
IMPLEMENT_CONOBJECT(RegistryProbe);

class RegistryChild : public RegistryProbe
{
   typedef RegistryProbe Parent;

public:
   S32 extra = 0;
   static void initPersistFields()
   {
      // Runs first so that the inherited entries come before "extra". Without it the child's list
      // would hold "extra" alone.
      Parent::initPersistFields();
      addField("extra", TypeS32, Offset(extra, RegistryChild));
   }
   DECLARE_CONOBJECT(RegistryChild);
};
IMPLEMENT_CONOBJECT(RegistryChild);

// A class that registers no fields. It also serves as the creatable type behind the network
// records below, which differ only in name, group and type.
class RegistryEmpty : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   DECLARE_CONOBJECT(RegistryEmpty);
};
IMPLEMENT_CONOBJECT(RegistryEmpty);

// Network class ids are numbered per (group, type). The engine's own networked classes
// only use group 0, so the groups 1-3 belong to these records.
static ConcreteClassRep<RegistryEmpty> gNetA("TestNetA", BIT(3), AbstractClassRep::NetClassTypeObject, 0);
// Same letters as TestNetA except for the case of the first. It is defined before gNetB but sorts
// after it, so a numbering by definition order or one that ignored case would show up in the id
// test.
static ConcreteClassRep<RegistryEmpty> gNetLowerA("testNetA", BIT(3), AbstractClassRep::NetClassTypeObject, 0);
static ConcreteClassRep<RegistryEmpty> gNetB("TestNetB", BIT(3), AbstractClassRep::NetClassTypeObject, 0);
// Four records share group 2 and the datablock type because four is where the id width grows: the
// test expects 3 bits here and 2 bits for the three classes of group 3.
static ConcreteClassRep<RegistryEmpty> gFour1("TestFour1", BIT(2), AbstractClassRep::NetClassTypeDataBlock, 0);
static ConcreteClassRep<RegistryEmpty> gFour2("TestFour2", BIT(2), AbstractClassRep::NetClassTypeDataBlock, 0);
static ConcreteClassRep<RegistryEmpty> gFour3("TestFour3", BIT(2), AbstractClassRep::NetClassTypeDataBlock, 0);
static ConcreteClassRep<RegistryEmpty> gFour4("TestFour4", BIT(2), AbstractClassRep::NetClassTypeDataBlock, 0);
// The only record of group 1, filed under the event type. That leaves group 1 with no class of
// type 0, which the count and creation tests rely on.
static ConcreteClassRep<RegistryEmpty> gOne("TestOne", BIT(1), AbstractClassRep::NetClassTypeEvent,
                                     AbstractClassRep::NetEventDirClientToServer);

// Two records of one name: the one constructed last is found first.
class DuplicateFirst : public RegistryEmpty
{
};
// A type of its own, so that a dynamic_cast on the created object tells which of the two records
// made it.
class DuplicateSecond : public RegistryEmpty
{
};
// Statics of one source file are constructed in the order of their definitions, so gDupSecond
// below is the later one. Swapping the two lines would reverse the outcome of the creation test.
static ConcreteClassRep<DuplicateFirst> gDupFirst("RegistryDuplicate", 0, AbstractClassRep::NetClassTypeNone, 0);
static ConcreteClassRep<DuplicateSecond> gDupSecond("RegistryDuplicate", 0, AbstractClassRep::NetClassTypeNone, 0);

namespace
{
//------------------------------------------------------------------------------
// Functions

const char* firstDuplicate(SimObject*, S32, const char**)
{
   return "first";
}
const char* secondDuplicate(SimObject*, S32, const char**)
{
   return "second";
}
// Both records claim one function name, and the callback of this one, constructed first, is the
// one expected to answer. Class records behave the other way round: there the last constructed
// wins.
ConsoleConstructor gDuplicate1(nullptr, "registryDuplicateFn", firstDuplicate, "", 1, 1);
ConsoleConstructor gDuplicate2(nullptr, "registryDuplicateFn", secondDuplicate, "", 1, 1);

// The begin and end macros each leave a marker entry in the namespace, so two methods between them
// make four entries.
ConsoleMethodGroupBegin(RegistryOrder, Tools, "The tools group.");
// The two numbers are the least and greatest argument counts, with the function's own name counted
// as argv[0]. So 2, 2 means exactly one real argument, found in argv[1].
ConsoleStaticMethod(RegistryOrder, toolOne, S32, 2, 2, "(n)")
{
   return atoi(argv[1]) + 1;
}
ConsoleStaticMethod(RegistryOrder, toolTwo, bool, 1, 1, "()")
{
   return true;
}
ConsoleMethodGroupEnd(RegistryOrder, Tools);

ConsoleFunction(registryEcho, const char*, 2, 2, "(text)")
{
   return argv[1];
}

ConsoleFunction(registryTenth, F32, 1, 1, "()")
{
   // A value small enough that the text form switches to an exponent, which pins down how float
   // results are printed.
   return 1e-5f;
}

// A maximum of 0 below the minimum of 1 means no upper limit: the callback test passes five
// entries and expects no complaint.
ConsoleFunction(registryNothing, void, 1, 0, "()") {}

// Finds a function of the global namespace. The name is interned first because lookups compare
// string table pointers, not characters. Most callers use the result at once, so the name must be
// a registered one.
Namespace::Entry* globalEntry(const char* name)
{
   return Namespace::global()->lookup(StringTable->insert(name));
}

// Copies the names into std::string in list order, so that a whole list can be compared by text
// instead of by interned pointer.
std::vector<std::string> fieldNames(const AbstractClassRep::FieldList& list)
{
   std::vector<std::string> names;
   for (const AbstractClassRep::Field& field : list)
      names.push_back(field.pFieldname);
   return names;
}

// Adds nothing to the shared fixture; it only gives these tests their suite name. The `capture`
// they read comes from the base class.
class ConsoleRegistryTest : public morvel::test::ConsoleTest
{
};
} // namespace

// Two callbacks return different words, so the result of the call shows which record the namespace
// kept.
TEST_F(ConsoleRegistryTest, RecordsOfTheSameNameLetTheEarlierInitialisedWin)
{
   Namespace::Entry* entry = globalEntry("registryDuplicateFn");
   ASSERT_NE(entry, nullptr);
   const char* argv[] = {"registryDuplicateFn"};
   EXPECT_STREQ(entry->execute(1, argv, &gEvalState), "first");
}

TEST_F(ConsoleRegistryTest, NamespaceListsEntriesInInitialisationOrderWithGroupUsageRepeated)
{
   Namespace* ns = Con::lookupNamespace("RegistryOrder");
   std::vector<Namespace::Entry*> entries;
   for (Namespace::Entry* walk = ns->mEntryList; walk; walk = walk->mNext)
      entries.push_back(walk);
   // Has to stop the test on failure, as the checks below index entries 0 to 3.
   ASSERT_EQ(entries.size(), 4u);
   EXPECT_EQ(entries[0]->mType, Namespace::Entry::GroupMarker);
   EXPECT_STREQ(entries[1]->mFunctionName, "toolOne");
   EXPECT_STREQ(entries[2]->mFunctionName, "toolTwo");
   EXPECT_EQ(entries[3]->mType, Namespace::Entry::GroupMarker);
   for (Namespace::Entry* marker : {entries[0], entries[3]})
   {
      EXPECT_STREQ(marker->cb.mGroupName, "Tools");
      EXPECT_STREQ(marker->mUsage, "The tools group.");
      // rfind with start position 0 can match only at the very beginning, so a result of 0 means
      // the name starts with "Tools_". The rest of the name is left open.
      EXPECT_EQ(std::string(marker->mFunctionName).rfind("Tools_", 0), 0u);
   }
   // Compares pointers. Both markers belong to one group, yet need separate names to be told apart
   // within the namespace.
   EXPECT_NE(entries[0]->mFunctionName, entries[3]->mFunctionName);
}

// Runs one callback of each return kind and checks the text it becomes: 41 + 1 gives "42", true
// gives "1", a string passes through, a float is shortened and void gives an empty string.
TEST_F(ConsoleRegistryTest, CallbackKindsFormatTheirResults)
{
   const char* one[] = {"toolOne", "41"};
   const char* two[] = {"toolTwo"};
   const char* echo[] = {"registryEcho", "hello"};
   Namespace* ns = Con::lookupNamespace("RegistryOrder");
   EXPECT_STREQ(ns->lookup(StringTable->insert("toolOne"))->execute(2, one, &gEvalState), "42");
   EXPECT_STREQ(ns->lookup(StringTable->insert("toolTwo"))->execute(1, two, &gEvalState), "1");
   EXPECT_STREQ(globalEntry("registryEcho")->execute(2, echo, &gEvalState), "hello");
   const char* tenth[] = {"registryTenth"};
   EXPECT_STREQ(globalEntry("registryTenth")->execute(1, tenth, &gEvalState), "1e-05");
   const char* nothing[] = {"registryNothing", "any", "number", "of", "arguments"};
   EXPECT_STREQ(globalEntry("registryNothing")->execute(5, nothing, &gEvalState), "");
   // No output at all proves that each argument count above was accepted, the five entries for
   // registryNothing included.
   EXPECT_TRUE(capture.messages().empty());
}

// Three entries go to a function that takes exactly two. The callback must not run, which shows as
// an empty result where "a" would otherwise come back, and two messages must appear.
TEST_F(ConsoleRegistryTest, WrongArgumentCountPrintsUsageAndRunsNothing)
{
   const char* argv[] = {"registryEcho", "a", "b"};
   EXPECT_STREQ(globalEntry("registryEcho")->execute(3, argv, &gEvalState), "");
   ASSERT_EQ(capture.messages().size(), 2u);
   // A global function has no namespace name to print, hence the "(null)" before the colons.
   EXPECT_EQ(capture.texts()[0], "(null)::registryEcho - wrong number of arguments.");
   EXPECT_EQ(capture.texts()[1], "usage: (text)");
   EXPECT_EQ(capture.messages()[0].level, U32(ConsoleLogEntry::Warning));
}

TEST_F(ConsoleRegistryTest, ClassesGetNamespacesAndParentLinks)
{
   AbstractClassRep* probe = AbstractClassRep::findClassRep("RegistryProbe");
   AbstractClassRep* child = AbstractClassRep::findClassRep("RegistryChild");
   ASSERT_TRUE(probe && child);
   EXPECT_EQ(probe->getNameSpace(), Con::lookupNamespace("RegistryProbe"));
   // The link runs both ways: the record knows its namespace and the namespace points back at the
   // record.
   EXPECT_EQ(probe->getNameSpace()->mClassRep, probe);
   // The namespace chain mirrors the C++ inheritance, which is what lets a lookup on the child
   // reach the parent's methods.
   EXPECT_EQ(child->getNameSpace()->getParent(), probe->getNameSpace());
   EXPECT_FALSE(probe->dynamicFieldsCollapsed);
}

// Reads the child's list, which holds the five entries of RegistryProbe followed by its own
// "extra". The positions used below (0, 3 and 4) follow from that order.
TEST_F(ConsoleRegistryTest, FieldsAreRegisteredInOrderAfterTheParentsFields)
{
   AbstractClassRep* child = AbstractClassRep::findClassRep("RegistryChild");
   const AbstractClassRep::FieldList& fields = child->getFieldList();
   EXPECT_EQ(fieldNames(fields), (std::vector<std::string>{"Probe_Group_begingroup", "count", "values", "oldField",
                                                            "Probe_Group_endgroup", "extra"}));
   const AbstractClassRep::Field& begin = fields[0];
   EXPECT_EQ(begin.type, AbstractClassRep::StartGroupFieldType);
   EXPECT_STREQ(begin.pGroupname, "Probe Group");
   EXPECT_STREQ(begin.pFieldDocs, "grouped fields");
   EXPECT_FALSE(begin.groupCollapsed);
   EXPECT_EQ(fields[4].type, AbstractClassRep::EndGroupFieldType);
   EXPECT_EQ(fields[4].pFieldDocs, nullptr);
   EXPECT_EQ(fields[3].type, AbstractClassRep::DeprecatedFieldType);

   const AbstractClassRep::Field* values = child->findField(StringTable->insert("values"));
   ASSERT_NE(values, nullptr);
   EXPECT_EQ(values->elementCount, 3);
   // The field was registered with its offset in RegistryProbe. Under single inheritance the base
   // part starts at the same address, so the offset within RegistryChild has to be equal.
   EXPECT_EQ(values->offset, U32(Offset(values, RegistryChild)));
   EXPECT_EQ(child->findField("values"), nullptr) << "lookup is by interned pointer";

   AbstractClassRep* empty = AbstractClassRep::findClassRep("RegistryEmpty");
   EXPECT_TRUE(empty->getFieldList().empty());
   // The name is interned and is a real field of RegistryProbe, so the null result shows that a
   // search stays within its own class.
   EXPECT_EQ(empty->findField(StringTable->insert("count")), nullptr);
}

TEST_F(ConsoleRegistryTest, EveryClassFindsTheFirstFieldOfEachNameAndNoOther)
{
   // Fields are found through an index by name: for every class, each name finds the
   // first field of that name in the list, and names of no field of the class find none.
   const StringTableEntry missing[] = {StringTable->insert("registryNoSuchField"), StringTable->insert("class"),
                                       StringTable->insert("extra")};
   // Walks every registered class, the engine's own as well as those defined here, so a new class
   // is covered without touching this test.
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      for (const AbstractClassRep::Field& field : fields)
      {
         const auto first = std::find_if(fields.begin(), fields.end(), [&](const AbstractClassRep::Field& other) {
            return other.pFieldname == field.pFieldname;
         });
         // Compares addresses: findField must return a pointer into the class's own list, and for
         // a repeated name the earliest entry.
         EXPECT_EQ(rep->findField(field.pFieldname), &*first) << rep->getClassName() << "." << field.pFieldname;
      }
      for (StringTableEntry name : missing)
      {
         // The expected answer is computed by a linear scan, not fixed, because "extra" is a real
         // field of RegistryChild and absent from RegistryProbe.
         const bool listed = std::any_of(fields.begin(), fields.end(),
                                         [&](const AbstractClassRep::Field& field) { return field.pFieldname == name; });
         EXPECT_EQ(rep->findField(name) != nullptr, listed) << rep->getClassName() << "." << name;
      }
   }
}

// Ids start at 0 within each pair of group and type and follow the sorted names. The bit size is
// wide enough for the count itself, not just for the highest id: 3 classes give 2 bits, 4 give 3
// and 1 gives 1.
TEST_F(ConsoleRegistryTest, ClassIdsFollowNameOrderAndBitSizesCoverTheCount)
{
   EXPECT_EQ(gNetA.getClassId(3), 0);
   EXPECT_EQ(gNetB.getClassId(3), 1);
   EXPECT_EQ(gNetLowerA.getClassId(3), 2) << "upper case sorts before lower case";
   // The record's mask names group 3 only, and -1 is the answer for a group it does not belong to.
   EXPECT_EQ(gNetA.getClassId(0), -1);
   EXPECT_EQ(AbstractClassRep::getClassCount(3, 0), 3u);
   EXPECT_EQ(AbstractClassRep::getClassBitSize(3, 0), 2u);
   EXPECT_EQ(AbstractClassRep::getClassBitSize(2, 1), 3u);
   EXPECT_EQ(AbstractClassRep::getClassBitSize(1, 2), 1u);
   EXPECT_EQ(AbstractClassRep::getClassCount(1, 0), 0u);
   EXPECT_EQ(gOne.getNetEventDir(), AbstractClassRep::NetEventDirClientToServer);
   EXPECT_EQ(AbstractClassRep::netClassGroupCheckWord[0], 0xFFFFFFFFu);
   EXPECT_EQ(AbstractClassRep::netClassGroupCheckWord[1], 0u);
}

TEST_F(ConsoleRegistryTest, CreateByIdsRefusesIdsOutOfRange)
{
   // Group 3 holds ids 0 to 2, so this is the last valid one; the first case below asks for the
   // next.
   ConsoleObject* made = AbstractClassRep::createByIds(3, 0, 2);
   EXPECT_NE(made, nullptr);
   delete made;

   struct Case
   {
      // In turn: one id past the end, a group past the last, a type past the last, a valid pair
      // with no classes, and the largest id, which would be -1 if read as signed.
      U32 group, type, id;
   } cases[] = {{3, 0, 3}, {4, 0, 0}, {0, 3, 0}, {1, 0, 0}, {3, 0, 0xFFFFFFFFu}};
   for (const Case& c : cases)
   {
      // Clears the output per case, so that each refusal must log exactly one error of its own.
      capture.clear();
      EXPECT_EQ(AbstractClassRep::createByIds(c.group, c.type, c.id), nullptr);
      EXPECT_EQ(capture.messages().size(), 1u);
      EXPECT_EQ(capture.messages()[0].level, U32(ConsoleLogEntry::Error));
   }
}

TEST_F(ConsoleRegistryTest, CreateByNameIsCaseSensitiveAndPrefersTheLastConstructed)
{
   ConsoleObject* made = AbstractClassRep::createByName("RegistryDuplicate");
   // The cast succeeds only if gDupSecond made the object. It also gives null for a null pointer,
   // so a failed creation is caught here too.
   EXPECT_NE(dynamic_cast<DuplicateSecond*>(made), nullptr);
   delete made;
   EXPECT_EQ(AbstractClassRep::createByName("registryduplicate"), nullptr);
   EXPECT_EQ(AbstractClassRep::createByName("NoSuchClass"), nullptr);

   ConsoleObject* probe = AbstractClassRep::createByName("RegistryChild");
   ASSERT_NE(probe, nullptr);
   EXPECT_STREQ(probe->getClassName(), "RegistryChild");
   delete probe;
}

TEST_F(ConsoleRegistryTest, AClassRegisteredAfterLookupsIsFoundByName)
{
   // Lookups by name go through an index of the classes: a class registered after it was
   // made, under a new name or a taken one, is found as the newest of its name.
   EXPECT_EQ(AbstractClassRep::findClassRep("RegistryLate"), nullptr);
   // A static local is constructed when control reaches it, hence after the lookup above. Static
   // storage also keeps the record alive after the test, as the class list goes on referring to
   // it.
   static ConcreteClassRep<RegistryEmpty> late("RegistryLate", 0, AbstractClassRep::NetClassTypeNone, 0);
   EXPECT_EQ(AbstractClassRep::findClassRep("RegistryLate"), &late);
   static ConcreteClassRep<RegistryEmpty> later("RegistryLate", 0, AbstractClassRep::NetClassTypeNone, 0);
   EXPECT_EQ(AbstractClassRep::findClassRep("RegistryLate"), &later);
}

//------------------------------------------------------------------------------
// Methods on objects

class RegistryMethodProbe : public SimObject
{
   typedef SimObject Parent;

public:
   S32 base = 40;
   DECLARE_CONOBJECT(RegistryMethodProbe);
};
IMPLEMENT_CONOBJECT(RegistryMethodProbe);

// For a method argv[0] is the name and argv[1] the object's id, so a count of 3 means one real
// argument, in argv[2]. `object` is the receiver, already converted to the class.
ConsoleMethod(RegistryMethodProbe, addToBase, S32, 3, 3, "(n)")
{
   return object->base + atoi(argv[2]);
}

namespace
{
// Calls one entry with the same argv on three receivers: a matching object, a plain SimObject and
// none. Only the first runs the method, giving 40 + 2 = 42; the others yield "0" and a message.
TEST_F(ConsoleRegistryTest, MethodsRunOnObjectsOfTheirClassOnly)
{
   Namespace* ns = Con::lookupNamespace("RegistryMethodProbe");
   EXPECT_EQ(ns->getParent(), Con::lookupNamespace("SimObject"));
   Namespace::Entry* entry = ns->lookup(StringTable->insert("addToBase"));
   ASSERT_NE(entry, nullptr);
   // The "0" only fills the place of the object id. The receiver is taken from
   // gEvalState.thisObject, which is why the results differ although argv does not.
   const char* argv[] = {"addToBase", "0", "2"};

   RegistryMethodProbe probe;
   SimObject plain;
   // The evaluation state is global and is about to point at objects on this stack, so the old
   // receiver is put back before they go out of scope.
   SimObject* saved = gEvalState.thisObject;
   gEvalState.thisObject = &probe;
   EXPECT_STREQ(entry->execute(3, argv, &gEvalState), "42");
   gEvalState.thisObject = &plain;
   EXPECT_STREQ(entry->execute(3, argv, &gEvalState), "0");
   gEvalState.thisObject = nullptr;
   EXPECT_STREQ(entry->execute(3, argv, &gEvalState), "0");
   gEvalState.thisObject = saved;
   // Two equal messages, one for the object of the wrong class and one for the missing object; the
   // successful call adds none.
   EXPECT_EQ(capture.texts(), std::vector<std::string>(2, "RegistryMethodProbe::addToBase - the object is not a "
                                                          "RegistryMethodProbe."));
}
} // namespace
