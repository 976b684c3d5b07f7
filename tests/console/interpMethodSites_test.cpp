// Method and parent call sites that keep the function they reached and the object their
// variable names: renames, deletions, new objects under the name, packages and objects of
// other classes at the same site all reach what a fresh lookup would.
#include "simTestSupport.h"

#include "console/consoleArguments.h"
#include "console/consoleObject.h"
#include "console/script/stringStack.h"

#include <cstring>
#include <string>

using InterpMethodSites = SimTest;

namespace
{
// Engine methods of the classes NamedSiteA and NamedSiteB that read the text their object
// was named by: from an argument vector, and as a method reading numbers reads a text.
const char* firstArgument(SimObject*, S32, const char** argv)
{
   return Con::copyToReturnBuffer(argv[1], U32(std::strlen(argv[1])));
}
S32 firstArgumentLength(SimObject*, const ConsoleArguments& args)
{
   return S32(std::strlen(args.getText(1)));
}
S32 firstArgumentLengthOfTexts(SimObject* object, S32 argc, const char** argv)
{
   return firstArgumentLength(object, ConsoleArguments(argc, argv));
}
ConsoleConstructor gNamedSiteAText("NamedSiteA", "firstArgument", firstArgument, "()", 2, 2);
ConsoleConstructor gNamedSiteBText("NamedSiteB", "firstArgument", firstArgument, "()", 2, 2);
ConsoleConstructor gNamedSiteALength("NamedSiteA", "firstArgumentLength", firstArgumentLengthOfTexts,
                                     firstArgumentLength, "()", 2, 2);
ConsoleConstructor gNamedSiteBLength("NamedSiteB", "firstArgumentLength", firstArgumentLengthOfTexts,
                                     firstArgumentLength, "()", 2, 2);
}

TEST_F(InterpMethodSites, ASiteFollowsObjectsNamespacesAndPackages)
{
   Con::evaluate("function SiteClassA::who(%this) { return \"A\"; }"
                 "function SiteClassB::who(%this) { return \"B\"; }"
                 "package SitePack { function SiteClassB::who(%this) { return \"P\" @ Parent::who(%this); } };"
                 "new ScriptObject(SiteObj) { class = SiteClassA; };"
                 "$step[0] = \"\";"
                 "$step[1] = \"SiteObj.setName(SiteRenamed);\";"
                 "$step[2] = \"new ScriptObject(SiteObj) { class = SiteClassB; };\";"
                 "$step[3] = \"activatePackage(SitePack);\";"
                 "$step[4] = \"deactivatePackage(SitePack);\";"
                 "$step[5] = \"SiteObj.delete();\";"
                 "$step[6] = \"new ScriptObject(SiteObj) { class = SiteClassA; };\";"
                 "function siteLoop(%name) { %o = %name; %out = \"\";"
                 "  for (%i = 0; %i < 7; %i++) { eval($step[%i]); %out = %out @ %o.who() @ \",\"; }"
                 "  return %out; }");
   EXPECT_STREQ(Con::evaluate("return siteLoop(SiteObj);"), "A,,B,PB,B,,A,");
   EXPECT_TRUE(capture.contains("Unable to find object: 'SiteObj' attempting to call function 'who'"));
   EXPECT_STREQ(Con::evaluate("return SiteRenamed.who();"), "A");

   // One site, objects of different classes in turn; the variable changes between calls.
   Con::evaluate("new ScriptObject(SiteOther) { class = SiteClassB; };"
                 "function whoEach(%list) { %out = \"\";"
                 "  for (%i = 0; %i < getWordCount(%list); %i++) { %o = getWord(%list, %i); %out = %out @ %o.who(); }"
                 "  return %out; }");
   EXPECT_STREQ(Con::evaluate("return whoEach(\"SiteObj SiteOther SiteObj SiteRenamed SiteOther\");"), "ABAAB");
   // The object as the method's first parameter: its text, its number and the object it names.
   Con::evaluate("function SiteClassA::describe(%this) {"
                 "  return %this @ \"|\" @ (%this + 1) @ \"|\" @ %this.getName(); }"
                 "function describeVia(%o) { return %o.describe(); }");
   const std::string id = Con::evaluate("return SiteObj.getId();");
   EXPECT_STREQ(Con::evaluate("return describeVia(SiteObj);"), "SiteObj|1|SiteObj");
   EXPECT_EQ(Con::evaluate(("return describeVia(" + id + " @ \"\");").c_str()),
             id + "|" + std::to_string(std::stoi(id) + 1) + "|SiteObj");
   // The first argument changes while the later ones are computed: the call uses the text pushed.
   EXPECT_STREQ(Con::evaluate("function swapMidCall() { %o = SiteObj; return %o.who(%o = SiteOther) @ %o.who(); }"
                              "return swapMidCall();"),
                "AB");
}

TEST_F(InterpMethodSites, ASiteNamingItsObjectByAConstantFollowsRenamesAndDeletions)
{
   Con::evaluate("function NamedSiteA::who(%this) { return \"A\"; }"
                 "function NamedSiteB::who(%this) { return \"B\"; }"
                 "function NamedSiteA::self(%this) { return %this; }"
                 "function NamedSiteB::self(%this) { return %this @ \"!\"; }"
                 "package NamedSitePack { function NamedSiteB::who(%this) { return \"P\" @ Parent::who(%this); } };"
                 "$namedStep[0] = \"\";"
                 "$namedStep[1] = \"NamedSiteObj.setName(NamedSiteRenamed);\";"
                 "$namedStep[2] = \"$namedLast = new ScriptObject(NamedSiteObj) { class = NamedSiteB; };\";"
                 "$namedStep[3] = \"activatePackage(NamedSitePack);\";"
                 "$namedStep[4] = \"deactivatePackage(NamedSitePack);\";"
                 "$namedStep[5] = \"NamedSiteObj.delete();\";"
                 "$namedStep[6] = \"$namedLast = new ScriptObject(NamedSiteObj) { class = NamedSiteA; };\";");
   // The object named by a name, by a string, and an engine method on it (the object made
   // last under the name).
   const struct
   {
      const char* call;
      const char* expected;
   } cases[] = {
      {"NamedSiteObj.who()", "A,,B,PB,B,,A,"},
      {"\"NamedSiteObj\".who()", "A,,B,PB,B,,A,"},
      {"(NamedSiteObj.getId() $= $namedLast)", "1,0,1,1,1,0,1,"},
      // What reads the name's text: the script method's object, an engine method's
      // argument vector, a method reading numbers.
      {"NamedSiteObj.self()", "NamedSiteObj,,NamedSiteObj!,NamedSiteObj!,NamedSiteObj!,,NamedSiteObj,"},
      {"NamedSiteObj.firstArgument()", "NamedSiteObj,,NamedSiteObj,NamedSiteObj,NamedSiteObj,,NamedSiteObj,"},
      {"NamedSiteObj.firstArgumentLength()", "12,,12,12,12,,12,"},
   };
   for (const auto& c : cases)
   {
      Con::evaluate("if (isObject(NamedSiteObj)) NamedSiteObj.delete();"
                    "$namedLast = new ScriptObject(NamedSiteObj) { class = NamedSiteA; };");
      Con::evaluate((std::string("function namedSiteLoop() { %out = \"\";"
                                 "  for (%i = 0; %i < 7; %i++) { eval($namedStep[%i]); %out = %out @ ") +
                     c.call + " @ \",\"; } return %out; }")
                       .c_str());
      EXPECT_STREQ(Con::evaluate("return namedSiteLoop();"), c.expected) << c.call;
   }
   EXPECT_TRUE(capture.contains("Unable to find object: 'NamedSiteObj' attempting to call function"));
}

TEST_F(InterpMethodSites, ASiteOverMoreClassesThanItKeepsFollowsPackagesAndRedefinitions)
{
   Con::evaluate("function PolyBase::kind(%this) { return \"b\"; }"
                 "function PolyC1::kind(%this) { return \"1\"; }"
                 "function PolyC3::kind(%this) { return \"3\"; }"
                 "package PolyPack { function PolyC1::kind(%this) { return \"p\" @ Parent::kind(%this); }"
                 "  function PolyBase::kind(%this) { return \"q\"; } };"
                 "for (%i = 1; %i <= 5; %i++)"
                 "  $poly[%i] = new ScriptObject() { class = \"PolyC\" @ %i; superClass = PolyBase; };"
                 "function polyPass() { %out = \"\";"
                 "  for (%i = 1; %i <= 5; %i++) { %o = $poly[%i]; %out = %out @ %o.kind(); }"
                 "  return %out; }");
   // Each step changes what the one site in polyPass must reach from some of the classes.
   const struct
   {
      const char* change;
      const char* expected;
   } steps[] = {
      {"", "1b3bb"},
      {"", "1b3bb"},
      {"activatePackage(PolyPack);", "p1q3qq"},
      {"function PolyC2::kind(%this) { return \"2\"; }", "p123qq"},
      {"deactivatePackage(PolyPack);", "123bb"},
      {"$poly[3].delete(); $poly[3] = new ScriptObject() { class = PolyC4; superClass = PolyBase; };", "12bbb"},
      {"function PolyBase::kind(%this) { return \"B\"; }", "12BBB"},
   };
   for (const auto& step : steps)
   {
      Con::evaluate(step.change);
      EXPECT_STREQ(Con::evaluate("return polyPass();"), step.expected) << step.change;
   }
}

TEST_F(InterpMethodSites, ANegativeNumberNamesNoObject)
{
   // A number whose text is not written yet, where the call before left its object's name.
   Con::evaluate("new ScriptObject(LeftName) { class = NamedSiteA; };"
                 "function NamedSiteA::self(%this) { return %this; }"
                 "function negativeAfterName() { %a = LeftName.self(); %n = -1; %b = (%n * 1).self(); return %a @ %b; }");
   EXPECT_STREQ(Con::evaluate("return negativeAfterName();"), "LeftName");
   EXPECT_TRUE(capture.contains("Unable to find object: '-1' attempting to call function 'self'"));
}

TEST_F(InterpMethodSites, MethodRecursionEndsAtTheSameDepth)
{
   Con::evaluate("function viaMethod(%this, %n) { $deepest = %n; return %this.viaMethod(%n + 1); }"
                 "function ScriptObject::viaMethod(%this, %n) { return viaMethod(%this, %n); }"
                 "%o = new ScriptObject(); viaMethod(%o, 0); %o.delete();");
   EXPECT_STREQ(Con::getVariable("$deepest"), "499");
   EXPECT_TRUE(capture.contains("script call stack overflow in viaMethod"));
}

TEST_F(InterpMethodSites, AMethodThatDeletesItsObjectLeavesTheSiteToFindItGone)
{
   Con::evaluate("function SiteClassA::vanish(%this) { %this.delete(); return \"gone\" @ isObject(%this); }"
                 "function vanishTwice() { %o = new ScriptObject() { class = SiteClassA; };"
                 "  return %o.vanish() @ \",\" @ %o.vanish() @ \",\" @ %o.getName(); }");
   EXPECT_STREQ(Con::evaluate("return vanishTwice();"), "gone0,,");
   EXPECT_TRUE(capture.contains("attempting to call function 'vanish'"));
   EXPECT_TRUE(capture.contains("attempting to call function 'getName'"));
}
