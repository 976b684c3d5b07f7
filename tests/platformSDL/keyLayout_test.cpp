// Characters of keys under named layouts, and the layout table built from them.
#include "platformSDL/keyCodes.h"
#include "platformSDL/keyLayout.h"
#include "platformSDL/keyTranslator.h"

#include <gtest/gtest.h>

namespace
{
// The chosen layout is global, so it is released after each test.
class KeyLayoutTest : public ::testing::Test
{
protected:
   ~KeyLayoutTest() override { KeyTranslator::release(); }

   void use(const char* layout)
   {
      ASSERT_TRUE(KeyTranslator::useLayout(layout)) << layout;
      // The table is built from the current layout, so it must be reset after the switch or it
      // would keep the old characters.
      Input::resetLayoutTable();
   }
};

// Upper means with Shift. F1 types nothing, and Help has no scan code to translate, so both give
// 0.
TEST_F(KeyLayoutTest, UsLayoutStates)
{
   use("us");
   struct Case
   {
      U32 keyCode;
      U16 lower, upper, ctrlAlt;
   } cases[] = {
      {KEY_A, 'a', 'A', 0},     {KEY_1, '1', '!', 0},       {KEY_TILDE, '`', '~', 0},
      {KEY_SPACE, ' ', ' ', 0}, {KEY_ESCAPE, 0x1B, 0x1B, 0}, {KEY_F1, 0, 0, 0},
      {KEY_HELP, 0, 0, 0},      {KEY_NUMPADENTER, '\r', '\r', 0},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(Input::getAscii(c.keyCode, Input::StateLower), c.lower) << c.keyCode;
      EXPECT_EQ(Input::getAscii(c.keyCode, Input::StateUpper), c.upper) << c.keyCode;
      EXPECT_EQ(Input::getAscii(c.keyCode, Input::StateCtrlAlt), c.ctrlAlt) << c.keyCode;
   }
   // A state or key code outside the table gives 0.
   EXPECT_EQ(Input::getAscii(KEY_A, 3), 0);
   EXPECT_EQ(Input::getAscii(200, Input::StateLower), 0);
   EXPECT_EQ(Input::getKeyCode('z'), KEY_Z);
   // The reverse lookup also searches the shifted characters, so '!' finds the 1 key.
   EXPECT_EQ(Input::getKeyCode('!'), KEY_1);
   EXPECT_EQ(Input::getKeyCode(0x20AC), 0);
   EXPECT_EQ(Input::getKeyCode(0), 0);
}

// Engine key codes follow the key's place on a US keyboard, so KEY_Z types 'y' here and looking up
// 'z' leads to KEY_Y.
TEST_F(KeyLayoutTest, GermanLayoutSwapsZAndYAndHasTheEuroWithAltGr)
{
   use("de");
   EXPECT_EQ(Input::getAscii(KEY_Z, Input::StateLower), 'y');
   EXPECT_EQ(Input::getAscii(KEY_Y, Input::StateLower), 'z');
   EXPECT_EQ(Input::getKeyCode('z'), KEY_Y);
   EXPECT_EQ(Input::getAscii(KEY_A + 'e' - 'a', Input::StateCtrlAlt), 0x20AC);
   EXPECT_EQ(Input::getKeyCode(0x20AC), KEY_A + 'e' - 'a');
   EXPECT_EQ(Input::getAscii(KEY_A + 'q' - 'a', Input::StateCtrlAlt), '@');
   EXPECT_EQ(Input::getAscii(KEY_1 + 1, Input::StateUpper), '"');
}

TEST_F(KeyLayoutTest, DeadKeysGiveTheirSpacingCharacter)
{
   ASSERT_TRUE(KeyTranslator::useLayout("de"));
   const U8 noKeys[256] = {};
   const KeyCharacter circumflex = KeyTranslator::translate(0x29, noKeys);
   EXPECT_EQ(circumflex.character, '^');
   EXPECT_TRUE(circumflex.dead);
   // The dead key must leave nothing pending: the next key gives a plain 'a', not an accented one.
   const KeyCharacter letter = KeyTranslator::translate(0x1E, noKeys);
   EXPECT_EQ(letter.character, 'a');
   EXPECT_FALSE(letter.dead);
}

TEST_F(KeyLayoutTest, ControlGivesControlCharactersAndLetterKeysNameTheirLetter)
{
   ASSERT_TRUE(KeyTranslator::useLayout("de"));
   U8 keyState[256] = {};
   // The high bit marks Control as held; 'a' then becomes 0x01.
   keyState[VK_CONTROL] = 0x80;
   EXPECT_EQ(KeyTranslator::translate(0x1E, keyState).character, 0x01);
   // Virtual keys follow the letter typed, not the position: scan code 0x15 is Y on a US keyboard
   // but Z here. Right Shift (0x36) gives the VK_SHIFT common to both sides.
   EXPECT_EQ(KeyTranslator::scanCodeToVirtualKey(0x15), VK_A + 'z' - 'a');
   EXPECT_EQ(KeyTranslator::scanCodeToVirtualKey(0x2C), VK_A + 'y' - 'a');
   EXPECT_EQ(KeyTranslator::scanCodeToVirtualKey(0x02), VK_0 + 1);
   EXPECT_EQ(KeyTranslator::scanCodeToVirtualKey(0x36), VK_SHIFT);
   EXPECT_EQ(KeyTranslator::scanCodeToVirtualKey(0xC8), VK_UP);
   EXPECT_EQ(KeyTranslator::scanCodeToVirtualKey(0x54), VK_NONE);
}

TEST_F(KeyLayoutTest, AnUnknownLayoutKeepsTheCurrentOne)
{
   use("de");
   EXPECT_FALSE(KeyTranslator::useLayout("no-such-layout"));
   const U8 noKeys[256] = {};
   // The translator is asked directly, and the key at 0x15 still types the German 'z'.
   EXPECT_EQ(KeyTranslator::translate(0x15, noKeys).character, 'z');
}
} // namespace
