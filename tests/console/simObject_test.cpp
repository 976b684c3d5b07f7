// Objects: fields by name, the dynamic field dictionary, names and ids, delete
// notifications and weak references, and the object written back as script.
#include "console/objects/fieldElementNames.h"
#include "console/objects/scriptObjects.h"
#include "console/objects/simFieldDictionary.h"
#include "simTestSupport.h"

#include <algorithm>
#include <sanitizer/asan_interface.h>

// Notification lines in the order they arrive. The vector outlives a single test, so SetUp empties
// it before the next one compares against it.
static std::vector<std::string> gEvents;

/// Keeps "checked" at 10 or below and counts its calls.
class ClampValidator : public TypeValidator
{
public:
   // typePtr is the address of the field's own storage, so writing through it changes the object
   // in place: 40 arrives and 10 stays. The cast holds just for S32 fields, so do not attach this
   // validator to a field of another type.
   void validateType(SimObject*, void* typePtr) override
   {
      // Counted before the clamp, so a call that leaves the value alone counts too. That is how a
      // test can see validation run when nothing was assigned.
      calls++;
      S32* value = static_cast<S32*>(typePtr);
      *value = std::min(*value, 10);
   }
   S32 calls = 0;
};
// The field registration takes this object's address, so it has static lifetime. All FieldProbe
// objects share it, and its count adds up over them until SetUp resets it.
static ClampValidator gClamp;

// Has one registered field for each path a write can take: a scalar, an array, a validated value,
// a filename and a deprecated name. Each change notification is recorded, so tests can tell a
// write through the registered path from a copy or a dynamic field.
class FieldProbe : public SimObject
{
   typedef SimObject Parent;

public:
   S32 single = 0;
   S32 pair[2] = {0, 0};
   S32 checked = 0;
   // A bare pointer that the probe neither copies nor frees. Whatever is stored here has to
   // outlive the object, such as a literal or a string table entry.
   const char* file = "";
   // One entry per notification, repeats included, so both the order and the number of writes can
   // be checked.
   std::vector<std::string> modified;

   // The parent's fields are registered first, so the probe keeps what SimObject declares and adds
   // its own after them.
   static void initPersistFields()
   {
      Parent::initPersistFields();
      addField("single", TypeS32, Offset(single, FieldProbe));
      // The element count of 2 makes indexes 0 and 1 valid. Reading the field without an index
      // gives an empty string, not element 0.
      addField("pair", TypeS32, Offset(pair, FieldProbe), 2);
      // A group adds marker entries to the field list, such as "Limits_begingroup". They can be
      // looked up by name but hold no value, and a write to one must be ignored.
      addGroup("Limits");
      addFieldV("checked", TypeS32, Offset(checked, FieldProbe), &gClamp);
      endGroup("Limits");
      addField("file", TypeFilename, Offset(file, FieldProbe));
      // A deprecated name has no member behind it: it reads as empty, and a write to it is
      // swallowed without becoming a dynamic field.
      addDeprecatedField("oldThing");
   }
   void onStaticModified(const char* fieldName) override { modified.push_back(fieldName); }

   DECLARE_CONOBJECT(FieldProbe);
};
IMPLEMENT_CONOBJECT(FieldProbe);

/// Records the objects it is told about.
class Watcher : public SimObject
{
   typedef SimObject Parent;

public:
   // Both names go straight into std::string, and getName() returns null for an unnamed object.
   // Watchers and the objects they watch therefore need names in these tests.
   void onDeleteNotify(SimObject* object) override
   {
      gEvents.push_back(std::string(getName()) + " told of " + object->getName());
   }
   DECLARE_CONOBJECT(Watcher);
};
IMPLEMENT_CONOBJECT(Watcher);

namespace
{

class SimObjectTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      gEvents.clear();
      gClamp.calls = 0;
   }
   // Turns on access to registered fields by name, which is off after a plain make<FieldProbe>().
   // Without the flag, setDataField("single", ...) would create a dynamic field and leave the
   // member untouched. Scripts reach the object under the name "probe".
   FieldProbe* probe()
   {
      FieldProbe* object = make<FieldProbe>("probe");
      object->setModStaticFields(true);
      return object;
   }
};
} // namespace

TEST_F(SimObjectTest, ReadsRegisteredFieldsByIndexRules)
{
   FieldProbe* object = probe();
   object->single = 5;
   object->pair[0] = 3;
   object->pair[1] = 7;
   struct Case
   {
      const char* field;
      const char* index;
      const char* expected;
   };
   // A scalar accepts a null, empty or "0" index and rejects "1". The array needs an index within
   // its two elements, so null, "5" and "-1" all read as empty. Unknown and deprecated names read
   // as empty too, without an error.
   const Case cases[] = {
       {"single", nullptr, "5"}, {"SINGLE", "", "5"},  {"single", "0", "5"}, {"single", "1", ""},
       {"pair", nullptr, ""},    {"pair", "1", "7"},   {"pair", "5", ""},    {"pair", "-1", ""},
       {"missing", nullptr, ""}, {"oldThing", nullptr, ""},
   };
   for (const Case& c : cases)
      EXPECT_STREQ(object->getDataField(c.field, c.index), c.expected) << c.field << "[" << (c.index ? c.index : "null") << "]";
}

TEST_F(SimObjectTest, SettingOutOfRangeStillValidatesAndNotifies)
{
   FieldProbe* object = probe();
   // The order is assign, validate, notify: 40 is stored, the validator cuts it to 10, and then
   // "checked" is recorded.
   object->setDataField("checked", nullptr, "40");
   EXPECT_EQ(object->checked, 10) << "the validator clamps after the assignment";
   // Index 3 lies outside a single-element field, so the 2 is not stored. The validator and the
   // notification still run, which brings gClamp.calls to 2.
   object->setDataField("checked", "3", "2");
   // The same for an array with a negative index: neither element changes, yet "pair" is recorded.
   // The field has no validator, so the call count stays where it was.
   object->setDataField("pair", "-1", "9");
   EXPECT_EQ(object->checked, 10);
   EXPECT_EQ(object->pair[0], 0);
   EXPECT_EQ(object->pair[1], 0);
   EXPECT_EQ(gClamp.calls, 2);
   EXPECT_EQ(object->modified, (std::vector<std::string>{"checked", "checked", "pair"}));

   // Markers and deprecated fields are ignored entirely, and static names never
   // reach the dynamic dictionary.
   object->setDataField("Limits_begingroup", nullptr, "1");
   object->setDataField("oldThing", nullptr, "1");
   object->setDataField("single", nullptr, "4");
   // Three entries from the writes above plus one for "single"; the marker and the deprecated name
   // added none.
   EXPECT_EQ(object->modified.size(), 4u);
   // The dictionary is created by the first dynamic field, so a null pointer proves that no write
   // above fell through to it.
   EXPECT_EQ(object->getFieldDictionary(), nullptr);
}

TEST_F(SimObjectTest, DynamicFieldsIgnoreCaseAndCountChanges)
{
   SimObject* object = make<SimObject>();
   object->setDataField("Color", nullptr, "red");
   DynamicFieldDictionary* fields = object->getFieldDictionary();
   ASSERT_NE(fields, nullptr);
   // The baseline for the counts below. Adding or removing a field moves the count by one, while
   // giving an existing field a new value does not.
   const U32 afterAdd = fields->getChangeCount();
   object->setDataField("COLOR", nullptr, "blue");
   EXPECT_EQ(fields->getChangeCount(), afterAdd) << "replacing keeps the count";
   EXPECT_STREQ(object->getDataField("color", nullptr), "blue");

   // A dynamic field with an index is stored under the joined name, here "pos2". It is a new
   // field, so the count becomes afterAdd + 1.
   object->setDataField("pos", "2", "1 2");
   EXPECT_STREQ(object->getDataField("POS2", nullptr), "1 2");
   EXPECT_STREQ(object->getDataField("pos", "2"), "1 2");

   // Storing an empty string removes the field. With the add of "pos2" this makes afterAdd + 2,
   // and the dictionary then returns null, not an empty text.
   object->setDataField("color", nullptr, "");
   EXPECT_EQ(fields->getChangeCount(), afterAdd + 2);
   EXPECT_EQ(fields->getFieldValue("color"), nullptr);
   object->setDataField("color", nullptr, "");
   EXPECT_EQ(fields->getChangeCount(), afterAdd + 2) << "removing a missing field changes nothing";

   // Without the by-name flag a registered field name is just a dynamic field.
   FieldProbe* plain = make<FieldProbe>();
   plain->setDataField("single", nullptr, "8");
   EXPECT_EQ(plain->single, 0);
   EXPECT_STREQ(plain->getDataField("single", nullptr), "8");
}

TEST_F(SimObjectTest, IndexedFieldsAreTheFieldsOfTheJoinedName)
{
   SimObject* object = make<SimObject>();
   // Each index reaches the field named by its exact text, a remembered whole number or not,
   // with two slots taking turns over the same indexes.
   const char* const indexes[] = {"0", "7", "017", "17", "-1", "x", "123456789", "1234567890", "99999999999"};
   const char* const slots[] = {"slot", "other"};
   // Everything is written before anything is read, so two indexes that were wrongly taken for the
   // same field would overwrite each other. "17" and "017", for example, must stay apart as slot17
   // and slot017.
   for (const char* index : indexes)
      for (const char* slot : slots)
         object->setDataField(slot, index, (std::string(slot) + "=" + index).c_str());
   // The second pass repeats the reads once the joined names have been met, so a remembered name
   // has to give the same field as a freshly made one.
   for (int pass = 0; pass < 2; pass++)
      for (const char* index : indexes)
         for (const char* slot : slots)
         {
            const std::string value = std::string(slot) + "=" + index;
            EXPECT_STREQ(object->getDataField(slot, index), value.c_str()) << slot << index;
            std::string joined = std::string(slot) + index;
            // Dynamic field names ignore case, so the upper-case joined name must find the same
            // value as the slot and index pair.
            std::transform(joined.begin(), joined.end(), joined.begin(), ::toupper);
            EXPECT_STREQ(object->getDataField(joined.c_str(), nullptr), value.c_str()) << joined;
         }
}

TEST_F(SimObjectTest, IndexedFieldNamesComeFromTheLivingStringTable)
{
   StringTableClass* kept = StringTable;
   const StringTableEntry slot = kept->insert("pos");
   // Compares pointers, not texts: the joined name must be the very entry that the table interned.
   EXPECT_EQ(fieldElementName(slot, "2"), kept->insert("pos2"));
   // A table made since holds none of the names remembered: they are made again in it.
   StringTable = new StringTableClass;
   // slot still points into the kept table. Its text is enough to build the name, but the result
   // has to be an entry of the current table.
   const StringTableEntry made = fieldElementName(slot, "2");
   EXPECT_EQ(made, StringTable->lookup("pos2"));
   EXPECT_NE(made, kept->lookup("pos2"));
   // The temporary table goes before the global is put back, and made must not be used after this,
   // since it pointed into that table.
   delete StringTable;
   StringTable = kept;
   { StringTableClass newer; } // the kept table's names are made again from here on, too
   EXPECT_EQ(fieldElementName(slot, "2"), kept->lookup("pos2"));
}

TEST_F(SimObjectTest, LockedAndHiddenReadDynamicFields)
{
   SimObject* object = make<SimObject>();
   EXPECT_FALSE(object->isLocked());
   object->setLocked(true);
   // The flag is an ordinary dynamic field holding "true". It can be set from the other side as
   // well: below, "1" stored in "hidden" is read as true.
   EXPECT_STREQ(object->getDataField("locked", nullptr), "true");
   EXPECT_TRUE(object->isLocked());
   object->setDataField("hidden", nullptr, "1");
   EXPECT_TRUE(object->isHidden());
}

TEST_F(SimObjectTest, AssignFieldsFromCopiesStaticFieldsOfTheSameClassAndAllDynamicOnes)
{
   FieldProbe* parent = probe();
   parent->single = 6;
   parent->pair[1] = 2;
   parent->checked = 30; // above the validator's limit: copying does not validate
   parent->setDataField("extra", nullptr, "x");
   // A stack object that is never registered: copying fields needs neither an id nor a name.
   FieldProbe child;
   child.assignFieldsFrom(parent);
   EXPECT_EQ(child.single, 6);
   EXPECT_EQ(child.pair[1], 2);
   EXPECT_EQ(child.checked, 30);
   // The copy bypasses the notification as well as the validator, so code that relies on
   // onStaticModified does not hear of it.
   EXPECT_TRUE(child.modified.empty());
   EXPECT_STREQ(child.getDataField("extra", nullptr), "x");

   // SimObject is not the parent's class, so the registered fields are skipped. They do not turn
   // into dynamic fields either, and "single" stays empty while "extra" comes across.
   SimObject other;
   other.assignFieldsFrom(parent);
   EXPECT_STREQ(other.getDataField("extra", nullptr), "x");
   EXPECT_STREQ(other.getDataField("single", nullptr), "");
}

TEST_F(SimObjectTest, NamesAndIds)
{
   SimObject* object = make<SimObject>("first");
   EXPECT_EQ(Sim::findObject("first"), object);
   // Both texts mean "no name". The first pass takes "first" away; the second checks that "-1"
   // does not become a name on the now nameless object.
   for (const char* none : {"", "-1"})
   {
      object->assignName(none);
      EXPECT_EQ(object->getName(), nullptr);
      EXPECT_EQ(Sim::findObject("first"), nullptr);
   }
   object->assignName("again");
   EXPECT_EQ(Sim::findObject("AGAIN"), object);

   SimObject* other = make<SimObject>();
   const char* firstText = object->getIdString();
   const char* secondText = other->getIdString();
   // Compares the two pointers. The second call has overwritten the first object's id, so
   // firstText now reads as the id of other. Copy the text before asking for another one.
   EXPECT_EQ(firstText, secondText) << "one shared buffer";
   EXPECT_EQ(std::to_string(other->getId()), firstText);

   const SimObjectId oldId = object->getId();
   // Changing the id moves the object's entry in the id lookup: the new number finds it, and the
   // old one finds nothing.
   object->setId(5000);
   EXPECT_EQ(Sim::findObject(5000), object);
   EXPECT_EQ(Sim::findObject(oldId), nullptr);
}

TEST_F(SimObjectTest, RememberedLookupsOfIdTextsAgreeWithPlainOnes)
{
   SimObject* object = make<SimObject>("idShaped");
   const std::string id = std::to_string(object->getId());
   // Texts around the edges of "a plain id": leading zeros, a trailing letter, a path below the
   // object, zero, a number too long for 32 bits, and a name. Whatever the plain lookup makes of
   // each, the remembering one must agree.
   for (const std::string& text : {id, "00" + id, id + "x", id + "/none", std::string("0"), std::string("1234567890123"),
                                   std::string("idShaped")})
   {
      EXPECT_EQ(Sim::findObjectRemembered(text.c_str()), Sim::findObject(text.c_str())) << text;
      // The second lookup of the same text, this time with its length given, so an answer
      // remembered by the call above is tested as well.
      EXPECT_EQ(Sim::findObjectRemembered(text.c_str(), U32(text.size())), Sim::findObject(text.c_str())) << text;
   }
   EXPECT_EQ(Sim::findObjectRemembered(id.c_str()), object);
   object->setId(5001);
   // The old id was looked up just before the change, so a remembered answer that outlived setId
   // would return the object here.
   EXPECT_EQ(Sim::findObjectRemembered(id.c_str()), nullptr);
   EXPECT_EQ(Sim::findObjectRemembered("5001"), object);
}

TEST_F(SimObjectTest, ScriptsAskWhetherAnObjectIsOfAClass)
{
   make<FieldProbe>("probe");
   const struct
   {
      const char* className;
      const char* expected;
   } cases[] = {{"FieldProbe", "1"}, {"SimObject", "1"}, {"Watcher", "0"}, {"NoSuchClass", "0"}, {"", "0"}};
   // The class itself and its base class answer "1". A class that exists but is unrelated, an
   // unknown name and an empty name all answer "0".
   for (const auto& c : cases)
      EXPECT_STREQ(Con::evaluate((std::string("return probe.isMemberOfClass(\"") + c.className + "\");").c_str()),
                   c.expected)
         << c.className;
}

TEST_F(SimObjectTest, DeletionTellsWatchersMostRecentFirstAndClearsWeakReferences)
{
   SimObject* watched = make<SimObject>("watched");
   Watcher* first = make<Watcher>("first");
   Watcher* second = make<Watcher>("second");
   Watcher* gone = make<Watcher>("gone");
   first->deleteNotify(watched);
   second->deleteNotify(watched);
   gone->deleteNotify(watched);
   gone->deleteObject(); // it watched: it leaves the watched object's list silently

   SimObjectPtr<SimObject> ref(watched);
   SimObjectPtr<SimObject> copy = ref;
   // Assigning first has to take this reference off the watched object's list. Otherwise the
   // deletion below would clear a pointer that no longer refers to it.
   SimObjectPtr<SimObject> moved(watched);
   moved = first; // re-pointed: no longer cleared by the watched object
   watched->unregisterReference(nullptr); // no such record: ignored
   first->clearNotify(second);            // no such watch: ignored

   watched->deleteObject();
   // The latest registration is told first, so second comes before first. Nothing from gone
   // appears, because it was deleted before the object it watched.
   EXPECT_EQ(gEvents, (std::vector<std::string>{"second told of watched", "first told of watched"}));
   EXPECT_TRUE(ref.isNull());
   EXPECT_TRUE(copy.isNull());
   EXPECT_EQ(moved.getObject(), first);
}

TEST_F(SimObjectTest, RecycledObjectMemoryServesEveryClassAndStaysCheckedWhileFree)
{
   // Objects of different sizes take turns in recycled memory, each keeping its own fields.
   for (int round = 0; round < 3; round++)
   {
      SimObject* plain = make<SimObject>();
      FieldProbe* probed = probe();
      plain->setDataField("tag", nullptr, "plain");
      probed->setDataField("single", nullptr, "4");
      EXPECT_STREQ(plain->getDataField("tag", nullptr), "plain");
      EXPECT_EQ(probed->single, 4);
      // Keeps the address for the check after the delete, where it is no longer dereferenced.
      const void* plainMemory = plain;
      // Both objects are released in every round, so the next round's objects can be placed in the
      // memory freed here.
      plain->deleteObject();
      probed->deleteObject();
#if defined(__SANITIZE_ADDRESS__)
      // A stale pointer to a deleted object is still reported while its memory waits.
      EXPECT_TRUE(__asan_address_is_poisoned(plainMemory));
#else
      (void)plainMemory;
#endif
   }
}

TEST_F(SimObjectTest, WritesStaticThenDynamicFieldsIndented)
{
   FieldProbe* plain = make<FieldProbe>();
   // The static flag is still off, so this makes a dynamic field called "single". Once the flag is
   // on, the registered field of that name hides it.
   plain->setDataField("single", nullptr, "hidden by the registered name");
   plain->setModStaticFields(true);
   plain->single = 5;
   plain->pair[1] = 7;
   // Quotes, a tab and a control character, which have to be escaped to stay inside a script
   // string literal.
   plain->setDataField("probeNote", nullptr, "say \"hi\"\tnow\x01");

   StringSink out;
   plain->write(out, 0, 0);
   EXPECT_EQ(out.text, fixture("object.cs"));

   StringSink none;
   plain->write(none, 0, SimObject::SelectedOnly);
   EXPECT_EQ(none.text, "") << "not selected";
}

TEST_F(SimObjectTest, FilenameFieldsAreWrittenRelativeToTheSavedFile)
{
   struct Case
   {
      const char* value;
      const char* expected;
   };
   // The document root is tried before the mod root. "Game/Data/ball.png" lies under both and
   // becomes "./ball.png", matched without regard to case. "game/art/ball.png" lies under the mod
   // root alone and becomes "~/art/ball.png". A path under neither is written as it is.
   const Case cases[] = {
       {"Game/Data/ball.png", "      file = \"./ball.png\";\r\n"},
       {"game/art/ball.png", "      file = \"~/art/ball.png\";\r\n"},
       {"other/ball.png", "      file = \"other/ball.png\";\r\n"},
   };
   Con::setVariable("$DocRoot", "game/data/");
   Con::setVariable("$ModRoot", "game/");
   for (const Case& c : cases)
   {
      FieldProbe object;
      object.file = StringTable->insert(c.value);
      StringSink out;
      // The indent is counted in tab stops of three spaces, so 2 gives the six spaces expected in
      // the cases.
      object.writeFields(out, 2);
      EXPECT_NE(out.text.find(c.expected), std::string::npos) << out.text;
   }
}

TEST_F(SimObjectTest, DumpListsSortedFieldsAndMethods)
{
   FieldProbe* object = probe();
   object->pair[1] = 4;
   object->setDataField("zeta", nullptr, "z");
   object->setDataField("Alpha", nullptr, "a");
   // The static flag is on, so this writes the registered S32. The text has no leading number and
   // converts to 0, hence single = "0" under the member fields and no tagged entry.
   object->setDataField("single", nullptr, "not dumped as tagged");
   clearLines();
   object->dump();
   const std::vector<std::string> all = lines();
   // Must stop the test when it fails: the next line takes the first eight lines and would run
   // past the end of a shorter list.
   ASSERT_GE(all.size(), 8u);
   const std::vector<std::string> head(all.begin(), all.begin() + 8);
   // Registered fields come first and dynamic ones second, each sorted by name, with arrays listed
   // per element. The empty "file" field, the group markers and the deprecated name are left out.
   EXPECT_EQ(head, (std::vector<std::string>{"Member Fields:", "  checked = \"0\"", "  pair[0] = \"0\"",
                                             "  pair[1] = \"4\"", "  single = \"0\"", "Tagged Fields:", "  Alpha = \"a\"",
                                             "  zeta = \"z\""}));
   EXPECT_NE(std::find(all.begin(), all.end(), "Methods:"), all.end());
}

namespace
{
/// Runs `bump` (which adds 2, 6 and 2 to probe.single, .checked and .tagged) while the
/// probe's registered fields are hidden, then exposed (they shadow the dynamic field of the
/// same name and go through type, validator and notification), and while dynamic fields
/// are switched off; `read` gives the three fields.
void expectFieldFlagsFollowed(FieldProbe* object, const char* bump, const char* read)
{
   // The dynamic values reach 4/12/4, with checked above 10 because no validator applies. Exposing
   // the registered fields starts those from 0, giving 2/6, while tagged goes on to 6. With
   // dynamic fields off, checked stops at 10 and tagged reads empty and ignores the write, so it
   // continues from 6 to 8. Hiding the registered fields again resumes the dynamic 4 and 12,
   // giving 6/18/10.
   const struct
   {
      bool staticFields;
      bool dynamicFields;
      const char* expected;
   } cases[] = {
      {false, true, "2/6/2"},
      {false, true, "4/12/4"},
      {true, true, "2/6/6"},
      {true, false, "4/10/"},
      {true, true, "6/10/8"},
      {false, true, "6/18/10"},
   };
   for (const auto& step : cases)
   {
      SCOPED_TRACE(step.expected);
      object->setModStaticFields(step.staticFields);
      object->setModDynamicFields(step.dynamicFields);
      Con::evaluate(bump);
      EXPECT_STREQ(Con::evaluate(read), step.expected);
   }
   // The members hold what the fifth step left, since the sixth wrote to the dynamic fields that
   // the registered ones had been hiding.
   EXPECT_EQ(object->single, 6);
   EXPECT_EQ(object->checked, 10);
   // Three of the six steps expose the registered fields, and each of them writes both.
   EXPECT_EQ(object->modified,
             (std::vector<std::string>{"single", "checked", "single", "checked", "single", "checked"}));
}
} // namespace

TEST_F(SimObjectTest, ScriptFieldSitesFollowRegisteredFieldsAndTheFieldFlags)
{
   FieldProbe* object = make<FieldProbe>("probe");
   Con::evaluate("function readProbe() { return probe.single @ \"/\" @ probe.checked @ \"/\" @ probe.tagged; }"
                 "function bumpProbe() { probe.single += 2; probe.checked += 6; probe.tagged = probe.tagged + 2; }");
   expectFieldFlagsFollowed(object, "bumpProbe();", "return readProbe();");
}

TEST_F(SimObjectTest, OneFieldSiteMeetsClassesWithAndWithoutTheRegisteredField)
{
   // The sites remember a class without a registered field of their name; an object of a
   // class that has one, met between two others, still reaches its registered field.
   FieldProbe* object = probe();
   // A call adds 3 and then 1, through two kinds of assignment. The first round gives 4 for either
   // object and the second 8, so the two must not share a value.
   Con::evaluate("new ScriptObject(plain);"
                 "function bumpSingle(%o) { %o.single += 3; %o.single = %o.single + 1; return %o.single; }");
   EXPECT_STREQ(Con::evaluate("return bumpSingle(plain) @ \",\" @ bumpSingle(probe) @ \",\" @ bumpSingle(plain) @"
                              " \",\" @ bumpSingle(probe);"),
                "4,4,8,8");
   EXPECT_EQ(object->single, 8);
   // Two assignments per call and two calls on probe make four notifications.
   EXPECT_EQ(object->modified, (std::vector<std::string>{"single", "single", "single", "single"}));
   // The probe may have no dictionary at all; if it has one, "single" must not have ended up in
   // it.
   EXPECT_TRUE(!object->getFieldDictionary() || !object->getFieldDictionary()->getFieldValue("single"));
}

TEST_F(SimObjectTest, FieldUpdatesThroughALocalKeepTheRegisteredFieldPath)
{
   // `%p.f = %p.f + k;` through a local runs as one step.
   FieldProbe* object = make<FieldProbe>("probe");
   Con::evaluate("function readProbeFields() { return probe.single @ \"/\" @ probe.checked @ \"/\" @ probe.tagged; }"
                 "function bumpProbeByLocal() { %p = probe; %p.single = %p.single + 2;"
                 "  %p.checked = %p.checked + 6; %p.tagged = %p.tagged + 2; }");
   expectFieldFlagsFollowed(object, "bumpProbeByLocal();", "return readProbeFields();");
}

TEST_F(SimObjectTest, StringFieldsTakeTheSpellingTheStringTableKeptFirst)
{
   // A string field holds the interned text: the spelling interned first, whichever
   // spelling is stored, also when one text is stored object after object.
   struct Step
   {
      const char* stored;
      const char* read;
   };
   // The first spelling stored wins for all later ones that differ in case alone. "SpellingClas"
   // is one letter shorter, so it must be taken as a text of its own and not as the one before it.
   const Step steps[] = {{"SpellingClass", "SpellingClass"}, {"SpellingClass", "SpellingClass"},
                         {"SPELLINGCLASS", "SpellingClass"}, {"spellingclass", "SpellingClass"},
                         {"SpellingClass", "SpellingClass"}, {"OtherSpelling", "OtherSpelling"},
                         {"", ""},
                         {"SpellingClas", "SpellingClas"}};
   for (const Step& step : steps)
   {
      Con::setVariable("$stored", step.stored);
      // The field is read into %c before the object is deleted, so the returned text does not
      // depend on the object still being there.
      EXPECT_STREQ(Con::evaluate("%o = new ScriptObject() { class = $stored; }; %c = %o.class; %o.delete();"
                                 "return %c;"),
                   step.read)
         << step.stored;
   }
   ScriptObject* object = make<ScriptObject>();
   object->setModStaticFields(true);
   // The same rule through setDataField and another field: the spelling kept is the one interned
   // by the steps above.
   object->setDataField("superClass", nullptr, "spellingCLASS");
   EXPECT_STREQ(object->getDataField("superClass", nullptr), "SpellingClass");
}
