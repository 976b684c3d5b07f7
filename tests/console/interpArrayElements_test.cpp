// Array elements with whole-number indexes, found again through their dictionary's index:
// they stay the variables their names name, and deleted variables or a call's ended
// frame leave nothing behind for the index to find.
#include "console/consoleTypes.h"
#include "harness/breakpointRecorder.h"
#include "simTestSupport.h"

#include <string>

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

TEST_F(InterpArrayElements, ANameSetAsideBeforeATextIsThatTextsStart)
{
   // Bare words and arrays' names continued by what follows them: joined, an object's field
   // index, an element's index, and the names of elements whose indexes are texts or
   // elements themselves (with two indexes, a number then a text, and the reverse).
   Con::evaluate("function aeWords(%i) { %o = new ScriptObject(); %o.f[word] = \"field\"; %w = \"x\";"
                 "  $aeWx[1] = 1; $aeW[word] = \"w\"; $aeW[1, %w] = \"nw\"; $aeW[%w, 1] = \"wn\";"
                 "  $aeW[$aeWx[1], $aeWx[%i - 3] + %i] = \"n\" @ %i;"
                 "  %out = word @ %i @ \",\" @ %o.fword @ %o.f[word] @ \",\" @ $aeWword @ \",\" @ $aeW[%i - 3, %w] @ \",\""
                 "    @ $aeWx_1 @ \",\" @ word @ $aeW[1, 5];"
                 "  %o.delete(); return %out; }");
   EXPECT_STREQ(Con::evaluate("return aeWords(4);"), "word4,fieldfield,w,nw,wn,wordn4");
   EXPECT_STREQ(Con::getVariable("$aeW1_x"), "nw");
}

TEST_F(InterpArrayElements, TextIndexedElementsAreFoundWhateverTheLengthAndCaseOfTheirNames)
{
   // Elements named by arrays' names and text indexes of every length around a short copy
   // (16 bytes), stored, then read and changed through other letter cases.
   Con::evaluate("function aeTexts(%k) { $aeT[%k] = %k @ 1; $aeTextIndexedByName[%k] = %k @ 2;"
                 "  $AET[strupr(%k)] = $AET[strupr(%k)] @ \"+\"; %t[%k] = 3; %T[%K] += 1;"
                 "  return $aet[%k] @ \",\" @ $AETEXTINDEXEDBYNAME[strupr(%k)] @ \",\" @ %t[strupr(%k)]; }");
   const char* cases[][2] = {
      {"a", "a1+,a2,4"},
      {"abcdefghijk", "abcdefghijk1+,abcdefghijk2,4"},
      {"abcdefghijklmnopq", "abcdefghijklmnopq1+,abcdefghijklmnopq2,4"},
   };
   for (const auto& [key, expected] : cases)
      EXPECT_STREQ(Con::evaluate((std::string("return aeTexts(\"") + key + "\");").c_str()), expected) << key;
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

TEST_F(InterpArrayElements, AnElementHoldingANumberIsTheVariableItsNameNames)
{
   // Whole numbers, floats, a whole number's text and compound assignments (on elements
   // old and new), read back by name, in any letter case, and by the script.
   Con::evaluate("function aeHeld() {"
                 "  for (%i = 0; %i < 70; %i++) $aeH[%i] = %i * 2;"
                 "  $aeH[3] = 1 / 3; $aeH[4] = $aeH[5]; $aeH[6] += 0.5; $aeH[7] %= 4; $aeH[100]++;"
                 "  $aeH[8] = 16777217.0; $aeH[8] -= 16777200; $aeH[9] = \"text\"; }"
                 "aeHeld();");
   const std::pair<const char*, const char*> byName[] = {
      {"$aeH2", "4"},    {"$AEH3", "0.333333"}, {"$aeh4", "10"},   {"$aeH6", "12.5"},   {"$aeH7", "2"},
      {"$aeH100", "1"},  {"$aeH69", "138"},     {"$aeH70", ""},    {"$aeH8", "16"}, {"$aeH9", "text"},
      {"$aeH02", ""},
   };
   for (const auto& [name, value] : byName)
      EXPECT_STREQ(Con::getVariable(name), value) << name;

   // Set by name, read by the script; read by name (its entry made), then changed by it.
   Con::setVariable("$aeH10", "ten");
   Con::evaluate("$aeH[11] += 1; $aeH[2] = $aeH[2] @ \"!\";");
   EXPECT_STREQ(Con::evaluate("return $aeH[10] @ \",\" @ $aeH[11] @ \",\" @ $aeH2 @ \",\" @ $aeH[3] * 3;"),
                "ten,23,4!,1");

   // Exported as their kinds are: numbers bare, a whole number's text quoted.
   clearLines();
   Con::evaluate("export(\"$aeH1*\");");
   for (const char* line : {"$aeH12 = 24;", "$aeH10 = \"ten\";", "$aeH100 = 1;"})
      EXPECT_TRUE(capture.contains(line)) << line;
   clearLines();
   Con::evaluate("export(\"$aeH4\"); export(\"$aeH6\");");
   EXPECT_EQ(lines(), (std::vector<std::string>{"$aeH4 = \"10\";", "$aeH6 = 12.5;"}));

   // Deleted by pattern ("*" stands for one character or more), an element held as a
   // number is gone for the script too.
   Con::evaluate("deleteVariables(\"$aeH5*\");");
   EXPECT_STREQ(Con::evaluate("return $aeH[5] @ \",\" @ $aeH[50] @ \",\" @ $aeH[51] + 0 @ \",\" @ $aeH[60];"),
                "10,,0,120");
}

TEST_F(InterpArrayElements, ALocalElementHoldingANumberIsTheLocalItsNameNames)
{
   // Made as numbers by the loop, then read and written under their names; the next call
   // starts without them.
   Con::evaluate("function aeLocalHeld(%n) {"
                 "  %out = %b3 @ \";\";"
                 "  for (%i = 0; %i < 5; %i++) %b[%i] = %i + %n;"
                 "  %b[2]++; %b[4] = %b[1] @ \"\";"
                 "  %out = %out @ %b0 @ \",\" @ %b2 @ \",\" @ %b4; %b3 = \"x\";"
                 "  return %out @ \",\" @ %b[3]; }");
   EXPECT_STREQ(Con::evaluate("return aeLocalHeld(10) @ \"|\" @ aeLocalHeld(20);"), ";10,13,11,x|;20,23,21,x");
}

TEST_F(InterpArrayElements, AnElementHoldingANumberBoundToTheEngineReadsTheEnginesValue)
{
   static S32 bound = 9;
   Con::evaluate("$aeBind[4] = 5;");
   Con::addVariable("$aeBind4", TypeS32, &bound);
   EXPECT_STREQ(Con::evaluate("$aeBind[4]++; return $aeBind[4];"), "10");
   EXPECT_EQ(bound, 10);
}

TEST_F(InterpArrayElements, ReadingAnElementNeverMadeWarnsWithItsName)
{
   Con::evaluate("$aeWarn[1] = 1;");
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   clearLines();
   Con::evaluate("$aeWarnOut = $aeWarn[1] + $aeWarn[2];");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   EXPECT_EQ(lines(), std::vector<std::string>{"Variable referenced before assignment: $aeWarn2"});
   EXPECT_STREQ(Con::getVariable("$aeWarnOut"), "1");
}

TEST_F(InterpArrayElements, AnIndexHeldInALocalNamesTheElementOfItsText)
{
   // Whole numbers as numbers, floats and texts (one with a leading zero) as they read.
   Con::evaluate("function aeLocalIndex() {"
                 "  %f = 1.5; %z = \"07\"; %t = \"7\"; %n = 7; %neg = -2;"
                 "  $aeK[%f] = \"f\"; $aeK[%z] = \"z\"; $aeK[%t] = \"t\"; $aeK[%neg] = %neg;"
                 "  return $aeK[%n] @ \",\" @ $aeK[%f] @ \",\" @ $aeK[%neg] @ \",\" @ $aeK[%z]; }");
   EXPECT_STREQ(Con::evaluate("return aeLocalIndex();"), "t,f,-2,z");
   EXPECT_STREQ(Con::getVariable("$aeK1.5"), "f");
   EXPECT_STREQ(Con::getVariable("$aeK07"), "z");

   // Numbers read into a text being joined, in a loop that makes, changes and reads them.
   Con::evaluate("function aeJoined() { %s = \"<\";"
                 "  for (%i = 0; %i < 4; %i++) { $aeJ[%i] = %i * 3; $aeJ[%i] += 0.5;"
                 "    %s = %s @ $aeJ[%i] @ \",\" @ ($aeJ[%i] - 0.5) @ \";\"; }"
                 "  return %s @ $aeJ[%i - 1]; }");
   EXPECT_STREQ(Con::evaluate("return aeJoined() @ aeJoined();"),
                "<0.5,0;3.5,3;6.5,6;9.5,9;9.5<0.5,0;3.5,3;6.5,6;9.5,9;9.5");
}

TEST_F(InterpArrayElements, AComputedIndexNamesTheElementOfItsValuesText)
{
   // Indexes computed from numbers: negative, float, large (a float's text, six digits, or
   // a whole number's),
   // a text read as a number; elements holding numbers, texts and none yet.
   Con::evaluate("function aeComputed(%k) { %t = \"3\"; $aeC[-2] = \"neg\"; $aeC[1.5] = \"half\"; $aeC5 = \"five\";"
                 "  $aeC[%k * 1000000] = 9; $aeC[%k * 1000000 % 3000000] = 8;"
                 "  for (%i = 0; %i < 6; %i++) { $aeC[%i % 3 + 10] += %i; %c[%i % 2] = %c[%i % 2] @ %i; }"
                 "  return $aeC[%k - 4] @ \",\" @ $aeC[(%k + 1) / 2] @ \",\" @ $aeC[%t * 1 + 2] @ \",\""
                 "    @ $aeC[%k * 1000000] @ \",\" @ $aeC[%k % 4 + 10] @ \",\" @ $aeC[%k - 2] @ \",\""
                 "    @ %c[%k - 2] @ %c[%k - 1]; }");
   EXPECT_STREQ(Con::evaluate("return aeComputed(2) @ \"|\" @ aeComputed(2);"),
                "neg,half,five,9,7,,024135|neg,half,five,9,14,,024135");
   const std::pair<const char*, const char*> byName[] = {
      {"$aeC-2", "neg"}, {"$AEC1.5", "half"}, {"$aeC2e+06", "9"}, {"$aeC2000000", "8"}, {"$aeC10", "6"}, {"$aec12", "14"},
   };
   for (const auto& [name, value] : byName)
      EXPECT_STREQ(Con::getVariable(name), value) << name;

   // Read before it is made, the element is named in the warning.
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   clearLines();
   Con::evaluate("function aeComputedWarn(%k) { return $aeC[%k * 3] + 1; } $aeWarnC = aeComputedWarn(7);");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   EXPECT_EQ(lines(), std::vector<std::string>{"Variable referenced before assignment: $aeC21"});
   EXPECT_STREQ(Con::getVariable("$aeWarnC"), "1");
}

TEST_F(InterpArrayElements, ACompoundAssignmentAtAComputedIndexGivesWhatTheInstructionsGive)
{
   // `a[k] op= value;` with k computed as an integer, run twice (the second time in place):
   // elements holding a whole number, a float, a text and none yet, global and local, float
   // and integer operations, and one whose result is used.
   Con::evaluate("function aeInPlace(%k) {"
                 "  $aeP[0] = 7; $aeP[1] = 2.5; $aeP[2] = \"ab\"; $aeP[4] = 13; %l[1] = 9;"
                 "  for (%i = 0; %i < 2; %i++) {"
                 "    $aeP[%k % 8] += 3; $aeP[(%k + 1) % 8] -= 0.75; $aeP[(%k + 2) % 8] *= 2;"
                 "    $aeP[(%k + 3) % 8] /= 4; $aeP[(%k + 4) % 8] %= 5; $aeP[(%k + 7) % 8] -= 0.5;"
                 "    %l[(%k + 1) % 8]++; %l[(%k + 5) % 8] |= 6; %u = ($aeP[%k % 8] ^= 1); }"
                 "  return $aeP[0] @ \",\" @ $aeP[1] @ \",\" @ $aeP[2] @ \",\" @ $aeP[3] @ \",\" @ $aeP[4] @ \",\""
                 "    @ %l[1] @ \",\" @ %l[5] @ \",\" @ $aeP[7] @ \",\" @ %u; }");
   EXPECT_STREQ(Con::evaluate("return aeInPlace(0);"), "15,1,0,0,3,11,6,-1,15");
   EXPECT_STREQ(Con::getVariable("$aeP3"), "0");
   EXPECT_STREQ(Con::getVariable("$AEP7"), "-1");
}

TEST_F(InterpArrayElements, ATextStoredAtAFloatIndexGoesToTheElementOfItsText)
{
   // Indexes computed as floats (`%j + 1`, `1 + %j * 2`): texts and whole numbers stored
   // into elements new, holding numbers and holding texts, global and local; indexes that
   // are not small whole numbers name the elements of their texts. A function that ends
   // with such a store gives the text stored.
   Con::evaluate("function aeFloatStores(%j) {"
                 "  for (%i = 0; %i < 4; %i++) { $aeF[%i] = %i * 10; %l[%i] = %i; }"
                 "  $aeF[2] = \"two\"; $aeF[%j + 1] = $aeF[%j]; $aeF[1 + %j * 2] = \"x\" @ %j; $aeF[%j - 2] = 7;"
                 "  $aeF[%j + 5] = \"new\"; $aeF[%j + 6] = %l[3]; %l[%j - 1] = \"t\"; %l[%j + 0.5] = 8;"
                 "  $aeF[%j * 1000000] = \"big\"; $aeF[-(%j - %j)] = \"negzero\"; $aeF[%j - 3] = \"neg\";"
                 "  return $aeF[0] @ \",\" @ $aeF[1] @ \",\" @ $aeF[3] @ \",\" @ $aeF[5] @ \",\" @ ($aeF[8] + 1)"
                 "    @ \",\" @ %l[1] @ \",\" @ %l[\"2.5\"]; }"
                 "function aeFloatLast(%j) { $aeF[%j + 1] = \"last\" @ %j; }");
   EXPECT_STREQ(Con::evaluate("return aeFloatStores(2) @ \"|\" @ aeFloatStores(2);"),
                "7,10,two,x2,4,t,8|7,10,two,x2,4,t,8");
   EXPECT_STREQ(Con::evaluate("return aeFloatLast(2) @ aeFloatLast(3);"), "last2last3");
   const std::pair<const char*, const char*> byName[] = {
      {"$aeF3", "last2"}, {"$aeF7", "new"},  {"$aeF2e+06", "big"}, {"$aeF-0", "negzero"},
      {"$aeF-1", "neg"}, {"$aeF4", "last3"}, {"$aeF0", "7"},
   };
   for (const auto& [name, value] : byName)
      EXPECT_STREQ(Con::getVariable(name), value) << name;
}

TEST_F(InterpArrayElements, AnElementOfTwoIndexesIsTheVariableItsNameNames)
{
   // Made by the script, global and local, stored, compound-assigned and made new; indexes
   // negative, fractional, texts (one a whole number's with a leading zero) and three of
   // them. Read back by the script (one through the array of its name's first part), twice.
   Con::evaluate("function aePairs(%n) {"
                 "  %neg = -1; %f = 1.5; %z = \"07\"; %w = \"x\";"
                 "  for (%i = 0; %i < 3; %i++) for (%j = 0; %j < 70; %j++) $aeG[%i, %j] = %i * 100 + %j;"
                 "  $aeG[%neg, 2] = \"n1\"; $aeG[2, %neg] = \"n2\"; $aeG[%f, 1] = \"f\"; $aeG[%z, 1] = \"z\";"
                 "  $aeG[%w, %n] = \"w\"; $aeG[1, 2, 3] = \"three\"; $aeG[1, 5] += 0.5; $aeG[4, 4]++;"
                 "  $aeG[2, 69] = \"text\"; %l[1, %n] = %n; %l[%n, 1] = \"l\" @ %n; %l[1, %n] *= 3;"
                 "  return $aeG[2, 68] @ \",\" @ $aeG1_2 @ \",\" @ $aeG1_[5] @ \",\" @ $aeG[-1, 2] @ \",\" @ $aeG[2, 69]"
                 "    @ \",\" @ %l[1, %n] @ \",\" @ %l1_7 @ \",\" @ %l7_1 @ \",\" @ $aeG[1, 2, 3]; }");
   EXPECT_STREQ(Con::evaluate("return aePairs(7) @ \"|\" @ aePairs(7);"),
                "268,102,105.5,n1,text,21,21,l7,three|268,102,105.5,n1,text,21,21,l7,three");

   // Read by name, in any letter case.
   const std::pair<const char*, const char*> byName[] = {
      {"$aeG0_0", "0"},      {"$AEG2_68", "268"}, {"$aeG-1_2", "n1"},     {"$aeG2_-1", "n2"}, {"$aeG1.5_1", "f"},
      {"$aeG07_1", "z"},     {"$aeGx_7", "w"},    {"$aeG1_2_3", "three"}, {"$aeg1_5", "105.5"}, {"$aeG4_4", "2"},
      {"$aeG2_69", "text"}, {"$aeG7_1", ""},     {"$aeG1_70", ""},
   };
   for (const auto& [name, value] : byName)
      EXPECT_STREQ(Con::getVariable(name), value) << name;

   // Set by name, read by the script; exported and deleted by pattern.
   Con::setVariable("$aeG0_1", "one");
   Con::setVariable("$aeG5_5", "five");
   Con::evaluate("function aePairsRead(%a, %b) { return $aeG[%a, %b] @ \",\" @ $aeG[%b, %b] @ \",\" @ $AeG[%a, %b + 1]; }");
   EXPECT_STREQ(Con::evaluate("return aePairsRead(0, 1) @ \"|\" @ aePairsRead(5, 5);"), "one,101,2|five,five,");
   clearLines();
   Con::evaluate("export(\"$aeG0_6\");");
   EXPECT_EQ(lines(), std::vector<std::string>{"$aeG0_6 = 6;"});
   Con::evaluate("deleteVariables(\"$aeG1_*\");");
   EXPECT_STREQ(Con::evaluate("return aePairsRead(1, 0) @ \"|\" @ $aeG[1, 2, 3] @ $aeG[1.5, 1];"), ",0,|f");

   // Read before it is made, the element is named in the warning.
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   clearLines();
   Con::evaluate("function aePairWarn(%a) { return $aeG[%a, %a] + 1; } $aeWarnP = aePairWarn(9);");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   EXPECT_EQ(lines(), std::vector<std::string>{"Variable referenced before assignment: $aeG9_9"});
   EXPECT_STREQ(Con::getVariable("$aeWarnP"), "1");
}

TEST_F(InterpArrayElements, ABreakpointOverAComputedIndexsStatementInARunningLoopIsHit)
{
   // The index computed as an integer, then as a float.
   const std::pair<const char*, const char*> forms[] = {{"aeB", "%i % 4"}, {"aeBF", "%i % 4 + 0"}};
   for (const auto& [array, index] : forms)
   {
      const std::string file = std::string("test/") + array + ".cs";
      morvel::test::BreakpointRecorder breakpoints{file.c_str()};
      const std::string element = std::string("$") + array + "[";
      const std::string script = "function aeComputedLoop()\n"                                             // 1
                                 "{\n"                                                                     // 2
                                 "   for (%i = 0; %i < 6; %i++)\n"                                         // 3
                                 "   {\n"                                                                  // 4
                                 "      if (%i == 2) setBreakpointOnLine(7);\n"                            // 5
                                 "      if (%i == 4) clearBreakpointOnLine(7);\n"                          // 6
                                 "      " + element + index + "]++;\n"                                     // 7
                                 "   }\n"                                                                  // 8
                                 "   return " + element + "0] @ " + element + "1] @ " + element + "2] @ " + // 9
                                 element + "3];\n"
                                 "}\n";
      Con::evaluate(script.c_str(), false, file.c_str());
      EXPECT_STREQ(Con::executef(1, "aeComputedLoop"), "2211") << index;
      EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{7, 7})) << index;
   }
}
