/*
 * Checks the bubble a text control opens on a click: where it appears, how it is built, and how it
 * goes away. open() clicks the control and collects the three nested parts, a dialog on the
 * canvas, a popup in it and a text in that. The control holds the mouse lock while the bubble is
 * shown, so the next click reaches it wherever the mouse is. The tests close the bubble by that
 * click, after deleting parts of it, or by deleting the control.
 */
#include "gui/controls/guiBubbleTextCtrl.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
/// A bubble text control named Bubble under the point (500, 400).
class BubbleText : public GuiTest
{
protected:
   // The bubble's parts use the modeless dialog, popup and bubble text profiles by name, so these
   // exist before any click.
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; modal = true;");
      makeProfile("GuiModelessDialogProfile", "modal = false;");
      makeProfile("GuiBubblePopupProfile", "modal = true;");
      makeProfile("GuiBubbleTextProfile", "fontType = Fixture; fontSize = 12;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      // Covers x 450 to 550 and y 390 to 410, with the click point (500, 400) in the middle.
      bubble = makeControl<GuiBubbleTextCtrl>(root, "Bubble",
                                              "position = \"450 390\"; extent = \"100 20\"; text = \"Tip text\";");
      ASSERT_TRUE(bubble && bubble->isAwake());
   }

   /// Opens the bubble with a click at (500, 400) and returns its three parts.
   struct Parts
   {
      // These pointers turn null when their object is deleted, which is how the tests see that a
      // part is gone.
      SimObjectPtr<GuiControl> dialog, popup, text;
   };
   // Needs the bubble closed on entry, since a click while it is shown closes it. If nothing
   // opened, the parts come back null, so callers assert them before use.
   Parts open()
   {
      moveTo(500, 400);
      click();
      Parts parts;
      if (!bubble->isBubbleShown() || canvas->size() < 2)
         return parts;
      parts.dialog = static_cast<GuiControl*>(canvas->last());
      if (parts.dialog->size() > 0)
         parts.popup = static_cast<GuiControl*>(parts.dialog->first());
      if (parts.popup && parts.popup->size() > 0)
         parts.text = static_cast<GuiControl*>(parts.popup->first());
      return parts;
   }

   GuiControl* root = nullptr;
   GuiBubbleTextCtrl* bubble = nullptr;
};
} // namespace

TEST_F(BubbleText, AClickOpensTheBubbleAtTheMouseAndTheNextClickRemovesIt)
{
   Parts parts = open();
   ASSERT_TRUE(parts.dialog && parts.popup && parts.text);
   EXPECT_EQ(parts.dialog->getLayer(), 0);
   EXPECT_EQ(parts.dialog->getExtent(), Point2I(640, 480));
   EXPECT_EQ(parts.dialog->getControlProfile()->getName(), std::string("GuiModelessDialogProfile"));
   // The popup's corner is the click point. The text is inset by 2 on each side: 300 - 4 = 296 and
   // 55 - 4 = 51.
   EXPECT_EQ(parts.popup->getBounds(), RectI(500, 400, 300, 55));
   EXPECT_EQ(parts.popup->getControlProfile()->getName(), std::string("GuiBubblePopupProfile"));
   GuiMLTextCtrl* text = dynamic_cast<GuiMLTextCtrl*>(parts.text.getObject());
   ASSERT_NE(text, nullptr);
   EXPECT_EQ(text->getBounds(), RectI(2, 2, 296, 51));
   EXPECT_EQ(text->getControlProfile()->getName(), std::string("GuiBubbleTextProfile"));
   EXPECT_EQ(std::string(text->getText(), text->getTextLength()), "Tip text");
   // The lock is what brings the click at (10, 10), far outside the control, back to it.
   EXPECT_EQ(canvas->getMouseLockedControl(), bubble);

   // The next click anywhere comes back to the bubble control and closes the bubble.
   moveTo(10, 10);
   click();
   EXPECT_FALSE(bubble->isBubbleShown());
   EXPECT_TRUE(parts.dialog.isNull() && parts.popup.isNull() && parts.text.isNull());
   EXPECT_EQ(canvas->size(), 1u);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

// Under AddressSanitizer: parts a script deleted are skipped when the bubble closes.
TEST_F(BubbleText, PartsDeletedBeforeTheClosingClickAreSkipped)
{
   for (int deleted = 0; deleted < 3; ++deleted)
   {
      Parts parts = open();
      ASSERT_TRUE(parts.dialog && parts.popup && parts.text);
      // Goes from the innermost part outwards, so the closing click finds dialog and popup, then
      // the dialog alone, then nothing. Each round has to close fully or the next open() would
      // fail.
      SimObjectPtr<GuiControl> victims[] = {parts.text, parts.popup, parts.dialog};
      victims[deleted]->deleteObject();
      moveTo(10, 10);
      click();
      EXPECT_FALSE(bubble->isBubbleShown()) << deleted;
      EXPECT_TRUE(parts.dialog.isNull() && parts.popup.isNull() && parts.text.isNull()) << deleted;
      EXPECT_EQ(canvas->size(), 1u) << deleted;
   }
}

TEST_F(BubbleText, DeletingTheControlClosesItsBubble)
{
   Parts parts = open();
   ASSERT_TRUE(parts.dialog);
   script("Bubble.delete();");
   EXPECT_TRUE(parts.dialog.isNull() && parts.popup.isNull() && parts.text.isNull());
   EXPECT_EQ(canvas->size(), 1u);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   // The lock is gone with the control, so this click must not reach the deleted object. There is
   // nothing to compare; getting through it is the test.
   moveTo(10, 10);
   click();
}
