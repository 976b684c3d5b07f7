// Script access to objects and their fields: objects that scripts find by name again and
// again, renamed, deleted and made anew between two accesses; fields removed and re-added.
#include "simTestSupport.h"

#include <string>

using InterpObjectsTest = SimTest;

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
   // store, by script or by engine code, makes its text the value again.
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
