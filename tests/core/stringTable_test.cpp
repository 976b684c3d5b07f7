/*
 * Tests the table that stores each text once and hands out a stable pointer, so that equal names
 * can be compared by address. Most tests use a table of their own, and the last ones create and
 * destroy the global one. Lookups ignore case unless asked not to, and spellings that differ only
 * in case share a hash and therefore a bucket. That makes the order inside a bucket matter, also
 * when the table grows.
 */
#include "core/stringTable.h"

#include "core/tVector.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct StringTableFixture : ::testing::Test
{
   StringTableClass table;
};
} // namespace

TEST_F(StringTableFixture, CaseInsensitiveInsertKeepsTheFirstSpelling)
{
   StringTableEntry foo = table.insert("Foo");
   EXPECT_EQ(table.insert("FOO"), foo);
   EXPECT_STREQ(foo, "Foo");

   // The second argument asks for an exact match, so the other spelling gets an entry of its own.
   StringTableEntry upper = table.insert("FOO", true);
   EXPECT_NE(upper, foo);
   EXPECT_STREQ(upper, "FOO");
   // With both spellings stored, a lookup that ignores case gives the one inserted first.
   EXPECT_EQ(table.lookup("foo"), foo);
   EXPECT_EQ(table.lookup("FOO", true), upper);
   EXPECT_EQ(table.lookup("foo", true), nullptr);
   EXPECT_EQ(table.lookup("bar"), nullptr);
   EXPECT_EQ(table.getEntryCount(), 2u);
}

TEST_F(StringTableFixture, LookupnNeedsTheEntryToEndExactly)
{
   StringTableEntry foo = table.insert("foo");
   table.insert("food");
   // The given length must cover the whole entry: "foo" is found by three characters, and "food"
   // is not.
   EXPECT_EQ(table.lookupn("foobar", 3), foo);
   EXPECT_STREQ(table.lookupn("foodstuff", 4), "food");
   EXPECT_EQ(table.lookupn("fo", 3), nullptr);
   EXPECT_EQ(table.insertn("FOOxyz", 3), foo);
}

TEST_F(StringTableFixture, GrowsAtTheFiftyNinthEntryAndKeepsPointers)
{
   Vector<StringTableEntry> entries;
   for (S32 i = 0; i < 58; ++i)
      entries.push_back(table.insert(("name" + std::to_string(i)).c_str()));
   // 58 entries are twice 29 buckets, which is still allowed. The next one grows the table to 4 *
   // 29 - 1 = 115.
   EXPECT_EQ(table.getBucketCount(), 29u);
   entries.push_back(table.insert("name58"));
   EXPECT_EQ(table.getBucketCount(), 115u);
   // The entries move to other buckets but not in memory, so the old pointers must still be the
   // ones found.
   for (S32 i = 0; i < 59; ++i)
      EXPECT_EQ(table.lookup(("NAME" + std::to_string(i)).c_str()), entries[i]);
   // Brings the count to 231, one more than twice 115, and the table grows to 4 * 115 - 1 = 459.
   for (S32 i = 59; i < 231; ++i)
      table.insert(("name" + std::to_string(i)).c_str());
   EXPECT_EQ(table.getBucketCount(), 459u);
   EXPECT_EQ(table.lookup("name0"), entries[0]);
}

TEST_F(StringTableFixture, ResizeKeepsChainOrderOfSpellingVariants)
{
   StringTableEntry lower = table.insert("mixed", true);
   StringTableEntry upper = table.insert("MIXED", true);
   // Shrinks first and then grows, so the shared chain is rebuilt twice. Reversing it once would
   // already make the lookup return the other spelling.
   table.resize(7);
   EXPECT_EQ(table.lookup("Mixed"), lower);
   table.resize(1835);
   EXPECT_EQ(table.lookup("Mixed"), lower);
   EXPECT_EQ(table.lookup("MIXED", true), upper);
}

TEST_F(StringTableFixture, TextsInternedAgainFindTheSameEntryAsTheFirstTime)
{
   // Texts interned lately are remembered by their exact spelling: each insert below
   // must give what the table itself holds for it, whatever was inserted before.
   StringTableEntry lower = table.insert("mixed", true);
   StringTableEntry upper = table.insert("MIXED", true);
   // Same length and different in the ninth character alone, so comparing just the length and the
   // ends would confuse them.
   const std::string middleX = "abcdefghXijklmnop", middleY = "abcdefghYijklmnop"; // alike at both ends
   StringTableEntry x = table.insert(middleX.c_str());
   StringTableEntry y = table.insert(middleY.c_str());
   EXPECT_NE(x, y);
   // The second round repeats the inserts after the resize, when the texts have already been seen.
   for (U32 round = 0; round < 2; ++round)
   {
      for (const char* spelling : {"MIXED", "mixed", "Mixed", "MIXED"})
         EXPECT_EQ(table.insert(spelling), lower) << spelling << " is found as the first spelling stored";
      // The loop has just inserted this same spelling without regard to case and got the other
      // entry; the exact insert must not reuse that answer.
      EXPECT_EQ(table.insert("MIXED", true), upper);
      EXPECT_EQ(table.insertn("mixedUp", 5), lower);
      EXPECT_EQ(table.insertWhole("MixedUp", 5), lower) << "a text of known length";
      EXPECT_EQ(table.insert(middleX.c_str()), x);
      EXPECT_EQ(table.insert(middleY.c_str()), y);
      table.resize(1835);
   }
   // Only the two spellings and the two long texts were added; the repeats created nothing.
   EXPECT_EQ(table.getEntryCount(), 4u);
}

TEST(StringTableHash, FoldsLettersAndUsesEveryByteValue)
{
   EXPECT_EQ(StringTableClass::hashString("AbC"), StringTableClass::hashString("aBc"));
   // h = (h * 2) xor table[b], table[b] = low byte of b * b (letters folded).
   EXPECT_EQ(StringTableClass::hashString("A"), U32(('a' * 'a') & 0xFF));
   // 0xE9 is 233, its square 54289, and the low byte of that 17.
   EXPECT_EQ(StringTableClass::hashString("\xE9"), U32((0xE9 * 0xE9) & 0xFF));
   // 0x80 squared has a low byte of 0 and 0xFF squared one of 1, so the hash is (0 * 2) xor 1 = 1.
   EXPECT_EQ(StringTableClass::hashString("\x80\xFF"), U32((((0x80 * 0x80) & 0xFF) * 2) ^ ((0xFF * 0xFF) & 0xFF)));
   EXPECT_EQ(StringTableClass::hashStringn("abcdef", 3), StringTableClass::hashString("abc"));
}

TEST(StringTableGlobal, CreateAndDestroy)
{
   StringTableClass::create();
   ASSERT_NE(StringTable, nullptr);
   StringTableEntry a = StringTable->insert("global");
   StringTableClass::create(); // already there: kept
   // The entry survives the second create, so no new table replaced the first.
   EXPECT_EQ(StringTable->lookup("GLOBAL"), a);
   StringTableClass::destroy();
   EXPECT_EQ(StringTable, nullptr);
}

TEST_F(StringTableFixture, LongTextIsInternedWhole)
{
   const std::string huge(40000, 'x'); // longer than one allocator chunk
   StringTableEntry entry = table.insert(huge.c_str());
   EXPECT_EQ(std::string(entry), huge);
   // Null counts as the empty text and gets the same entry.
   EXPECT_EQ(table.insert(""), table.insert(nullptr));
}

TEST(StringTableGlobal, InternedTextIsInternedAgainInANewTable)
{
   // Outlives both tables below, so get() must give an entry of the current table and not a
   // pointer kept from a destroyed one.
   const InternedText text("internedTwice");
   StringTableClass::create();
   const StringTableEntry first = text.get();
   EXPECT_EQ(first, StringTable->lookup("INTERNEDTWICE"));
   // Repeated calls with the same table give the same pointer.
   EXPECT_EQ(text.get(), first);
   StringTableClass::destroy();
   StringTableClass::create();
   StringTable->insert("an entry before it, so it lies elsewhere than in the first table");
   const StringTableEntry second = text.get();
   EXPECT_EQ(second, StringTable->lookup("internedTwice"));
   StringTableClass::destroy();
}
