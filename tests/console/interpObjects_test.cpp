// Script access to objects and their fields: objects that scripts find by name again and
// again, renamed, deleted and made anew between two accesses; fields removed and re-added.
#include "harness/breakpointRecorder.h"
#include "simTestSupport.h"

#include <algorithm>
#include <string>

using InterpObjectsTest = SimTest;

/// Sets a breakpoint on line 4 of "test/fieldLoop.cs" when its registered field is stored
/// with the value 2.
class BreakOnSecondStore : public SimObject
{
   typedef SimObject Parent;

public:
   S32 count = 0;
   static void initPersistFields()
   {
      Parent::initPersistFields();
      addField("count", TypeS32, Offset(count, BreakOnSecondStore));
   }
   void onStaticModified(const char*) override
   {
      if (count == 2)
         Con::evaluate("setBreakpointOnLine(4);");
   }
   DECLARE_CONOBJECT(BreakOnSecondStore);
};
IMPLEMENT_CONOBJECT(BreakOnSecondStore);

TEST_F(InterpObjectsTest, NamesFollowRenamesAndDeletionsBetweenAccesses)
{
   Con::evaluate("function ScriptObject::tagOf(%this) { return %this.tag; }"
                 "function readBoth() { return LookupFirst.tagOf() @ \",\" @ LookupFirst.tag @ \"/\" @ LookupSecond.tagOf(); }"
                 "new ScriptObject(LookupFirst) { tag = \"one\"; }; new ScriptObject(LookupSecond) { tag = \"two\"; };");
   EXPECT_STREQ(Con::evaluate("return readBoth();"), "one,one/two");

   const struct
   {
      const char* change;
      const char* expected;
   } cases[] = {
      {"LookupSecond.setName(\"\"); LookupFirst.setName(LookupSecond);", ",/one"},
      {"LookupSecond.delete(); new ScriptObject(LookupSecond) { tag = \"three\"; };", ",/three"},
      {"new ScriptObject(LookupFirst) { tag = \"four\"; };", "four,four/three"},
   };
   for (const auto& step : cases)
   {
      SCOPED_TRACE(step.change);
      Con::evaluate(step.change);
      EXPECT_STREQ(Con::evaluate("return readBoth();"), step.expected);
   }

   // A rename inside a running loop reaches the next access of the same site.
   Con::evaluate("function renameInLoop() { %out = \"\";"
                 "  for (%i = 0; %i < 3; %i++) { %out = %out @ \"[\" @ Mover.tag @ \"]\"; Mover.setName(Moved @ %i); }"
                 "  return %out; }"
                 "new ScriptObject(Mover) { tag = \"m\"; };");
   EXPECT_STREQ(Con::evaluate("return renameInLoop();"), "[m][][]");
   EXPECT_STREQ(Con::evaluate("return Moved0.tag;"), "m");
   // The object's id text finds it as well, and stops finding it once it is deleted.
   Con::evaluate("$moverId = Moved0.getId();");
   EXPECT_STREQ(Con::evaluate("return $moverId.tag;"), "m");
   Con::evaluate("Moved0.delete();");
   EXPECT_STREQ(Con::evaluate("return \"[\" @ $moverId.tag @ \"]\";"), "[]");
}

TEST_F(InterpObjectsTest, AnIdHeldAsANumberSelectsTheObjectOfThatId)
{
   // A variable holding the id a new object gave as a number selects the object as the
   // id's text does: it follows the number as it changes, and a deleted object is gone.
   Con::evaluate("function readIds(%deleteFirst) { %out = \"\";"
                 "  %id = new ScriptObject() { tag = \"a\"; }; %second = new ScriptObject() { tag = \"b\"; };"
                 "  %first = %id;"
                 "  for (%i = 0; %i < 3; %i++) {"
                 "    if (%i == 1 && %deleteFirst) %first.delete();"
                 "    %out = %out @ %id.tag @ \",\"; %id = %second | 0; }"
                 "  %first.delete(); %second.delete();"
                 "  return %out; }");
   EXPECT_STREQ(Con::evaluate("return readIds(false);"), "a,b,b,");
   EXPECT_STREQ(Con::evaluate("return readIds(true);"), "a,b,b,");
   Con::evaluate("function readDeleted() { %id = new ScriptObject() { tag = \"c\"; }; %out = %id.tag;"
                 "  %id.delete(); return %out @ \",\" @ %id.tag @ \",\" @ isObject(%id); }");
   EXPECT_STREQ(Con::evaluate("return readDeleted();"), "c,,0");
}

TEST_F(InterpObjectsTest, AParameterGivenAnIdFindsTheObjectOfThatIdOnEveryCall)
{
   // Each call's parameter takes the entry the same parameter had in the call before, with
   // the object found for its id then: an object deleted (another made in its place), a
   // parameter given another id, or a name before an id, each call finds its own object,
   // as the id's text at the top level does.
   Con::evaluate("function readX(%o) { return %o.x; }"
                 "function idsAcrossCalls() {"
                 "  %a = new ScriptObject() { x = 1; }; %b = new ScriptObject() { x = 2; };"
                 "  $oldId = %a;"
                 "  %r = readX(%a) @ \",\" @ readX(%a);"
                 "  %a.delete(); %n = new ScriptObject() { x = 7; };"
                 "  %r = %r @ \",\" @ readX(%a) @ \",\" @ readX(%n) @ \",\" @ readX(%b) @ \",\" @ readX(%n);"
                 "  %r = %r @ \",\" @ readX(XNamed) @ \",\" @ readX(%b);"
                 "  %n.delete(); %b.delete(); return %r; }"
                 "new ScriptObject(XNamed) { x = 5; };");
   EXPECT_STREQ(Con::evaluate("return idsAcrossCalls();"), "1,1,,7,2,7,5,2");
   EXPECT_STREQ(Con::evaluate("return \"[\" @ $oldId.x @ \"]\" @ readX($oldId);"), "[]");
}

TEST_F(InterpObjectsTest, FieldsRemovedAndAddedAgainReadTheirNewValue)
{
   Con::evaluate("new ScriptObject(Holder);");
   const struct
   {
      const char* store;
      const char* expected;
   } cases[] = {
      {"Holder.f = \"a rather long first value\";", "a rather long first value"},
      {"Holder.f = \"short\";", "short"},
      {"Holder.f = \"\";", ""},
      {"Holder.f = 12;", "12"},
      {"Holder.f = Holder.f @ Holder.f;", "1212"},
      {"Holder.f = getSubStr(Holder.f, 1, 2);", "21"},
      {"Holder.f = Holder.f + 0.5;", "21.5"},
      {"Holder.f[2] = \"element\"; Holder.f = \"\";", ""},
   };
   for (const auto& step : cases)
   {
      SCOPED_TRACE(step.store);
      Con::evaluate(step.store);
      EXPECT_STREQ(Con::evaluate("return Holder.f;"), step.expected);
   }
   EXPECT_STREQ(Con::evaluate("return Holder.f2;"), "element");
}

TEST_F(InterpObjectsTest, FieldsStoredFromNumbersReadAsTheirText)
{
   // A field stored from a whole number is read as a number without parsing; every other
   // store, by script or by engine code, makes its text the value again, and a text read
   // as a number before is parsed again.
   Con::evaluate("new ScriptObject(Counted); $counted = Counted;");
   const struct
   {
      const char* store;
      const char* engineStore; ///< set afterwards through the object, unless null
      const char* text;
      const char* asNumbers; ///< field + 0, field | 0
   } cases[] = {
      {"Counted.n = 5 + 2;", nullptr, "7", "7,7"},
      {"$counted.n = Counted.n * 6;", nullptr, "42", "42,42"},
      {"Counted.n = \"3.5\";", nullptr, "3.5", "3.5,3"},
      {"Counted.n = 4; Counted.n = Counted.n @ \"x\";", nullptr, "4x", "4,4"},
      {"Counted.n = 999999 + 1;", nullptr, "1e+06", "1e+06,1"},
      {"Counted.n = 8; Counted.n = \"\";", nullptr, "", "0,0"},
      {"Counted.n = -3;", "0.25", "0.25", "0.25,0"},
      {"Counted.n[1] = 9 - 1; Counted.n = Counted.n1 + 1;", nullptr, "9", "9,9"},
      {"Counted.n = \"1.5\"; $x = Counted.n * 2;", "2.25", "2.25", "2.25,2"},
      {"Counted.n = \"6.5\"; $x = Counted.n * 2; Counted.n = \"7.5x\";", nullptr, "7.5x", "7.5,7"},
      {"Counted.n = \"6.5\"; $x = Counted.n * 2; Counted.n = 3;", nullptr, "3", "3,3"},
   };
   for (const auto& step : cases)
   {
      SCOPED_TRACE(step.store);
      Con::evaluate(step.store);
      if (step.engineStore)
         Sim::findObject("Counted")->setDataField("n", nullptr, step.engineStore);
      EXPECT_STREQ(Con::evaluate("return Counted.n;"), step.text);
      EXPECT_STREQ(Con::evaluate("return (Counted.n + 0) @ \",\" @ (Counted.n | 0);"), step.asNumbers);
   }
}

TEST_F(InterpObjectsTest, PathsFollowMovesBetweenGroups)
{
   // Moving an object changes no name, so the text of a path must be looked up every time.
   Con::evaluate("new SimGroup(PathsA) { new ScriptObject(Walker) { tag = \"w\"; }; }; new SimGroup(PathsB);"
                 "function tagAt(%path) { return \"[\" @ %path.tag @ \"]\"; }");
   const char* read = "return tagAt(\"PathsA/Walker\") @ tagAt(\"PathsB/Walker\");";
   EXPECT_STREQ(Con::evaluate(read), "[w][]");
   Con::evaluate("PathsB.add(Walker);");
   EXPECT_STREQ(Con::evaluate(read), "[][w]");
}

TEST_F(InterpObjectsTest, VariablesHoldingNamesFollowTheObjectTables)
{
   // A variable remembers the object its text names: a rename, a deletion, a new object
   // under the name and a new value of the variable each end what it remembered.
   Con::evaluate("new ScriptObject(Kept) { tag = \"first\"; }; new ScriptObject(Other) { tag = \"other\"; };"
                 "function tagsInLoop() { %o = Kept; %out = \"\";"
                 "  for (%i = 0; %i < 5; %i++) {"
                 "    %out = %out @ \"[\" @ %o.tag @ \"]\";"
                 "    if (%i == 0) Kept.setName(Gone);"
                 "    if (%i == 1) new ScriptObject(Kept) { tag = \"again\"; };"
                 "    if (%i == 2) Kept.delete();"
                 "    if (%i == 3) %o = Other; }"
                 "  return %out; }"
                 "function tagOf(%o) { return %o.tag; }");
   EXPECT_STREQ(Con::evaluate("return tagsInLoop();"), "[first][][again][][other]");
   EXPECT_STREQ(Con::evaluate("return tagOf(Gone) @ \",\" @ tagOf(Other) @ \",\" @ tagOf(Gone);"), "first,other,first");
   EXPECT_STREQ(Con::evaluate("$held = Other; %a = $held.tag; $held = Gone; return %a @ \",\" @ $held.tag;"),
                "other,first");
}

TEST_F(InterpObjectsTest, NumbersStoredInFieldsReadAsTheTextTheyPrintAs)
{
   // Every kind of number store (an int operator, a float operator, an assignment of a
   // number expression) gives the text the number prints as in any string, whether the
   // field is read by script, by engine code, copied to another object, written or dumped.
   Con::evaluate("new ScriptObject(Numbers);");
   const struct
   {
      const char* store;
      const char* text;       ///< null: as (value) @ "" prints
      const char* asNumbers;  ///< field + 0, field | 0
   } cases[] = {
      {"Numbers.f = 0; Numbers.f += 41;", "41", "41,41"},
      {"Numbers.f = 7; Numbers.f |= 8;", "15", "15,15"},
      {"Numbers.f = 0; Numbers.f -= 5;", "-5", "-5,-5"},
      {"Numbers.f = -2147483647; Numbers.f -= 1;", "-2.14748e+09", "-2.14748e+09,-2"},
      {"Numbers.f = 7; Numbers.f <<= 28;", "1879048192", "1.87905e+09,1879048192"},
      {"Numbers.f = 0; Numbers.f *= -1;", "-0", "0,0"},
      {"Numbers.f = 0; Numbers.f += 0.1;", "0.1", "0.1,0"},
      {"Numbers.f = 999999; Numbers.f += 1;", "1e+06", "1e+06,1"},
      {"Numbers.f = -999998; Numbers.f -= 1;", "-999999", "-999999,-999999"},
      {"Numbers.f = 1 / 3;", "0.333333", "0.333333,0"},
      {"Numbers.f = 1 / 3; Numbers.f = Numbers.f * 3;", "0.999999", "0.999999,0"},
      {"Numbers.f = -0.000012345678; Numbers.f *= 1;", "-1.23457e-05", "-1.23457e-05,-1"},
      {"Numbers.f = 1234565; Numbers.f *= 1;", "1.23456e+06", "1.23456e+06,1"},
      {"Numbers.f = 2.75; Numbers.f = \"\"; Numbers.f = Numbers.f + 2.75;", "2.75", "2.75,2"},
      {"Numbers.f = 1e300; Numbers.f *= 1e10;", "inf", "0,0"},
      {"Numbers.f = 0; Numbers.f /= 0;", nullptr, "0,0"},
      {"Numbers.f = 5; Numbers.f = Numbers.f * 2;", "10", "10,10"},
      {"Numbers.f = 3; Numbers.f = Numbers.f @ Numbers.f;", "33", "33,33"},
   };
   for (const auto& step : cases)
   {
      SCOPED_TRACE(step.store);
      Con::evaluate(step.store);
      const std::string text = Con::evaluate("return Numbers.f;");
      if (step.text)
         EXPECT_EQ(text, step.text);
      else
         EXPECT_EQ(text, Con::evaluate("return (0 / 0) @ \"\";"));
      if (step.asNumbers)
      {
         EXPECT_STREQ(Con::evaluate("return (Numbers.f + 0) @ \",\" @ (Numbers.f | 0);"), step.asNumbers);
      }

      SimObject* numbers = Sim::findObject("Numbers");
      EXPECT_EQ(numbers->getDataField("f", nullptr), text);
      Con::evaluate("if (isObject(NumbersCopy)) NumbersCopy.delete(); new ScriptObject(NumbersCopy : Numbers);");
      EXPECT_EQ(Con::evaluate("return NumbersCopy.f;"), text);
      StringSink written;
      numbers->write(written, 0, 0);
      EXPECT_NE(written.text.find("   f = \"" + text + "\";"), std::string::npos) << written.text;
      clearLines();
      numbers->dump();
      const std::vector<std::string> dumped = lines();
      EXPECT_NE(std::find(dumped.begin(), dumped.end(), "  f = \"" + text + "\""), dumped.end());
   }
}

TEST_F(InterpObjectsTest, FieldSitesFollowChangesBetweenTwoRuns)
{
   // The same access sites run again after the field, the object or its dictionary changed.
   Con::evaluate("function readF(%o) { return \"[\" @ %o.f @ \"]\"; }"
                 "function bumpF(%o) { %o.f += 1; return %o.f; }"
                 "new ScriptObject(SiteA) { f = 1; }; new ScriptObject(SiteB) { f = \"b\"; };");
   const struct
   {
      const char* change;
      const char* engineStore; ///< then set through the object, unless null
      const char* read;
      const char* expected;
   } cases[] = {
      {"", nullptr, "readF(SiteA) @ readF(SiteB) @ readF(SiteA)", "[1][b][1]"},
      {"SiteA.f = \"\";", nullptr, "readF(SiteA) @ bumpF(SiteA) @ readF(SiteA)", "[]1[1]"},
      {"SiteA.g = 5; SiteA.f = \"\"; SiteA.h = 6; SiteA.f = 9;", nullptr, "readF(SiteA) @ bumpF(SiteA)", "[9]10"},
      {"", "x", "readF(SiteA) @ bumpF(SiteA)", "[x]1"},
      {"", "", "readF(SiteA) @ readF(SiteB)", "[][b]"},
      {"SiteA.delete(); new ScriptObject(SiteA) { g = 2; };", nullptr, "readF(SiteA) @ bumpF(SiteA) @ readF(SiteB)",
       "[]1[b]"},
      {"new SimObject(SiteC) { f = 4; };", nullptr, "readF(SiteC) @ readF(SiteA) @ bumpF(SiteC)", "[4][1]5"},
   };
   for (const auto& step : cases)
   {
      SCOPED_TRACE(step.change);
      Con::evaluate(step.change);
      if (step.engineStore)
         Sim::findObject("SiteA")->setDataField("f", nullptr, step.engineStore);
      EXPECT_STREQ(Con::evaluate((std::string("return ") + step.read + ";").c_str()), step.expected);
   }

   // Objects deleted and made anew inside one loop: a new object may take the old one's
   // address (and its field dictionary the old dictionary's).
   Con::evaluate("function churn() { %out = \"\";"
                 "  for (%i = 0; %i < 6; %i++) {"
                 "    %o = new ScriptObject();"
                 "    if (%i % 2) %o.f = %i;"
                 "    %out = %out @ \"[\" @ %o.f @ \"]\";"
                 "    %o.delete(); }"
                 "  return %out; }");
   EXPECT_STREQ(Con::evaluate("return churn();"), "[][1][][3][][5]");
}

TEST_F(InterpObjectsTest, ASiteWalkingManyObjectsReadsAndWritesEachOnesFields)
{
   // Objects with many fields (several names share a hash chain), the walked field
   // present in some and absent in others, read and updated at the same sites.
   Con::evaluate("function fill(%o, %n) { for (%k = 0; %k < 40; %k++) %o.pad[%k] = %k; "
                 "  if (%n % 3) %o.w = %n; return %o; }"
                 "function walk(%count) { %out = \"\";"
                 "  for (%n = 0; %n < %count; %n++) { %o = $walked[%n]; %o.w += %o.pad7 * 0.5; %o.w2 = %o.w; }"
                 "  for (%n = 0; %n < %count; %n++) %out = %out @ $walked[%n].w2 @ \",\";"
                 "  return %out; }"
                 "for (%n = 0; %n < 6; %n++) $walked[%n] = fill(new ScriptObject(), %n);");
   EXPECT_STREQ(Con::evaluate("return walk(6);"), "3.5,4.5,5.5,3.5,7.5,8.5,");
   Con::evaluate("$walked[1].w = \"\"; $walked[1].pad7 = \"\"; $walked[3].w = 0.25;");
   EXPECT_STREQ(Con::evaluate("return walk(6);"), "7,0,9,3.75,11,12,");
}

TEST_F(InterpObjectsTest, FieldsFirstSetInACreationBlockAreTheOnesLaterAccessesReach)
{
   // Each new object's fields are added by the block's sites, object after object: a
   // registered field stays registered, a name in another letter case is the same field.
   Con::evaluate("function spawn(%n) { return new ScriptObject() { class = \"Spawned\"; hp = 10 + %n;"
                 "  tag = \"t\" @ %n; slot[1] = %n; HP = 20 + %n; }; }"
                 "function Spawned::hit(%this) { %this.hp -= 5; return %this.hp @ \"/\" @ %this.tag @ \"/\""
                 "  @ %this.slot1 @ \"/\" @ %this.class; }"
                 "function counted(%n) { return new BreakOnSecondStore() { count = %n; extra = %n; }; }");
   EXPECT_STREQ(Con::evaluate("%out = \"\"; for (%n = 0; %n < 3; %n++) %out = %out @ spawn(%n).hit() @ \",\";"
                              "return %out;"),
                "15/t0/0/Spawned,16/t1/1/Spawned,17/t2/2/Spawned,");
   for (S32 n : {5, 7})
   {
      auto* object = dynamic_cast<BreakOnSecondStore*>(
         Sim::findObject(Con::evaluate(("return counted(" + std::to_string(n) + ");").c_str())));
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->count, n);
      EXPECT_EQ(object->getFieldDictionary()->findInternedEntry(StringTable->insert("count")), nullptr);
      EXPECT_STREQ(object->getDataField("extra", nullptr), std::to_string(n).c_str());
   }
}

TEST_F(InterpObjectsTest, IndexedFieldsAreElementsOfTheirOwn)
{
   Con::evaluate("new ScriptObject(Rows);"
                 "function fillRows() { for (%i = 0; %i < 4; %i++) { Rows.v[%i] = %i * 2; Rows.v[%i] += 1; } }"
                 "function readRows() { %out = \"\"; for (%i = 0; %i < 4; %i++) %out = %out @ Rows.v[%i] @ \",\";"
                 "  return %out @ Rows.v; }");
   Con::evaluate("fillRows(); Rows.v = \"whole\";");
   EXPECT_STREQ(Con::evaluate("return readRows();"), "1,3,5,7,whole");
   EXPECT_STREQ(Con::evaluate("return Rows.v2 @ Rows.v[\"2\"];"), "55");
   Con::evaluate("Rows.v2 = \"\"; Rows.v[3] = \"three\";");
   EXPECT_STREQ(Con::evaluate("return readRows();"), "1,3,,three,whole");
}

TEST_F(InterpObjectsTest, AnObjectNamedByAComputedNumberReceivesTheMethodCall)
{
   // The id reaches the call as a number; the object is found by its text.
   Con::evaluate("function ScriptObject::tagPlus(%this, %n) { return %this.tag @ %n; }"
                 "function idOf(%o) { return %o.getId() + 0; }"
                 "new ScriptObject(NumberedHolder) { tag = \"t\"; };");
   EXPECT_STREQ(Con::evaluate("return idOf(NumberedHolder).tagPlus(1 + 1);"), "t2");
   EXPECT_STREQ(Con::evaluate("%id = idOf(NumberedHolder); return (%id * 1).tagPlus(%id - %id);"), "t0");
   EXPECT_STREQ(Con::evaluate("return (idOf(NumberedHolder) + 1000000).tagPlus(3) @ \"|\";"), "|");
   EXPECT_TRUE(capture.contains("attempting to call function 'tagPlus'"));
   EXPECT_STREQ(Con::evaluate("return (0 - 5).tagPlus(3) @ \"|\";"), "|");
   EXPECT_TRUE(capture.contains("Unable to find object: '-5' attempting to call function 'tagPlus'"));
   // A local holding the id as a number: the object is found by the id, and once it is
   // deleted the call names the id's text.
   const std::string id = Con::evaluate("return idOf(NumberedHolder);");
   EXPECT_STREQ(Con::evaluate("%o = idOf(NumberedHolder); %a = %o.tagPlus(5); %o.delete(); return %a @ %o.tagPlus(6);"),
                "t5");
   EXPECT_TRUE(capture.contains("Unable to find object: '" + id + "' attempting to call function 'tagPlus'"));
}

TEST_F(InterpObjectsTest, AMethodCallGoesToTheObjectItsFirstArgumentNamedWhenPushed)
{
   // A later argument changes the local the object came from, in place (same length).
   Con::evaluate("function ScriptObject::tagPlus(%this, %n) { return %this.tag @ %n; }"
                 "new ScriptObject(SameLenA) { tag = \"a\"; }; new ScriptObject(SameLenB) { tag = \"b\"; };");
   EXPECT_STREQ(Con::evaluate("%o = SameLenA; return %o.tagPlus(%o = \"SameLenB\") @ %o.tagPlus(1);"), "aSameLenBb1");
   EXPECT_STREQ(Con::evaluate("%o = SameLenA; return %o.tagPlus(%o = 7) @ \"|\" @ %o;"), "a7|7");
}

TEST_F(InterpObjectsTest, FieldUpdatesThroughALocalGiveWhatTheSingleInstructionsGive)
{
   // `%o.f = %o.f op k;` and `%o.f op= k;` through a local run as one step; through a
   // global they run instruction by instruction. Both see fields removed and added again,
   // other objects at the same site, renamed and deleted objects, and leave the same
   // current string.
   const struct
   {
      const char* body;
      const char* expected;
   } cases[] = {
      {"%o = Upd; %o.f = 0; for (%i = 0; %i < 5; %i++) %o.f = %o.f + 1; return %o.f;", "5"},
      {"%o = Upd; %o.f = 1; %o.f = %o.f + 0.5; %o.f = %o.f * 4; return %o.f;", "6"},
      {"%o = Upd; %o.f = 2; %o.f = %o.f / 3; return %o.f @ \",\" @ (%o.f | 0);", "0.666667,0"},
      {"%o = Upd; %o.f = 999999; %o.f = %o.f + 1; return %o.f;", "1e+06"},
      {"%o = Upd; %o.f = 999998; %o.f = %o.f + 1; %r = %o.f; %o.f = %o.f + 1; return %r @ \",\" @ %o.f;",
       "999999,1e+06"},
      {"%o = Upd; %o.f = -999998; %o.f = %o.f - 1; %o.f = %o.f - 1; return %o.f;", "-1e+06"},
      {"%o = Upd; %o.f = 3; %o.f = %o.f + 0; %o.f = %o.f - 3; %o.f = %o.f * -2; return %o.f;", "-0"},
      {"%o = Upd; %o.f = 0; %o.f = %o.f * -1; return %o.f;", "-0"},
      {"%o = Upd; %o.f = \"12abc\"; %o.f = %o.f - 2; return %o.f;", "10"},
      {"%o = Upd; %o.f = \"\"; %o.f = %o.f + 1; return %o.f;", "1"},
      {"%o = Upd; %o.f = 7; %o.f = %o.f + 1; %o.f = \"\"; %o.g = 1; %o.f = %o.f + 1; return %o.f @ %o.g;", "11"},
      {"Upd.f = 0; UpdOther.f = 10; for (%i = 0; %i < 4; %i++) { if (%i % 2) %o = Upd; else %o = UpdOther;"
       " %o.f = %o.f + 1; } return Upd.f @ \",\" @ UpdOther.f;",
       "2,12"},
      {"%o = Upd; %o.f = 1; %o.f = %o.f + 1; Upd.setName(UpdRenamed); new ScriptObject(Upd) { f = 20; };"
       " %o.f = %o.f + 1; %r = UpdRenamed.f @ \",\" @ Upd.f; UpdRenamed.delete(); return %r;",
       "2,21"},
      {"new ScriptObject(UpdGone) { f = 3; }; %o = UpdGone; %o.f = %o.f + 1; %r = %o.f; UpdGone.delete();"
       " %o.f = %o.f + 1; return %r @ \",\" @ %o.f;",
       "4,"},
      {"%o = Upd.getId(); %o.f = 5; %o.f = %o.f + 1; return %o.f;", "6"},
      {"%o = Upd; %o.f = 5; %o.f = %o.f + 1; %o.f = %o.f - 0.25;", "5.75"},
      {"%o = Upd; %o.f = 5; %o.f = %o.f + 1;", "6"},
      {"%o = Upd; %o.f = 5; for (%i = 0; %i < 2; %i++) %o.f = %o.f + 1;", "7"},
      {"%o = Upd; %o.f = 5; for (%i = 0; %i < 4; %i++) %o.f = %o.f - 2;", "-3"},
      {"%o = Upd; %o.f = 999990; for (%i = 0; %i < 20; %i++) %o.f = %o.f + 1; return %o.f @ \",\" @ (%o.f - 1e6);",
       "1e+06,0"},
      {"%o = Upd; %o.f = 3; for (%i = 0; %i < 30; %i++) %o.f = %o.f * 2; return %o.f;", "3.22122e+09"},
      {"%o = Upd; %o.f = 0; for (%i = 0; %i < 3; %i += 0.1) %o.f = %o.f + 1; return %o.f;", "31"},
      {"%o = Upd; %o.f = 0; for (%i = 0; %i < 3; %i += 0.5) %o.f = %o.f + 0.5; return %o.f;", "3"},
      {"%o = Upd; %o.f = 0; %n = 6; for (%i = 0; %i < %n; %i++) %o.f = %o.f + 1; return %o.f;", "6"},
      {"%o = Upd; %o.f = 0; for (%i = 0; %i < 5; %i++) %o.f += 2; return %o.f;", "10"},
      {"%o = Upd; %o.f = 999999; %o.f += 1; %o.f -= 0.5; return %o.f;", "1e+06"},
      {"%o = Upd; %o.f = 7; %o.f *= 0.5; %o.f /= 0; return %o.f;", "inf"},
      {"%o = Upd; %o.f = 0.5; %o.f -= 0.5; %r = %o.f; %o.f = -0.5; %o.f += 0.5; return %r @ \",\" @ %o.f;", "0,0"},
      {"%o = Upd; %o.f = -5; %o.f *= 3; %r = %o.f; %o.f = 1048576; %o.f *= 1; return %r @ \",\" @ %o.f;",
       "-15,1.04858e+06"},
      {"%o = Upd; %o.f = 4.5; %o.f *= 0.5; %r = %o.f; %o.f = 999999.5; %o.f -= 0.5; return %r @ \",\" @ %o.f;",
       "2.25,1e+06"},
      {"%o = Upd; %o.f = 99999.5; %o.f += 0.25; %r = %o.f; %o.f = 0.1; %o.f += 0.2; return %r @ \",\" @ %o.f;",
       "99999.8,0.3"},
      {"%o = Upd; %o.f = 3; %o.f += 1;", "3"}, // the store leaves the current string alone
   };
   Con::evaluate("new ScriptObject(Upd); new ScriptObject(UpdOther);");
   for (const auto& c : cases)
   {
      std::string global = c.body;
      for (size_t at = global.find("%o"); at != std::string::npos; at = global.find("%o", at))
         global.replace(at, 2, "$updObject");
      for (const std::string& body : {std::string(c.body), global})
      {
         SCOPED_TRACE(body);
         Con::evaluate(("function fieldUpdate() { " + body + " }").c_str());
         EXPECT_STREQ(Con::evaluate("return fieldUpdate();"), c.expected);
      }
   }

   // An undefined local warns at each of its two reads, as it always did.
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   clearLines();
   Con::evaluate("function fieldUpdateUndefined() { %q.f = %q.f + 1; } fieldUpdateUndefined();");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   const std::vector<std::string> warned = lines();
   EXPECT_EQ(std::count_if(warned.begin(), warned.end(),
                           [](const std::string& line)
                           { return line.find("Variable referenced before assignment: %q") != std::string::npos; }),
             2);
}

TEST_F(InterpObjectsTest, LoopsOfOneFieldUpdateStopAtBreakpointsSetWhileTheyRun)
{
   // The loop's passes run in one step; a breakpoint set before the loop, or by engine code
   // that a registered field's store runs in the middle of it, is hit on every later pass.
   morvel::test::BreakpointRecorder breakpoints("test/fieldLoop.cs");
   const char* script = "function fieldLoop(%o)\n"              // 1
                        "{\n"                                   // 2
                        "   for (%i = 0; %i < 5; %i++)\n"       // 3
                        "      %o.count = %o.count + 1;\n"      // 4
                        "   return %o.count;\n"                 // 5
                        "}\n";
   Con::evaluate(script, false, "test/fieldLoop.cs");
   Con::evaluate("new ScriptObject(Plain) { count = 0; }; new BreakOnSecondStore(Trap);");
   EXPECT_STREQ(Con::evaluate("return fieldLoop(Plain);"), "5");
   EXPECT_TRUE(breakpoints.hitLines().empty());
   EXPECT_STREQ(Con::evaluate("return fieldLoop(Trap);"), "5");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{4, 4, 4}));
   EXPECT_STREQ(Con::evaluate("return fieldLoop(Plain);"), "10");
   EXPECT_EQ(breakpoints.hitLines().size(), 8u);
}

TEST_F(InterpObjectsTest, NewObjectsGoToTheInstantGroupAsItIsWhenEachIsMade)
{
   // Each object made at the root of an expression reads $instantGroup as it is then:
   // set, changed, deleted and set again between two objects made at one site.
   Con::evaluate("function groupOfNew() { return new ScriptObject().getGroup(); }"
                 "new SimGroup(InstantA); new SimGroup(InstantB); deleteVariables(\"$instantGroup\");");
   const struct
   {
      const char* change;
      const char* group; ///< null for the root group
   } steps[] = {
      {"", nullptr},
      {"$instantGroup = InstantA;", "InstantA"},
      {"$instantGroup = InstantB;", "InstantB"},
      {"deleteVariables(\"$instantGroup\");", nullptr},
      {"$instantGroup = \"InstantA\";", "InstantA"},
      {"$instantGroup = \"\";", nullptr},
      {"$instantGroup = InstantB; $other = 1;", "InstantB"},
      {"deleteVariables(\"$instantGroup\");", nullptr},
   };
   for (const auto& step : steps)
   {
      Con::evaluate(step.change);
      const SimObject* group = step.group ? Sim::findObject(step.group) : Sim::getRootGroup();
      EXPECT_STREQ(Con::evaluate("return groupOfNew();"), group->getIdString()) << step.change;
   }

   // Undefined, it warns at every object made, as a read of it does; defined, never.
   auto warningsOfTwoObjects = [this]
   {
      Con::setBoolVariable("Con::warnUndefinedVariables", true);
      clearLines();
      Con::evaluate("groupOfNew(); groupOfNew();");
      Con::setBoolVariable("Con::warnUndefinedVariables", false);
      const std::vector<std::string> warned = lines();
      return std::count_if(warned.begin(), warned.end(), [](const std::string& line)
                           { return line.find("Accessed undefined variable '$instantGroup'") != std::string::npos; });
   };
   EXPECT_EQ(warningsOfTwoObjects(), 2);
   Con::evaluate("$instantGroup = \"\";");
   EXPECT_EQ(warningsOfTwoObjects(), 0);
}
