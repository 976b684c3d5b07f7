/*
 * Drives window controls through simulated mouse and keyboard input on a recorded canvas and
 * compares the resulting rectangles, cursors, focus and script calls. The fixture gives each test
 * one awake content control, and windows placed in it wake at once, while windows built without a
 * parent wake when they are added later. Most checks run from tables: each row builds its own
 * window, acts on it, reads it back and deletes it before the next row. Profiles and script
 * variables are shared by the rows of a test, so a row sets what it depends on.
 */
#include "gui/containers/guiWindowCtrl.h"
#include "gui/controls/controlDrawing.h"
#include "gui/harness/guiTest.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"

#include <string>

using namespace morvel::test;

namespace
{
/// Windows drawn from the 23-cell frame fixture (cell 0 is 16 x 16: title bar 20 high,
/// resize bands 10 deep), left-justified with text offset (4, 2), in an 800 x 600
/// content control.
class WindowTest : public GuiTest
{
protected:
   // The base set-up comes first because the canvas, the scratch folder and the profile helper
   // used below are taken from it. The bitmap is written before the profile that names it, and the
   // content control is set last, so windows added to it wake with everything in place.
   void SetUp() override
   {
      GuiTest::SetUp();
      scratch.writeFile("windowFrame23.png", readGuiFixture("windowFrame23.png"));
      makeProfile("GuiDefaultProfile", "modal = true;");
      makeProfile("WindowProfile", "bitmap = \"windowFrame23.png\"; justify = left; textOffset = \"4 2\";");
      makeProfile("FocusProfile", "tab = true; canKeyFocus = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   // The caller's fields follow the profile in one field list, so a field named twice ends with
   // its later value. With a null parent the window stays asleep until the test adds it to an
   // awake control.
   GuiWindowCtrl* window(GuiControl* parent, const std::string& fields)
   {
      return makeControl<GuiWindowCtrl>(parent, nullptr, "profile = WindowProfile; " + fields);
   }

   // Gives the rectangle as "x,y wxh" in the parent's coordinates, for example "100,100 300x200",
   // so a table can hold it as plain text and a failure prints it readably.
   static std::string bounds(const GuiControl* control)
   {
      const RectI& r = control->getBounds();
      return std::to_string(r.point.x) + "," + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + "x" +
             std::to_string(r.extent.y);
   }

   /// Clicks the middle of a title button.
   void clickButton(GuiWindowCtrl* target, const RectI& button)
   {
      // Button rectangles are relative to the window, but the mouse works in canvas points. An
      // offset of 8 is the middle of a 16-pixel button, and a drag that ends where it began is a
      // click.
      const Point2I at = target->localToGlobalCoord(button.point + Point2I(8, 8));
      drag(at, at);
   }

   GuiControl* root = nullptr;
};
} // namespace

// With left justification the buttons sit at the right end: 300 - 4 - 16 = 280 for close, then 18
// less for each further button. A close position of 10 replaces the 4 and gives 274. With right or
// centre justification they start at x 4 on the left, minimize comes before maximize, and the
// close position of 10 in the last row has no effect.
TEST_F(WindowTest, TitleButtonsFollowTheJustificationAndCloseButtonPosition)
{
   const struct
   {
      const char* justify;
      S32 closeBtnPos;
      S32 closeX, maximizeX, minimizeX;
   } cases[] = {
      {"left", -1, 280, 262, 244}, // the text offset's x
      {"left", 10, 274, 256, 238},
      {"right", -1, 4, 40, 22},
      {"center", 10, 4, 40, 22},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(std::string(c.justify) + " " + std::to_string(c.closeBtnPos));
      // The profile is shared, so the change outlives the row; it is made before the window is
      // created so that the window wakes with it.
      script(std::string("WindowProfile.justify = ") + c.justify + ";");
      GuiWindowCtrl* w = window(root, "extent = \"300 200\"; closeBtnPos = " + std::to_string(c.closeBtnPos) + ";");
      ASSERT_TRUE(w->isAwake());
      EXPECT_EQ(w->getTitleHeight(), 20);
      EXPECT_EQ(w->getCloseButton(), RectI(c.closeX, 2, 16, 16));
      EXPECT_EQ(w->getMaximizeButton(), RectI(c.maximizeX, 2, 16, 16));
      EXPECT_EQ(w->getMinimizeButton(), RectI(c.minimizeX, 2, 16, 16));
      w->deleteObject();
   }
}

// The window covers x 100 to 399 and y 100 to 299, so the bands begin at x 390 and y 290, and the
// point 389,289 lies just inside both limits. Under the parent at 50,50 the right band moves to x
// 440 to 449, which is why 395 no longer hits it.
TEST_F(WindowTest, ResizeBandsPickTheirCursors)
{
   // The cursors are found by these object names, so they must exist before a window is asked for
   // one.
   for (const char* name : {"UpDownCursor", "LeftRightCursor", "DefaultCursor", "NESWCursor", "NWSECursor"})
      script(std::string("new GuiCursor(") + name + ");");
   GuiControl* offsetParent = makeControl(root, nullptr, "position = \"50 50\"; extent = \"700 500\";");
   const struct
   {
      const char* fields;
      GuiControl* parent;
      Point2I at; ///< canvas point
      const char* cursor;
   } cases[] = {
      {"", root, {399, 299}, "NWSECursor"}, // both 10-pixel bands
      {"", root, {395, 200}, "LeftRightCursor"},
      {"", root, {200, 295}, "UpDownCursor"},
      {"", root, {389, 289}, ""},
      {"", root, {400, 200}, ""}, // just outside
      {"resizeHeight = false;", root, {399, 299}, "LeftRightCursor"},
      {"resizeHeight = false;", root, {200, 295}, ""},
      {"resizeWidth = false;", root, {399, 299}, "UpDownCursor"},
      // The bands follow the window inside a parent that is not at the canvas origin.
      {"", offsetParent, {449, 250}, "LeftRightCursor"},
      {"", offsetParent, {395, 200}, ""},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(std::string(c.fields) + " " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
      GuiWindowCtrl* w = window(c.parent, std::string("position = \"100 100\"; extent = \"300 200\"; ") + c.fields);
      GuiEvent event;
      event.mousePoint = c.at;
      GuiCursor* cursor = nullptr;
      bool show = false;
      w->getCursor(cursor, show, event);
      EXPECT_TRUE(show);
      // A null cursor stands for the default one and is compared as an empty string.
      EXPECT_STREQ(cursor ? cursor->getName() : "", c.cursor);
      w->deleteObject();
   }
}

// The pointer is in the corner where NWSECursor would apply, and that object exists, yet the
// result is null: one cursor of the set is not enough.
TEST_F(WindowTest, WithoutTheCursorObjectsTheBandsKeepTheDefaultCursor)
{
   script("new GuiCursor(NWSECursor);");
   GuiWindowCtrl* w = window(root, "position = \"100 100\"; extent = \"300 200\";");
   GuiEvent event;
   event.mousePoint.set(399, 299);
   GuiCursor* cursor = nullptr;
   bool show = false;
   w->getCursor(cursor, show, event);
   EXPECT_EQ(cursor, nullptr);
   EXPECT_TRUE(show);
}

// Moves add the mouse's travel to the position and then clamp it: 100 - 150 = -50 becomes 0, and
// 100 + 795 becomes 600 - 200 = 400. For the 900-wide window the upper limit is negative, so the
// lower limit of 0 wins. Resizes add the travel to the extent: 300 - 299 = 1 rises to the minimum
// of 50, and 200 + 401 = 601 falls to the parent's width of 400, even though the window then
// reaches past the parent's edge.
TEST_F(WindowTest, DraggingMovesAndResizesWithinLimits)
{
   const struct
   {
      const char* name;
      const char* parentExtent;
      const char* fields;
      Point2I from, to;
      const char* expected;
   } cases[] = {
      {"moved past the left edge stops at 0", "800 600", "", {150, 105}, {0, 105}, "0,100 300x200"},
      {"moved past the bottom stops inside", "800 600", "", {150, 105}, {150, 900}, "100,400 300x200"},
      {"a window wider than its parent sticks at 0", "800 600", "position = \"0 100\"; extent = \"900 200\";",
       {50, 105}, {150, 105}, "0,100 900x200"},
      {"the close button does not move it", "800 600", "", {388, 110}, {200, 300}, "100,100 300x200"},
      {"a window that cannot move stays", "800 600", "canMove = false;", {150, 105}, {0, 105}, "100,100 300x200"},
      {"resized below the minimum stops there", "800 600", "", {399, 299}, {100, 100}, "100,100 50x50"},
      {"a larger minimum", "800 600", "minSize = \"120 80\";", {399, 299}, {100, 100}, "100,100 120x80"},
      {"resized past the parent stops at its size", "400 300", "extent = \"200 100\";", {299, 199}, {700, 500},
       "100,100 400x300"},
      {"only the bottom edge resizes", "800 600", "resizeWidth = false;", {399, 299}, {450, 350},
       "100,100 300x251"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      GuiControl* parent = makeControl(root, nullptr, std::string("extent = \"") + c.parentExtent + "\";");
      // The row's fields come after the defaults, so a row can replace the position, extent or
      // minimum size given here.
      GuiWindowCtrl* w =
         window(parent, std::string("position = \"100 100\"; extent = \"300 200\"; minSize = \"50 50\"; ") + c.fields);
      drag(c.from, c.to);
      EXPECT_EQ(bounds(w), c.expected);
      // The release must give up the mouse lock, or the next row's press would go to this window.
      EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
      parent->deleteObject();
   }
}

TEST_F(WindowTest, MaximizeMinimizeAndRestoreKeepTheStoredRectangle)
{
   enum Button
   {
      Max,
      Min
   };
   // The two lists are read by the same index, so they need the same length.
   const struct
   {
      std::vector<Button> clicks;
      std::vector<const char*> after; ///< bounds after each click
   } cases[] = {
      {{Max, Max}, {"0,0 800x600", "100,100 300x200"}},
      {{Min, Min}, {"2,576 98x20", "100,100 300x200"}},
      // Going directly between maximized and minimized keeps the first stored rectangle.
      {{Max, Min, Min}, {"0,0 800x600", "2,576 98x20", "100,100 300x200"}},
      {{Min, Max, Max}, {"2,576 98x20", "0,0 800x600", "100,100 300x200"}},
   };
   for (const auto& c : cases)
   {
      GuiWindowCtrl* w = window(root, "position = \"100 100\"; extent = \"300 200\";");
      for (size_t i = 0; i < c.clicks.size(); ++i)
      {
         // The rectangle is asked for again at each click because the buttons move with the
         // window's width, from 300 to 800 or 98.
         clickButton(w, c.clicks[i] == Max ? w->getMaximizeButton() : w->getMinimizeButton());
         EXPECT_EQ(bounds(w), c.after[i]) << "click " << i;
      }
      EXPECT_FALSE(w->isMaximized());
      EXPECT_FALSE(w->isMinimized());
      w->deleteObject();
   }
}

// Slots are 100 apart starting at x 2, and each is 98 wide. In a parent 350 wide a fourth would
// end at 400, so a row holds three. The next row is 22 higher, 576 - 22 = 554.
TEST_F(WindowTest, MinimizedWindowsParkInsideTheParentAndReuseFreedSlots)
{
   GuiControl* parent = makeControl(root, nullptr, "extent = \"350 600\";");
   std::vector<GuiWindowCtrl*> windows;
   // The windows do not overlap, so each click reaches the intended title bar.
   for (const char* at : {"0 0", "110 0", "220 0", "0 200"})
      windows.push_back(window(parent, std::string("position = \"") + at + "\"; extent = \"100 100\";"));
   for (int i = 0; i < 3; ++i)
      clickButton(windows[i], windows[i]->getMinimizeButton());
   EXPECT_EQ(bounds(windows[0]), "2,576 98x20");
   EXPECT_EQ(bounds(windows[1]), "102,576 98x20");
   EXPECT_EQ(bounds(windows[2]), "202,576 98x20");
   clickButton(windows[1], windows[1]->getMinimizeButton()); // restores
   EXPECT_EQ(bounds(windows[1]), "110,0 100x100");
   clickButton(windows[3], windows[3]->getMinimizeButton());
   EXPECT_EQ(bounds(windows[3]), "102,576 98x20") << "the freed slot";
   clickButton(windows[1], windows[1]->getMinimizeButton());
   EXPECT_EQ(bounds(windows[1]), "2,554 98x20") << "the next row, still inside";

   // A minimized window's children cannot be hit.
   EXPECT_EQ(windows[0]->findHitControl(Point2I(5, 5)), windows[0]);

   // Too small a parent parks nothing.
   GuiControl* small = makeControl(root, nullptr, "extent = \"99 600\";");
   // A slot needs 2 + 98 = 100 pixels, one more than this parent has.
   GuiWindowCtrl* w = window(small, "position = \"0 0\"; extent = \"60 60\"; minSize = \"10 10\";");
   clickButton(w, w->getMinimizeButton());
   EXPECT_FALSE(w->isMinimized());
}

// The window is built without a parent so that the wake, and with it the failure, happens inside
// addObject. The guarded pointer turns null when the window is deleted, where a plain pointer
// would dangle.
TEST_F(WindowTest, AProfileWithTooFewFrameCellsFailsTheWake)
{
   // Each cell takes 16 pixels and a separator, hence the width of 22 * 17; the height of 18 is
   // one cell row with a line above and below.
   makeProfile("ShortProfile", "bitmap = \"" + writeCellSheet(scratch, "frame22", 22, 1, 16, 16, 22 * 17, 18) + "\";");
   SimObjectPtr<GuiWindowCtrl> w = makeControl<GuiWindowCtrl>(nullptr, nullptr, "profile = ShortProfile;");
   root->addObject(w);
   EXPECT_TRUE(w.isNull()) << "a failed wake deletes the window";
   EXPECT_TRUE(capture.contains("has 22 bitmap cells, needs 23"));
}
// The last row's command deletes the window while its own click is being handled, so the control
// must not be touched afterwards except through the guarded pointer.
TEST_F(WindowTest, TheCloseButtonRunsTheCloseCommand)
{
   const struct
   {
      const char* command;
      S32 closed;
      bool stays;
   } cases[] = {
      {"$closed++;", 1, true},
      {"", 0, true},
      {"$closed++; $ThisWindow.delete();", 1, false},
   };
   for (const auto& c : cases)
   {
      script("$closed = 0;");
      GuiWindowCtrl* w = window(root, "position = \"100 100\"; extent = \"300 200\";");
      w->setStaticField("closeCommand", c.command);
      // The id lets the command text reach this unnamed window.
      Con::setIntVariable("$ThisWindow", S32(w->getId()));
      SimObjectPtr<GuiWindowCtrl> watched = w;
      clickButton(w, w->getCloseButton());
      EXPECT_EQ(Con::getIntVariable("$closed"), c.closed) << c.command;
      EXPECT_EQ(!watched.isNull(), c.stays) << c.command;
      if (watched)
         watched->deleteObject();
   }
}

TEST_F(WindowTest, CtrlTabCyclesWindowsAndTabStaysInsideOne)
{
   // Windows with focusable children wake in child order: focus orders 0, 1, 2.
   std::vector<GuiWindowCtrl*> windows;
   // Both lists are indexed by window: the upper child of window i is first[i] and the lower is
   // second[i].
   std::vector<GuiControl*> first, second;
   for (int i = 0; i < 3; ++i)
   {
      GuiWindowCtrl* w = window(nullptr, "position = \"" + std::to_string(10 + 250 * i) + " 10\";");
      first.push_back(makeControl(w, nullptr, "profile = FocusProfile; position = \"10 30\";"));
      second.push_back(makeControl(w, nullptr, "profile = FocusProfile; position = \"10 100\";"));
      root->addObject(w);
      windows.push_back(w);
      EXPECT_EQ(w->getFocusOrder(), i);
   }
   for (GuiControl* control : first)
      control->becomeFirstResponder(); // each window's own first responder
   // The order of the rows matters. The Shift+Tab row leaves second[1] as the first responder of
   // window 1, and the last row expects Ctrl+Tab to bring back exactly that control.
   const struct
   {
      GuiControl* from;
      U8 modifier;
      GuiControl* to;
   } cases[] = {
      {first[0], ModLControl, first[1]},
      {first[1], ModRControl, first[2]},
      {first[2], ModLControl, first[0]}, // none with the next order: back to order 0
      {second[0], 0, first[0]},          // Tab wraps inside the window
      {first[1], ModShift, second[1]},   // and so does Shift+Tab
      {first[0], ModLControl, second[1]}, // a window gives back its own first responder
   };
   for (const auto& c : cases)
   {
      c.from->becomeFirstResponder();
      ASSERT_EQ(canvas->getFirstResponder(), c.from);
      EXPECT_TRUE(press(KEY_TAB, c.modifier));
      EXPECT_EQ(canvas->getFirstResponder(), c.to);
   }
}

// The key press still counts as handled although the focus stays where it was.
TEST_F(WindowTest, CtrlTabWithNoOtherWindowKeepsTheFocus)
{
   GuiWindowCtrl* w = window(nullptr, "");
   GuiControl* child = makeControl(w, nullptr, "profile = FocusProfile; position = \"10 30\";");
   GuiWindowCtrl* bare = window(nullptr, "position = \"300 0\";"); // nothing to focus: no focus order
   root->addObject(w);
   root->addObject(bare);
   EXPECT_EQ(bare->getFocusOrder(), -1);
   child->becomeFirstResponder();
   EXPECT_TRUE(press(KEY_TAB, ModLControl));
   EXPECT_EQ(canvas->getFirstResponder(), child);
}

// Here the window wakes with a full profile and gets the short one afterwards, so the wake check
// does not catch it and rendering itself must cope.
TEST_F(WindowTest, AProfileShortOfFrameCellsLeavesTheFrameUndrawn)
{
   makeProfile("ShortProfile", "bitmap = \"" + writeCellSheet(scratch, "frame22", 22, 1, 16, 16, 22 * 17, 18) + "\";");
   makeProfile("Filled", "opaque = true; fillColor = \"9 9 9 255\";");
   GuiWindowCtrl* w = window(root, "position = \"100 100\"; extent = \"300 200\";");
   makeControl(w, nullptr, "profile = Filled; position = \"10 30\"; extent = \"20 20\";");
   GuiControlProfile* shortProfile = nullptr;
   ASSERT_TRUE(Sim::findObject("ShortProfile", shortProfile));
   w->setControlProfile(shortProfile);
   script("WindowProfile.delete();"); // its cells must not be drawn from any more
   // Drops what was recorded so far, leaving just the drawing of the render below.
   draw.clear();
   w->onRender(w->getPosition(), RectI(0, 0, 800, 600));
   // The child is still drawn, at 100 + 10 and 100 + 30; no frame cell appears.
   EXPECT_EQ(draw.drawing(), (std::vector<std::string>{"fill 110,130 20x20 9 9 9 255"}));
}

// The first move lands inside the window and the second outside it, so one enter and one leave are
// expected, in that order, each with the canvas point of its move.
TEST_F(WindowTest, EnteringAndLeavingTellTheScript)
{
   makeControl<GuiWindowCtrl>(root, "Win", "profile = WindowProfile; position = \"100 100\"; extent = \"300 200\";");
   recordMethod("Win", "onMouseEnter");
   recordMethod("Win", "onMouseLeave");
   moveTo(150, 150);
   moveTo(50, 50);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Win.onMouseEnter(0,150 150,0)", "Win.onMouseLeave(0,50 50,0)"}));
}
