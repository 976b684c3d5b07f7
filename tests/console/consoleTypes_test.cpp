// The basic console types: text in, value, text out.
#include "console/core/consoleInternal.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/color.h"
#include "harness/consoleHarness.h"

#include <string>
#include <vector>

namespace
{
// Drives the console types through Con::setData and Con::getData, the pair that turns script text
// into a stored value and back. The tests compare the text that returns, the stored value and any
// message in `capture`. Most keep one variable across several conversions, so a refused input
// shows as the old value.
class ConsoleTypesTest : public morvel::test::ConsoleTest
{
protected:
   /// Sets the value from script values and reads it back as text.
   template <class T>
   static std::string roundTrip(S32 type, T& value, std::vector<const char*> argv, const EnumTable* table = nullptr,
                                U32 flag = 0)
   {
      // The type id alone tells the console what the address points at, so T must be the storage
      // that the id expects. The value is taken by reference and keeps the result for the caller
      // to inspect; the returned text is copied into a std::string.
      Con::setData(type, &value, 0, S32(argv.size()), argv.data(), table, flag);
      return Con::getData(type, &value, 0, table, flag);
   }
};

TEST_F(ConsoleTypesTest, BasicTypesAreRegisteredWithTheirNamesAndSizes)
{
   // Indexed by type id, so the order here must follow the order of the ids, and a new type up to
   // TypeSimObjectPtr needs its name added in the same place.
   const char* names[] = {"char",   "int",        "intList",  "bool",    "boolList", "float",  "floatList",   "string",
                          "caseString", "filename", "enumval", "flag", "ColorI", "ColorF", "SimObjectPtr"};
   for (S32 id = 0; id <= TypeSimObjectPtr; id++)
      EXPECT_STREQ(Con::getTypeName(id), names[id]);
   // Both give null for different reasons: 200 is a usable id that nothing has registered, while
   // 300 lies beyond the 256 ids there are.
   EXPECT_EQ(Con::getTypeName(200), nullptr);
   EXPECT_EQ(Con::getTypeName(300), nullptr);
}

TEST_F(ConsoleTypesTest, ScalarTypes)
{
   U8 byte = 0;
   S32 integer = 0;
   F32 real = 0;
   bool flag = false;
   // Each row gives one input and its text as U8, S32, F32 and bool. Bytes keep the low eight
   // bits, so 300 becomes 300 - 256 = 44 and -1 becomes 255. 99999999999 is held at the S32
   // maximum, whose low byte is 255. Integers drop the fraction, yet 0.0000001 is still true as a
   // bool. "0x10" is read only up to the x.
   struct Case
   {
      const char* in;
      std::string u8, s32, f32, boolean;
   } cases[] = {
      {"300", "44", "300", "300", "1"},
      {"-1", "255", "-1", "-1", "1"},
      {"2.75", "2", "2", "2.75", "1"},
      {"abc", "0", "0", "0", "0"},
      {"true", "0", "0", "0", "1"},
      {"99999999999", "255", "2147483647", "1e+11", "1"},
      {"0.0000001", "0", "0", "1e-07", "1"},
      {"0x10", "0", "0", "0", "0"},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(roundTrip(TypeU8, byte, {c.in}), c.u8) << c.in;
      EXPECT_EQ(roundTrip(TypeS32, integer, {c.in}), c.s32) << c.in;
      EXPECT_EQ(roundTrip(TypeF32, real, {c.in}), c.f32) << c.in;
      EXPECT_EQ(roundTrip(TypeBool, flag, {c.in}), c.boolean) << c.in;
   }
}

// Giving several values to a scalar must leave the old value and print one message per attempt.
// The texts returned by roundTrip are ignored, since the variables are checked directly.
TEST_F(ConsoleTypesTest, SeveralArgumentsToAScalarLeaveItAndSaySo)
{
   S32 integer = 7;
   F32 real = 1;
   bool flag = true;
   U8 byte = 1;
   const char* text = "keep";
   roundTrip(TypeS32, integer, {"1", "2"});
   roundTrip(TypeF32, real, {"1", "2"});
   roundTrip(TypeBool, flag, {"0", "0"});
   roundTrip(TypeU8, byte, {"1", "2"});
   roundTrip(TypeString, text, {"a", "b"});
   EXPECT_EQ(integer, 7);
   EXPECT_EQ(real, 1.0f);
   EXPECT_TRUE(flag);
   EXPECT_STREQ(text, "keep");
   // The messages are compared as a whole list, so they must come in the order of the calls above,
   // with nothing in between.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"(TypeS32) Cannot set multiple args to a single S32.",
                                                        "(TypeF32) Cannot set multiple args to a single F32.",
                                                        "(TypeBool) Cannot set multiple args to a single bool.",
                                                        "(TypeU8) Cannot set multiple args to a single S32.",
                                                        "(TypeString) Cannot set multiple args to a single string."}));
}

TEST_F(ConsoleTypesTest, NumberLists)
{
   Vector<S32> ints;
   Vector<F32> floats;
   Vector<bool> bools;
   // One string is split at blanks and reading stops at the first thing that is no number, so
   // "1,2" gives 1 and "3 x 4" gives 3. Several arguments give one element each. The same three
   // lists serve all rows, which shows that a set replaces the old contents instead of adding to
   // them.
   struct Case
   {
      std::vector<const char*> in;
      std::string ints, floats, bools;
   } cases[] = {
      {{"4 5 6"}, "4 5 6", "4 5 6", "1 1 1"},
      {{""}, "", "", ""},
      {{"1,2"}, "1", "1", "1"},
      {{"1.5 0 -2"}, "1 0 -2", "1.5 0 -2", "1 0 1"},
      {{"  7 8"}, "7 8", "7 8", "1 1"}, // leading blanks do not repeat the first number
      {{"3 x 4"}, "3", "3", "1"},
      {{"9", "0", "2.5"}, "9 0 2", "9 0 2.5", "1 0 1"},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(roundTrip(TypeS32Vector, ints, c.in), c.ints) << c.in[0];
      EXPECT_EQ(roundTrip(TypeF32Vector, floats, c.in), c.floats) << c.in[0];
      EXPECT_EQ(roundTrip(TypeBoolVector, bools, c.in), c.bools) << c.in[0];
   }

   capture.clear();
   // No arguments at all is an error, and the list ends up empty although the last row left 9 0
   // 2.5 in it.
   EXPECT_EQ(roundTrip(TypeF32Vector, floats, {}), "");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Vector<F32> must be set as { a, b, c, ... } or \"a b c ...\""});

   // A list too long for the text buffer is cut, never overrun.
   std::string many;
   // 400 numbers of six characters make 2400, well over the 1024 that the output may take.
   for (int i = 0; i < 400; i++)
      many += "12345 ";
   std::string out = roundTrip(TypeS32Vector, ints, {many.c_str()});
   // Only the text is cut; the stored list keeps all 400 numbers.
   EXPECT_EQ(ints.size(), 400u);
   EXPECT_LT(out.size(), 1024u);
   EXPECT_EQ(out.substr(0, 12), "12345 12345 ");
}

TEST_F(ConsoleTypesTest, StringTypesIntern)
{
   const char* plain = nullptr;
   const char* cased = nullptr;
   EXPECT_EQ(Con::getData(TypeString, &plain, 0), std::string()) << "a null string reads as empty";
   roundTrip(TypeString, plain, {"TypesInternedWord"});
   // Compares addresses: plain strings are interned without regard to case, so both spellings
   // share one table entry.
   EXPECT_EQ(plain, StringTable->insert("typesinternedword"));
   // The same letters are in the table already, but a case-sensitive string must get an entry of
   // its own and not the earlier spelling.
   roundTrip(TypeCaseString, cased, {"TYPESINTERNEDWORD"});
   EXPECT_STREQ(cased, "TYPESINTERNEDWORD");
   EXPECT_EQ(cased, StringTable->insert("TYPESINTERNEDWORD", true));
}

TEST_F(ConsoleTypesTest, FilenamesAreExpandedAndBadOnesKeepTheOldValue)
{
   const char* file = StringTable->insert("old.cs");
   EXPECT_EQ(roundTrip(TypeFilename, file, {"data/new.cs"}), "data/new.cs");

   {
      // Sets the script file taken to be running, for this block only. "~" stands for the first
      // folder of that file; "nomod.cs" has none, so the name is refused and the value from the
      // line above remains. With "game/main.cs" the same input becomes "game/x.cs".
      morvel::test::RunningFile running("nomod.cs");
      EXPECT_EQ(roundTrip(TypeFilename, file, {"~/x.cs"}), "data/new.cs");
   }
   {
      morvel::test::RunningFile running("game/main.cs");
      EXPECT_EQ(roundTrip(TypeFilename, file, {"~/x.cs"}), "game/x.cs");
   }
   EXPECT_TRUE(capture.contains("(TypeFilename) illegal filename detected: ~/x.cs"));
}

TEST_F(ConsoleTypesTest, EnumsAndFlags)
{
   static const EnumTable::Enums levels[] = {{0, "normal"}, {1, "warning"}, {2, "error"}};
   EnumTable table(3, levels);
   S32 value = 5;
   // Labels are matched without regard to case, and the text read back is the table's spelling.
   EXPECT_EQ(roundTrip(TypeEnum, value, {"Warning"}, &table), "warning");
   EXPECT_EQ(value, 1);
   // An unknown label does not keep the old value: it falls back to 0, which reads as "normal".
   EXPECT_EQ(roundTrip(TypeEnum, value, {"fatal"}, &table), "normal");
   EXPECT_EQ(value, 0);
   // A number without a label in the table reads as empty text. It also serves as the old value
   // that the next set must leave alone.
   value = 7;
   EXPECT_EQ(Con::getData(TypeEnum, &value, 0, &table), std::string());
   roundTrip(TypeEnum, value, {"error", "x"}, &table);
   EXPECT_EQ(value, 7) << "several arguments are ignored";

   // The flag argument is the mask of the bit to change. Starting from 1, setting mask 4 gives 5
   // and clearing it gives 1 again, so the other bit is untouched.
   S32 bits = 1;
   EXPECT_EQ(roundTrip(TypeFlag, bits, {"true"}, nullptr, 4), "true");
   EXPECT_EQ(bits, 5);
   EXPECT_EQ(roundTrip(TypeFlag, bits, {"0"}, nullptr, 4), "false");
   EXPECT_EQ(bits, 1);
   roundTrip(TypeFlag, bits, {"0", "0"}, nullptr, 4);
   EXPECT_EQ(bits, 5);
   EXPECT_TRUE(capture.contains("flag must be true or false"));
}

TEST_F(ConsoleTypesTest, Colors)
{
   ColorI ci;
   ColorF cf;
   // A missing blue becomes 0 and a missing alpha full opacity, 255 or 1. ColorI converts each
   // part to a byte, so 300 becomes 44 and 0.5 becomes 0, while ColorF keeps values above 1 as
   // they are.
   struct Case
   {
      std::vector<const char*> in;
      std::string colorI, colorF;
   } cases[] = {
      {{"10 20"}, "10 20 0 255", "10 20 0 1"},
      {{"1 2 3 4"}, "1 2 3 4", "1 2 3 4"},
      {{"300 0.5 1"}, "44 0 0 255", "300 0.5 1 1"},
      {{"1", "2", "3"}, "1 2 3 255", "1 2 3 1"},
      {{"1", "2", "3", "0.25"}, "1 2 3 0", "1 2 3 0.25"},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(roundTrip(TypeColorI, ci, c.in), c.colorI) << c.in[0];
      EXPECT_EQ(roundTrip(TypeColorF, cf, c.in), c.colorF) << c.in[0];
   }
   capture.clear();
   // Two separate arguments are refused although the single string "10 20" is accepted. The
   // expected text is what the last row left in ci, so a new last row changes it.
   EXPECT_EQ(roundTrip(TypeColorI, ci, {"1", "2"}), "1 2 3 0") << "a wrong count leaves the colour";
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Color must be set as { r, g, b [,a] }"});
}

TEST_F(ConsoleTypesTest, ObjectPointersGoThroughTheObjectModel)
{
   Sim::init();
   SimObject* named = new SimObject();
   ASSERT_TRUE(named->registerObject("hero"));
   SimObject* unnamed = new SimObject();
   ASSERT_TRUE(unnamed->registerObject());
   SimObjectPtr<SimObject> pointer;
   EXPECT_EQ(Con::getData(TypeSimObjectPtr, &pointer, 0), std::string());
   EXPECT_EQ(roundTrip(TypeSimObjectPtr, pointer, {"hero"}), "hero");
   // An object can be set by its id, but is read back by name, and this one has none.
   EXPECT_EQ(roundTrip(TypeSimObjectPtr, pointer, {unnamed->getIdString()}), "(null)");
   // A name that matches no object empties the reference and does not keep the previous one.
   EXPECT_EQ(roundTrip(TypeSimObjectPtr, pointer, {"nobody"}), "");
   EXPECT_TRUE(pointer.isNull());
   // The reference is weak: deleting what it names empties it.
   EXPECT_EQ(roundTrip(TypeSimObjectPtr, pointer, {"hero"}), "hero");
   named->deleteObject();
   EXPECT_TRUE(pointer.isNull());
   EXPECT_EQ(Con::getData(TypeSimObjectPtr, &pointer, 0), std::string());
   unnamed->deleteObject();
   Sim::shutdown();
}

TEST_F(ConsoleTypesTest, ElementsAreAddressedByIndexAndUnknownTypesAreRefused)
{
   S32 values[3] = {0, 0, 0};
   const char* argv[] = {"9"};
   // The index counts elements, not bytes, so index 2 writes the third S32.
   Con::setData(TypeS32, values, 2, 1, argv);
   EXPECT_EQ(values[2], 9);
   EXPECT_STREQ(Con::getData(TypeS32, values, 2), "9");

   EXPECT_STREQ(Con::getData(250, values, 0), "");
   Con::setData(-4, values, 0, 1, argv);
   Con::registerType("tooFar", 256, 4, nullptr, nullptr);
   // One message each for reading the unregistered id 250, writing the negative id -4 and
   // registering id 256, the first past the end. The valid calls above print nothing.
   EXPECT_EQ(capture.messages().size(), 3u);
}
} // namespace
