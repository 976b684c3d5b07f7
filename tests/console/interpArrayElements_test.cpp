// Array elements with whole-number indexes, found again through their dictionary's index:
// they stay the variables their names name, and deleted variables or a call's ended
// frame leave nothing behind for the index to find.
#include "console/consoleTypes.h"
#include "simTestSupport.h"

using InterpArrayElements = SimTest;

TEST_F(InterpArrayElements, AnElementIsTheVariableItsNameNames)
{
   Con::evaluate("function aeNames() {"
                 "  for (%i = -1; %i < 130; %i++) $ae[%i] = \"v\" @ %i;"
                 "  $ae7 = \"seven\"; $AE[8] = \"eight\"; $ae1[23] = \"split\";"
                 "  return $ae[7] @ \",\" @ $ae8 @ \",\" @ $ae[123] @ \",\" @ $Ae[-1] @ \",\" @ $ae[\"5\"] @ \",\" @ $ae[2, 3]; }"
                 "$ae2_3 = \"pair\";");
   EXPECT_STREQ(Con::evaluate("return aeNames();"), "seven,eight,split,v-1,v5,pair");
   EXPECT_STREQ(Con::getVariable("$ae-1"), "v-1");
   EXPECT_STREQ(Con::getVariable("$ae129"), "v129");
}

TEST_F(InterpArrayElements, DeletedVariablesAndEndedFramesAreNotFoundAgain)
{
   // The elements are deleted halfway through the loop; the entries they had are reused
   // for the elements made after.
   Con::evaluate("function aeDeleted() { %out = \"\";"
                 "  for (%i = 0; %i < 4; %i++) {"
                 "    $aeDel[%i] = %i * 10 + 1;"
                 "    if (%i == 2) deleteVariables(\"$aeDel*\");"
                 "    %out = %out @ $aeDel[%i] @ \",\"; }"
                 "  for (%i = 0; %i < 4; %i++) %out = %out @ $aeDel[%i] @ \";\";"
                 "  return %out; }"
                 "function aeLocal(%n) { %out = \"\";"
                 "  for (%i = 0; %i < 3; %i++) %a[%i] = %n + %i;"
                 "  for (%i = 0; %i < 4; %i++) %out = %out @ %a[%i] @ \",\";"
                 "  return %out; }");
   EXPECT_STREQ(Con::evaluate("return aeDeleted();"), "1,11,,31,;;;31;");
   EXPECT_STREQ(Con::evaluate("return aeLocal(1) @ \"|\" @ aeLocal(10);"), "1,2,3,,|10,11,12,,");
}

TEST_F(InterpArrayElements, ASiteRunInNestedFramesFindsEachFramesElements)
{
   // The same selections run in three frames at once: each call reads back its own
   // elements, however the site's remembered page was left by the call it made.
   Con::evaluate("function aeNested(%depth) {"
                 "  for (%i = 62; %i < 66; %i++) %a[%i] = %depth * 100 + %i;"
                 "  %inner = %depth > 0 ? aeNested(%depth - 1) : \"\";"
                 "  %out = \"\"; for (%i = 62; %i < 66; %i++) %out = %out @ %a[%i] @ \",\";"
                 "  return %out @ \"|\" @ %inner; }");
   EXPECT_STREQ(Con::evaluate("return aeNested(2);"), "262,263,264,265,|162,163,164,165,|62,63,64,65,|");
}

TEST_F(InterpArrayElements, AWholeNumberCopiedIsItsTextUntilTheTextChanges)
{
   // Each element first holds a whole number, then (but for the last) other text; a copy
   // reads the text it holds last.
   Con::evaluate("function aeCopies() { %out = \"\";"
                 "  for (%i = 0; %i < 5; %i++) $aeNum[%i] = %i + 40;"
                 "  $aeNum[0] = \"040\"; $aeNum[1] = $aeNum[1] @ \"x\"; $aeNum[2] = 2.5; $aeNum[3] = \"\";"
                 "  for (%i = 0; %i < 5; %i++) { $aeCopy[%i] = $aeNum[%i]; %out = %out @ $aeCopy[%i] @ \",\"; }"
                 "  return %out @ ($aeCopy[4] + 1); }");
   EXPECT_STREQ(Con::evaluate("return aeCopies();"), "040,41x,2.5,,44,45");

   // Bound to the engine after holding a whole number, it reads as the engine's value.
   static S32 bound = 9;
   Con::evaluate("function aeBind() { %n = 5; $aeBound = %n; } aeBind();");
   Con::addVariable("$aeBound", TypeS32, &bound);
   EXPECT_STREQ(Con::evaluate("$aeBoundCopy = $aeBound; return $aeBoundCopy;"), "9");
}
