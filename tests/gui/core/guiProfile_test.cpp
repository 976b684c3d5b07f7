// Profiles: style copied from the default profile, fonts and bitmaps held while
// referenced, bitmap arrays cut along the separator colour, the GuiProfile field type.
#include "gui/harness/guiTest.h"

#include "vgx/gFont.h"

using namespace morvel::test;

namespace
{
// The default profile gets unusual values here, such as a border of 3. A value found in another
// profile can then only have been copied from it.
class GuiProfileTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; fillColor = \"9 8 7 6\"; border = 3;");
   }

   /// A fixture image copied into the working folder: its name there.
   std::string fixture(const char* name)
   {
      scratch.writeFile(name, readGuiFixture(name));
      return name;
   }
};
} // namespace

TEST_F(GuiProfileTest, NewProfilesStartFromTheDefaultProfile)
{
   // The copy is made first and the profile's own fields are applied over it, so the border is 1
   // while the fill and the font still come from the default.
   GuiControlProfile* profile = makeProfile("Derived", "border = 1;");
   EXPECT_EQ(profile->mFillColor, ColorI(9, 8, 7, 6));
   EXPECT_EQ(profile->mBorder, 1);
   EXPECT_STREQ(profile->mFontType, "Fixture");
   EXPECT_EQ(profile->mBorderThickness, 1);
   EXPECT_EQ(profile->getGroup(), Sim::findObject("GuiDataGroup"));
   // Font colour aliases share the colour table.
   script("Derived.fontColorHL = \"1 2 3 4\";");
   // The field fontColorHL is another name for entry 1 of the colour table, so writing the one
   // changes the other.
   EXPECT_EQ(profile->mFontColors[1], ColorI(1, 2, 3, 4));
}

TEST_F(GuiProfileTest, BitmapArraysAreCutAlongTheSeparatorColour)
{
   struct Case
   {
      const char* bitmap;
      std::vector<RectI> want;
      bool separatorError;
   };
   // The first image yields two cells of 10 by 10, starting at x 0 and x 11, with column 10
   // between them. The second gives no cells but no message either. The missing one cannot be
   // loaded and brings both messages, so one flag serves for both checks.
   const Case cases[] = {
      {"bitmapArray.png", {RectI(0, 1, 10, 10), RectI(11, 1, 10, 10)}, false},
      {"separatorColumn.png", {}, false},
      {"missing.png", {}, true},
   };
   int n = 0;
   for (const Case& c : cases)
   {
      // Messages of the row before would otherwise count for this one.
      capture.clear();
      const std::string name = "ArrayProfile" + std::to_string(n++);
      GuiControlProfile* profile = makeProfile(name.c_str(), "bitmap = \"" + fixture(c.bitmap) + "\";");
      // The bitmap is held only while the profile is referenced, so the reference has to be taken
      // before the cells are cut and given back at the end of the row.
      profile->incRefCount();
      EXPECT_EQ(profile->constructBitmapArrayRects(), S32(c.want.size())) << c.bitmap;
      const Vector<RectI>& rects = profile->getBitmapArrayRects();
      EXPECT_EQ(std::vector<RectI>(rects.begin(), rects.end()), c.want) << c.bitmap;
      EXPECT_EQ(capture.contains("couldn't ascertain seperator color!"), c.separatorError) << c.bitmap;
      EXPECT_EQ(capture.contains("Failed to load profile bitmap"), c.separatorError) << c.bitmap;
      profile->decRefCount();
   }
}

TEST_F(GuiProfileTest, BitmapArrayIsKeptAfterTheBitmapIsReleased)
{
   GuiControlProfile* profile = makeProfile("Kept", "bitmap = \"" + fixture("bitmapArray.png") + "\";");
   profile->incRefCount();
   ASSERT_EQ(profile->constructBitmapArrayRects(), 2);
   // This was the only reference, so the bitmap is let go. The cells cut from it stay, and the
   // next call returns 2 without needing the image.
   profile->decRefCount();
   EXPECT_FALSE(profile->getTexture().isValid());
   EXPECT_EQ(profile->constructBitmapArrayRects(), 2);
   EXPECT_TRUE(profile->hasBitmapCells(2, "GuiSomeCtrl"));
   // Asking for more cells than the array holds is answered with false and a message. The class
   // name passed in serves to name the asker there.
   EXPECT_FALSE(profile->hasBitmapCells(3, "GuiSomeCtrl"));
   EXPECT_TRUE(capture.contains("GuiSomeCtrl - profile Kept has 2 bitmap cells, needs 3"));
}

TEST_F(GuiProfileTest, FontIsLoadedOnceAndReleasedWithTheLastReference)
{
   GuiControlProfile* profile = makeProfile("Text", "fontType = Fixture; fontSize = 12;");
   // Making a profile loads no font. It appears once something references the profile.
   EXPECT_EQ(profile->getFont(), nullptr);
   GuiControl* content = makeControl(nullptr, "FontContent");
   canvas->setContentControl(content);
   GuiControl* a = makeControl(content, nullptr, "profile = Text;");
   GuiControl* b = makeControl(content, nullptr, "profile = Text;");
   // Two field references and two awake ones.
   EXPECT_EQ(profile->getRefCount(), 4);
   GFont* font = profile->getFont();
   ASSERT_NE(font, nullptr);
   EXPECT_EQ(font->getHeight(), 12u);
   // The font has to come from the fixture file. A platform font would make the widths below
   // depend on the machine.
   EXPECT_FALSE(font->hasPlatformFont()) << font->getFaceName() << " " << font->getFileName();
   // Fixed pitch: 7 pixels a character, Latin-1 letters included; others measure 0.
   EXPECT_EQ(profile->getStringWidth("abc"), 21u);
   // The text is measured by character and not by byte: these two UTF-8 bytes are one letter and
   // count 7 once. The three bytes in the next line are one character that the font does not have.
   EXPECT_EQ(profile->getStringWidth("\xC3\xA9"), 7u);
   EXPECT_EQ(profile->getStringWidth("\xE2\x82\xAC"), 0u);
   EXPECT_EQ(profile->getFontHeight(), 12u);

   (void)a;
   (void)b;
}

TEST_F(GuiProfileTest, TwoAwakeUsersWithoutFieldsShareOneLoad)
{
   GuiControlProfile* profile = makeProfile("Shared", "fontType = Fixture; fontSize = 12;");
   GuiControl* content = makeControl(nullptr, "SharedContent");
   canvas->setContentControl(content);
   // The two controls are made without a parent and without a profile field, so the count of 2
   // below comes from their being awake.
   GuiControl* a = makeControl(nullptr);
   GuiControl* b = makeControl(nullptr);
   a->setControlProfile(profile);
   b->setControlProfile(profile);
   content->addObject(a);
   content->addObject(b);
   EXPECT_EQ(profile->getRefCount(), 2);
   GFont* font = profile->getFont();
   ASSERT_NE(font, nullptr);
   content->removeObject(a);
   // One user is asleep again but the other still holds the profile, so the same font object must
   // remain.
   EXPECT_EQ(profile->getFont(), font);
   content->removeObject(b);
   EXPECT_EQ(profile->getFont(), nullptr);
   a->deleteObject();
   b->deleteObject();
   // The count is back to 0 already, as the released font showed. One release too many must leave
   // it there and not make it negative.
   profile->decRefCount();
   EXPECT_EQ(profile->getRefCount(), 0);
}

TEST_F(GuiProfileTest, ProfileFieldFallsBackToTheDefaultAndCountsReferences)
{
   GuiControlProfile* def = static_cast<GuiControlProfile*>(Sim::findObject("GuiDefaultProfile"));
   GuiControlProfile* named = makeProfile("Named");
   GuiControl* control = makeControl(nullptr, "FieldUser");
   struct Case
   {
      const char* value;
      GuiControlProfile* want;
      S32 defaultRefs, namedRefs;
   };
   // The control is asleep, so only the field's own reference is counted. Each change releases the
   // old profile and takes the new one: going from "Named" to an unknown name turns the counts
   // from 0 and 1 into 1 and 0. Rows depend on the row before them.
   const Case cases[] = {
      {"Named", named, 0, 1},
      {"NoSuchProfile", def, 1, 0},
      {"FieldUser", def, 1, 0}, // not a profile
      {"Named", named, 0, 1},
      {"Named", named, 0, 1}, // the same profile again counts nothing
   };
   for (const Case& c : cases)
   {
      script(std::string("FieldUser.profile = \"") + c.value + "\";");
      EXPECT_EQ(control->getControlProfile(), c.want) << c.value;
      EXPECT_EQ(def->getRefCount(), c.defaultRefs) << c.value;
      EXPECT_EQ(named->getRefCount(), c.namedRefs) << c.value;
   }
   // The field reads back as the name of the profile in use.
   EXPECT_STREQ(control->getDataField(StringTable->insert("profile"), nullptr), "Named");
}
