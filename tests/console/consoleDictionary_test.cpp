// Variable dictionaries: typed caching, growth, bound variables, frames and patterns.
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "console/script/lexer.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"

#include <cstring>
#include <fstream>
#include <string>

namespace
{
// Exercises the console's variable store through three doors: VariableDictionary objects made on
// gEvalState, the global variables behind the Con:: accessors, and the frames on gEvalState.stack.
// Most lookups take a name interned in the string table, while lookupText takes plain text with
// its length and hash. The export tests fill a dictionary of their own, write it to a temporary
// directory or to the console, and compare the exact text. Globals, flags and frames are shared
// with other tests, so frames pushed here are popped again and changed settings are put back.
class ConsoleDictionaryTest : public morvel::test::ConsoleTest
{
protected:
   static StringTableEntry name(const char* text) { return StringTable->insert(text); }
};

TEST_F(ConsoleDictionaryTest, ValuesCacheTheirIntAndFloatForms)
{
   VariableDictionary dict(&gEvalState);
   VariableDictionary::Entry* entry = dict.add(name("$cacheTest"));
   entry->setStringValue("12.7");
   // Conversion to int cuts the fraction toward zero, so 12.7 gives 12 and not 13. Reading it
   // leaves the entry a string, as the type check below shows.
   EXPECT_EQ(entry->getIntValue(), 12);
   EXPECT_FLOAT_EQ(entry->getFloatValue(), 12.7f);
   EXPECT_STREQ(entry->getStringValue(), "12.7");
   EXPECT_EQ(entry->type, VariableDictionary::TypeInternalString);

   entry->setIntValue(3);
   // Each setter moves the entry to its own type, and the other two forms are then derived from
   // the new value; nothing of "12.7" may remain.
   EXPECT_EQ(entry->type, VariableDictionary::TypeInternalInt);
   EXPECT_STREQ(entry->getStringValue(), "3");
   EXPECT_FLOAT_EQ(entry->getFloatValue(), 3.0f);

   entry->setFloatValue(2.5f);
   EXPECT_EQ(entry->type, VariableDictionary::TypeInternalFloat);
   EXPECT_STREQ(entry->getStringValue(), "2.5");
   EXPECT_EQ(entry->getIntValue(), 2);

   // The number is read from the front of the text and the rest is ignored: " \t42x" gives 42, and
   // ".95e1" is 9.5 and gives 9. Values beyond the range stop at S32_MAX or S32_MIN. A text that
   // starts with no decimal number gives 0. "0x1F" ends at the x, and "inf" and "nan" are plain
   // words here, although strtod would accept all three.
   struct Case
   {
      const char* text;
      S32 asInt;
   } cases[] = {{"abc", 0}, {"-7.9", -7}, {"1e3", 1000}, {"99999999999", S32_MAX}, {"-1e20", S32_MIN},
                {"0x1F", 0},  {"inf", 0},   {"nan", 0},   {"Walk9", 0},         {"e5", 0},
                {" \t42x", 42}, {"+8", 8}, {".95e1", 9}, {"_5", 0},            {"@3", 0}};
   for (const Case& c : cases)
   {
      entry->setStringValue(c.text);
      EXPECT_EQ(entry->getIntValue(), c.asInt) << c.text;
      // Asking for the number must not rewrite the text: "1e3" stays "1e3" and does not become
      // "1000".
      EXPECT_STREQ(entry->getStringValue(), c.text);
   }

   // A text appended to reads as the number its whole text makes.
   entry->setStringValue("1");
   entry->appendText("5", 1);
   // A number worked out for "1" alone must not outlive the append, or this would read 1.
   EXPECT_EQ(entry->getIntValue(), 15);
   entry->setStringValue("x");
   entry->appendText("5", 1);
   // The whole text is now "x5", which starts with no digit. Parsing just the added piece would
   // give 5.
   EXPECT_EQ(entry->getIntValue(), 0);
}

TEST_F(ConsoleDictionaryTest, StringBuffersSurviveGrowthAndSelfAssignment)
{
   VariableDictionary dict(&gEvalState);
   VariableDictionary::Entry* entry = dict.add(name("$bufferTest"));
   std::string longText(300, 'x');
   entry->setStringValue("short");
   entry->setStringValue(longText.c_str());
   EXPECT_EQ(entry->getStringValue(), longText);
   // Buffer sizes are multiples of 16. The 300 characters and their terminator need 301 bytes, so
   // the smallest size that fits is 304.
   EXPECT_EQ(entry->bufferLen % 16, 0u);
   EXPECT_GE(entry->bufferLen, longText.size() + 1);
   // The source is the entry's own buffer, so the setter must not free or overwrite it before the
   // text has been read.
   entry->setStringValue(entry->sval);          // $a = $a
   // Source and destination overlap here: the text starts 290 characters into the 300, which
   // leaves ten.
   entry->setStringValue(entry->sval + 290);    // a tail of itself
   EXPECT_STREQ(entry->getStringValue(), "xxxxxxxxxx");
   // A null text is stored as the empty string, so getStringValue still has a string to return.
   entry->setStringValue(nullptr);
   EXPECT_STREQ(entry->getStringValue(), "");
}

TEST_F(ConsoleDictionaryTest, TableGrowsFrom15To59BucketsPastTwiceItsSize)
{
   VariableDictionary dict(&gEvalState);
   // Thirty variables are exactly twice the 15 buckets, which does not yet trigger growth; the
   // 31st does.
   for (int i = 0; i < 30; i++)
      dict.add(name(("$growth" + std::to_string(i)).c_str()))->setIntValue(i);
   EXPECT_EQ(dict.hashTable->size, 15);
   dict.add(name("$growth30"));
   EXPECT_EQ(dict.hashTable->size, 59);
   EXPECT_EQ(dict.hashTable->count, 31);
   // Growing has to carry over the variables added before it, with their values, into the new
   // buckets.
   for (int i = 0; i < 30; i++)
      EXPECT_EQ(dict.lookup(name(("$growth" + std::to_string(i)).c_str()))->getIntValue(), i);

   // A reset drops the variables and also takes the bucket array back to its starting size.
   dict.reset();
   EXPECT_EQ(dict.hashTable->size, 15);
   EXPECT_EQ(dict.lookup(name("$growth3")), nullptr);
}

TEST_F(ConsoleDictionaryTest, VariablesAreFoundByTextNeverInterned)
{
   // A name built at run time (an array element's) is looked up by its text: any letter
   // case finds the variable, a prefix or a longer text does not, through the table's growth.
   VariableDictionary dict(&gEvalState);
   // The hash must be equal for texts that differ just in letter case. Otherwise "$GRID5_7" would
   // be searched under another hash than "$grid5_7" and be missed.
   const auto byText = [&](const std::string& text) {
      return dict.lookupText(text.c_str(), U32(text.size()), StringTableClass::textHash(text.c_str(), S32(text.size())));
   };
   for (int i = 0; i < 100; i++)
      dict.add(name(("$grid" + std::to_string(i) + "_7").c_str()))->setIntValue(i);
   for (int i = 0; i < 100; i++)
   {
      VariableDictionary::Entry* entry = byText("$GRID" + std::to_string(i) + "_7");
      ASSERT_NE(entry, nullptr) << i;
      EXPECT_EQ(entry->getIntValue(), i);
   }
   // These are a prefix of "$grid1_7", a longer text, the first index past the last one made (99),
   // the bare stem and the empty text.
   for (const char* absent : {"$grid1_", "$grid1_77", "$grid100_7", "$grid", ""})
      EXPECT_EQ(byText(absent), nullptr) << absent;
   EXPECT_EQ(StringTable->lookup("$grid100_7"), nullptr) << "a miss interns nothing";

   // A call's locals, made for its slots and not yet in the buckets, are found too.
   gEvalState.pushFrame(name("textFn"), nullptr);
   VariableDictionary* frame = gEvalState.stack.last();
   frame->addFreshLocal(name("%cell3"), 9);
   const char* local = "%Cell3";
   // The length 6 counts the characters of "%Cell3" without its terminator.
   EXPECT_EQ(frame->lookupText(local, 6, StringTableClass::textHash(local, 6)), frame->lookup(name("%cell3")));
   gEvalState.popFrame();
}

TEST_F(ConsoleDictionaryTest, UndefinedVariablesReadEmptyAndWarnOnlyWhenAsked)
{
   // It starts as true so that the false below can come from nothing but getVariable.
   bool valid = true;
   EXPECT_STREQ(gEvalState.globalVars.getVariable(name("$neverDefinedVar"), &valid), "");
   EXPECT_FALSE(valid);
   EXPECT_TRUE(capture.messages().empty());

   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   // The name may be given without its "$"; the warning shows it with the prefix added.
   EXPECT_STREQ(Con::getVariable("neverDefinedVar"), "");
   // The flag is global to the console, so it goes off again before other tests read undefined
   // variables.
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{" *** Accessed undefined variable '$neverDefinedVar'"});
}

TEST_F(ConsoleDictionaryTest, BoundVariablesReadAndWriteTheEngineValue)
{
   // The variables bound below stay in the global dictionary after the test returns, so the
   // storage they point to must be static.
   static S32 engineInt;
   static F32 engineFloat;
   // Assigned here and not in the declarations, because a static is initialized once and a
   // repeated run would start from the values the last one left.
   engineInt = 5;
   engineFloat = 0.5f;
   ASSERT_TRUE(Con::addVariable("dictBoundInt", TypeS32, &engineInt));
   ASSERT_TRUE(Con::addVariable("$dictBoundFloat", TypeF32, &engineFloat));
   EXPECT_STREQ(Con::getVariable("$dictBoundInt"), "5");

   Con::setVariable("dictBoundInt", "42");
   EXPECT_EQ(engineInt, 42);
   VariableDictionary::Entry* entry = gEvalState.globalVars.lookup(name("$dictBoundFloat"));
   entry->setFloatValue(1.25f);
   EXPECT_EQ(engineFloat, 1.25f);
   // The bound type decides what is stored: the int 7 is written to the F32 as 7.0f.
   entry->setIntValue(7);
   EXPECT_EQ(engineFloat, 7.0f);
   EXPECT_EQ(entry->getIntValue(), 7);
   // The engine changes the value without telling the entry, so the getters must read the bound
   // storage each time and not a cached form.
   engineFloat = 3.5f;
   EXPECT_STREQ(Con::getVariable("dictBoundFloat"), "3.5");
   EXPECT_FLOAT_EQ(Con::getFloatVariable("dictBoundFloat", 0), 3.5f);
}

TEST_F(ConsoleDictionaryTest, FramesHoldLocalsAndSharedFramesShareThem)
{
   gEvalState.pushFrame(name("frameFn"), nullptr);
   Con::setLocalVariable("local", "one");
   EXPECT_STREQ(gEvalState.stack.last()->getVariable(name("%local")), "one");
   // The new top frame shares the variables of the frame at stack index 0, so "%local" is visible
   // in it without a copy.
   gEvalState.pushFrameRef(0);
   EXPECT_STREQ(gEvalState.stack.last()->getVariable(name("%local")), "one");
   Con::setLocalVariable("%local", "two");
   // Popping the sharing frame must leave the variables alone, since the frame below still owns
   // and reads them. The write made through the shared frame is seen there as "two".
   gEvalState.popFrame();
   EXPECT_STREQ(gEvalState.stack.last()->getVariable(name("%local")), "two");
   gEvalState.popFrame();
   EXPECT_TRUE(gEvalState.stack.empty());
   EXPECT_STREQ(Con::getVariable("local"), "") << "locals are not globals";
}

TEST_F(ConsoleDictionaryTest, AnElementPageRememberedFromOneIndexIsNotTakenFromAnother)
{
   // A selection's page memory met by another dictionary's index of the same base and
   // indexes (another call's frame), and by its own index once cleared.
   using Elements = VariableDictionary::Elements;
   const StringTableEntry base = name("%pages");
   Elements first, second;
   // pageOf makes the page that covers index 70 if there is none yet, whereas find answers null
   // for a missing page.
   first.pageOf(base, 70).elements[Elements::slotOf(70)].setInt(1);
   Elements::PageMemory memory;
   EXPECT_EQ(first.find(base, 70, memory), &first.pageOf(base, 70));
   // The memory now holds a page of first for the same base and indexes. Trusting those alone
   // would hand out first's page here.
   EXPECT_EQ(second.find(base, 70, memory), nullptr);
   second.pageOf(base, 70);
   // Indexes 70 and 71 fall on the same page, so one remembered page serves both.
   EXPECT_EQ(first.find(base, 71, memory), &first.pageOf(base, 70));
   EXPECT_EQ(second.find(base, 71, memory), &second.pageOf(base, 70));
   second.clear();
   // The memory still refers to the page that clear() dropped, so it has to be recognized as out
   // of date.
   EXPECT_EQ(second.find(base, 70, memory), nullptr);
}

TEST_F(ConsoleDictionaryTest, DeleteVariablesMatchesPatternsIgnoringCase)
{
   VariableDictionary dict(&gEvalState);
   for (const char* var : {"$Pref::Video::a", "$pref::video::B", "$pref::Audio::c", "$other"})
      dict.setVariable(name(var), "1");
   // The "*" stands for any run of characters, and the pattern's capitals match names in any case.
   // Two of the four variables go.
   dict.deleteVariables("$PREF::VIDEO::*");
   EXPECT_EQ(dict.lookup(name("$pref::video::a")), nullptr);
   EXPECT_EQ(dict.lookup(name("$pref::video::b")), nullptr);
   EXPECT_NE(dict.lookup(name("$pref::Audio::c")), nullptr);
   EXPECT_EQ(dict.hashTable->count, 2);
   // The "?" stands for one character, here the "o".
   dict.deleteVariables("$?ther");
   EXPECT_EQ(dict.lookup(name("$other")), nullptr);
}

TEST_F(ConsoleDictionaryTest, ConsoleVariablesAreBoundAtStartUp)
{
   EXPECT_STREQ(Con::getVariable("$Con::Prompt"), "% ");
   EXPECT_STREQ(Con::getVariable("Con::logBufferEnabled"), "1");
   EXPECT_STREQ(Con::getVariable("Con::printLevel"), "10");
   EXPECT_STREQ(Con::getVariable("Con::warnUndefinedVariables"), "0");
   // Con::Root is bound to gCurrentScriptRoot, so setting the variable changes the global. The old
   // pointer is kept and put back for later tests.
   const char* savedRoot = gCurrentScriptRoot;
   Con::setVariable("Con::Root", "someMod");
   EXPECT_STREQ(gCurrentScriptRoot, "someMod");
   gCurrentScriptRoot = savedRoot;
   EXPECT_TRUE(Con::isActive());
}

TEST_F(ConsoleDictionaryTest, TypedAccessorsFallBackToTheirDefaults)
{
   Con::setVariable("accessorEmpty", "");
   Con::setIntVariable("accessorInt", -12);
   Con::setFloatVariable("accessorFloat", 0.25f);
   Con::setBoolVariable("accessorBool", true);
   // An empty text counts as no value and gives the default 9, not 0.
   EXPECT_EQ(Con::getIntVariable("accessorEmpty", 9), 9);
   EXPECT_EQ(Con::getIntVariable("accessorInt", 9), -12);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("accessorFloat", 9), 0.25f);
   EXPECT_STREQ(Con::getVariable("accessorFloat"), "0.25");
   EXPECT_TRUE(Con::getBoolVariable("accessorBool", false));
   EXPECT_TRUE(Con::getBoolVariable("accessorUndefined", true));
   // The default passed next is false, so a true result must come from the word itself, whatever
   // its case.
   Con::setVariable("accessorWord", "TRUE");
   EXPECT_TRUE(Con::getBoolVariable("accessorWord", false));
}
} // namespace

namespace
{
class ConsoleExportTest : public morvel::test::ConsoleTest
{
protected:
   // Makes a resource manager only when none exists and remembers that in madeManager, so that the
   // destructor removes just what this fixture made. The names are added out of order and in mixed
   // case to give sorting and matching something to do, and "$unrelated" must stay out of every
   // export.
   ConsoleExportTest()
   {
      if (!gResourceManager)
      {
         ResourceManager::create();
         madeManager = true;
      }
      for (const char* var : {"$ExpTest::b", "$exptest::A", "$ExpTest::c"})
         dict.add(StringTable->insert(var));
      dict.lookup(StringTable->insert("$exptest::a"))->setStringValue("tab\there \"quoted\"");
      dict.lookup(StringTable->insert("$exptest::b"))->setIntValue(7);
      dict.lookup(StringTable->insert("$exptest::c"))->setFloatValue(0.5f);
      dict.setVariable(StringTable->insert("$unrelated"), "x");
   }
   ~ConsoleExportTest() override
   {
      if (madeManager)
         ResourceManager::destroy();
   }

   VariableDictionary dict{&gEvalState};
   bool madeManager = false;
};

TEST_F(ConsoleExportTest, FilesGetSortedEscapedLinesEndingInCrLf)
{
   // Lines are sorted ignoring case, so "A" comes first; a plain byte order would put "$ExpTest"
   // before "$exptest". Strings are quoted and escaped while numbers are written bare.
   const std::string expected = "$exptest::A = \"tab\\there \\\"quoted\\\"\";\r\n"
                                "$ExpTest::b = 7;\r\n"
                                "$ExpTest::c = 0.5;\r\n";
   dict.exportVariables("$expTEST::*", "prefs/exported.cs", false);
   EXPECT_EQ(tempDir.readFile("prefs/exported.cs"), expected);
   // The last argument chooses between appending (true) and replacing the file (false).
   dict.exportVariables("$exptest::b", "prefs/exported.cs", true);
   EXPECT_EQ(tempDir.readFile("prefs/exported.cs"), expected + "$ExpTest::b = 7;\r\n");
   dict.exportVariables("$exptest::b", "prefs/exported.cs", false);
   EXPECT_EQ(tempDir.readFile("prefs/exported.cs"), "$ExpTest::b = 7;\r\n");
}

TEST_F(ConsoleExportTest, NoMatchWritesNoFileAndTheConsoleGetsBareLines)
{
   dict.exportVariables("$nothing*", "prefs/none.cs", false);
   EXPECT_FALSE(std::ifstream(tempDir / "prefs/none.cs").good());

   // Without a file name the lines go to the console, which gets them without the "\r\n".
   dict.exportVariables("$exptest::?", nullptr, false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$exptest::A = \"tab\\there \\\"quoted\\\"\";",
                                                        "$ExpTest::b = 7;", "$ExpTest::c = 0.5;"}));
}

TEST_F(ConsoleExportTest, OddVariableNamesComeBackAsThemselvesAndRunNothing)
{
   // An index joins any text to a name; written bare, these would run code or break the file.
   const char* const suffixes[] = {"\"; $pwned = 1; //", "; $pwned = 2; $x", "::", " spaced", "\\"};
   std::string setting;
   for (const char* suffix : suffixes)
   {
      // Leaves room for four characters per source character plus the terminator.
      // expandEscapeString returns the end of what it wrote, and the string is cut there.
      std::string escaped(std::strlen(suffix) * 4 + 1, '\0');
      escaped.resize(size_t(expandEscapeString(escaped.data(), suffix) - escaped.data()));
      // Each variable gets its own suffix as its value, so the check at the end can compare name
      // and value with one text.
      setting += "$odd[\"" + escaped + "\"] = \"" + escaped + "\";";
   }
   Con::evaluate(setting.c_str());
   // Deleting the variables after the export means that the values read later can have come only
   // from the exec of the file.
   Con::evaluate("export(\"$odd*\", \"prefs/odd.cs\"); deleteVariables(\"$odd*\");");
   capture.clear();
   Con::evaluate("exec(\"prefs/odd.cs\");");
   EXPECT_FALSE(capture.contains("Syntax error"));
   EXPECT_STREQ(Con::getVariable("$pwned"), "");
   for (const char* suffix : suffixes)
      EXPECT_STREQ(Con::getVariable(("$odd" + std::string(suffix)).c_str()), suffix) << suffix;
}

TEST_F(ConsoleExportTest, LongValuesAreWrittenWholeAndBadPathsRefused)
{
   std::string longValue(3000, 'v');
   dict.lookup(StringTable->insert("$exptest::a"))->setStringValue(longValue.c_str());
   dict.exportVariables("$exptest::a", "prefs/long.cs", false);
   EXPECT_EQ(tempDir.readFile("prefs/long.cs"), "$exptest::A = \"" + longValue + "\";\r\n");

   // Forgets earlier output, so the message checked next belongs to the path that climbs out of
   // the directory.
   capture.clear();
   dict.exportVariables("$exptest::a", "../escape.cs", false);
   EXPECT_TRUE(capture.contains("Unable to open file '../escape.cs for writing."));
}
} // namespace
