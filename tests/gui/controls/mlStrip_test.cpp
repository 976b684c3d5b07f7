// Stripping markup to plain text: which tags go, which stay as text, and the 63-byte
// result that scripts rely on.
#include "gui/controls/mlStrip.h"
#include "harness/consoleHarness.h"

#include <string>

using namespace morvel::test;

namespace
{
class MLStripTest : public ConsoleTest
{
protected:
   static std::string strip(const std::string& text)
   {
      const std::string call = "StripMLControlChars(\"" + text + "\");";
      return Con::evaluate(call.c_str(), false);
   }
};
} // namespace

TEST_F(MLStripTest, RemovesWellFormedTagsAndKeepsTheOthersAsText)
{
   struct Case
   {
      const char* text;
      const char* stripped;
   };
   const Case cases[] = {
      {"<color:ff0000>red", "red"},
      {"<COLOR:FF0000>red", "red"},
      {"<color:ff0000ff>red", "<color:ff0000ff>red"}, // only 6 characters are a colour here
      {"<color:ff00>red", "<color:ff00>red"},
      {"a<br>b", "a<br>b"},
      {"<shadowcolor:000000>a<linkcolor:0000ff><linkcolorhl:ff0000>",
       "<shadowcolor:000000>a<linkcolor:0000ff><linkcolorhl:ff0000>"},
      {"<shadow:1:1>a", "<shadow:1:1>a"},
      {"<bitmapk:pic>a<bitmap:pic>b", "<bitmapk:pic>ab"},
      {"<font:Arial:14>a<font:Arial:99>b<font:Arial>c", "ab<font:Arial>c"},
      {"<spush><spop><sbreak><just:left><just:right><just:center>x", "x"},
      {"<a:gamelink_1>name</a>", "name"},
      {"<a:http://example.org>x</a>", "<a:http://example.org>x"}, // the argument ends at the colon
      {"<lmargin:10><lmargin%:5><rmargin:9><rmargin%:50><clip:20>a</clip><div:1><tab:10,20><tag:3>",
       "a"},
      {"<tag:>x<unknown>", "<tag:>x<unknown>"},
      {"<color:ff0000", "<color:ff0000"},
      {"a\\tb\\nc\\x01d", "abcd"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(strip(c.text), c.stripped) << c.text;
}

TEST_F(MLStripTest, ResultHoldsAtMost63BytesWithoutSplittingACharacter)
{
   EXPECT_EQ(strip(std::string(100, 'a')), std::string(63, 'a'));
   // Tags do not count against the limit; only what is kept does.
   EXPECT_EQ(strip("<color:ff0000>" + std::string(70, 'b')), std::string(63, 'b'));
   // A two-byte letter whose second byte would be the 64th goes whole.
   EXPECT_EQ(strip(std::string(62, 'c') + "\xC3\xA9" + "dd"), std::string(62, 'c'));
   EXPECT_EQ(strip(std::string(61, 'c') + "\xC3\xA9" + "dd"), std::string(61, 'c') + "\xC3\xA9");

   // The engine-side form writes into any room and leaves a null text empty.
   char out[8];
   EXPECT_EQ(stripMLControlChars("<a:x>\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", out, sizeof(out)), 6u);
   EXPECT_STREQ(out, "\xE2\x82\xAC\xE2\x82\xAC");
   EXPECT_EQ(stripMLControlChars(nullptr, out, sizeof(out)), 0u);
   EXPECT_STREQ(out, "");
}
