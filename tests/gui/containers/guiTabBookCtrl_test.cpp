#include "gui/containers/guiTabBookCtrl.h"
#include "gui/containers/guiTabPageCtrl.h"
#include "gui/controls/controlDrawing.h"
#include "gui/core/guiEditorHooks.h"
#include "gui/harness/guiTest.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"

#include <algorithm>
#include <string>

using namespace morvel::test;

namespace
{
/// A 400 x 300 book named Book at the canvas origin, tabs 64 x 24 filled in
/// (1,0,0) active, (2,0,0) hovered and (3,0,0) other; pages fill in (4,0,0).
class TabBook : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true; fontType = Fixture; fontSize = 12;");
      makeProfile("TabProfile", "fillColor = \"1 0 0 255\"; fillColorHL = \"2 0 0 255\"; fillColorNA = \"3 0 0 255\";");
      makeProfile("GuiTabPageProfile", "fillColor = \"4 0 0 255\";");
      makeProfile("FocusProfile", "tab = true; canKeyFocus = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      book = makeControl<GuiTabBookCtrl>(root, "Book", "profile = TabProfile; extent = \"400 300\";");
      recordMethod("Book", "onTabSelected");
   }

   GuiTabPageCtrl* page(const char* name)
   {
      return makeControl<GuiTabPageCtrl>(book, name, std::string("text = ") + name + ";");
   }

   void render()
   {
      draw.clear();
      book->onRender(book->getPosition(), RectI(0, 0, 800, 600));
   }

   /// Drawn operations that begin with the prefix.
   std::vector<std::string> opsStarting(const std::string& prefix) const
   {
      std::vector<std::string> found;
      for (const std::string& op : draw.drawing())
         if (op.rfind(prefix, 0) == 0)
            found.push_back(op);
      return found;
   }

   GuiControl* root = nullptr;
   GuiTabBookCtrl* book = nullptr;
};

/// Stands in for the awake GUI editor.
class FakeEditor : public GuiEditorHooks
{
public:
   GuiControl* addSet = nullptr;
   std::vector<GuiControl*> selections;
   GuiControl* getCurrentAddSet() override { return addSet; }
   void replaceSelection(GuiControl* control) override { selections.push_back(control); }
};
} // namespace

TEST_F(TabBook, TabsFitTheStripAndClicksSelectTheirPage)
{
   std::vector<GuiTabPageCtrl*> pages;
   for (int i = 0; i < 8; ++i)
      pages.push_back(page(("P" + std::to_string(i)).c_str()));
   EXPECT_EQ(book->getActivePage(), pages[7]) << "an added page is selected";
   takeCalls();

   render();
   // ceil(400 / 64) = 7 tabs: the eighth page has none.
   EXPECT_EQ(opsStarting("fill ").size(), 7u + 1u) << "seven tabs and the page";
   EXPECT_EQ(opsStarting("fill 384,0 64x24").size(), 1u);

   const struct
   {
      Point2I at;
      GuiTabPageCtrl* selected;
   } clicks[] = {
      {{70, 10}, pages[1]},
      {{390, 10}, pages[6]},
      {{70, 100}, pages[6]}, // the page area selects nothing
   };
   for (const auto& c : clicks)
   {
      moveTo(c.at.x, c.at.y);
      click();
      EXPECT_EQ(book->getActivePage(), c.selected);
      for (GuiTabPageCtrl* p : pages)
         EXPECT_EQ(p->isVisible(), p == c.selected);
   }
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Book.onTabSelected(P1)", "Book.onTabSelected(P6)"}));

   moveTo(140, 10);
   EXPECT_EQ(book->getHoveredPage(), pages[2]);
   render();
   EXPECT_EQ(opsStarting("fill 128,0 64x24 2 0 0 255").size(), 1u) << "the hovered tab";
   EXPECT_EQ(opsStarting("fill 384,0 64x24 1 0 0 255").size(), 1u) << "the active tab";
}

TEST_F(TabBook, PagesFollowTheTabPositionFromTheNextFrame)
{
   GuiTabPageCtrl* p = page("P");
   EXPECT_EQ(p->getBounds(), RectI(0, 24, 400, 276));
   p->resize(Point2I(5, 5), Point2I(50, 50));
   EXPECT_EQ(p->getBounds(), RectI(0, 24, 400, 276)) << "a page cannot size itself";

   script("Book.TabPosition = Bottom; Book.TabHeight = 30;");
   EXPECT_EQ(p->getBounds(), RectI(0, 24, 400, 276));
   canvas->renderFrame(true);
   EXPECT_EQ(p->getBounds(), RectI(0, 0, 400, 270));
   moveTo(10, 280);
   click();
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Book.onTabSelected(P)", "Book.onTabSelected(P)"}));
}

TEST_F(TabBook, RemovingTheActivePageMakesTheFirstActiveButNotHitUntilSelected)
{
   GuiTabPageCtrl* a = page("A");
   page("B");
   GuiTabPageCtrl* c = page("C");
   EXPECT_EQ(book->getActivePage(), c);
   script("C.delete();");
   EXPECT_EQ(book->getActivePage(), a);
   EXPECT_FALSE(a->isVisible());
   render();
   EXPECT_EQ(opsStarting("fill 0,24 400x276 4 0 0 255").size(), 1u) << "drawn";
   EXPECT_EQ(book->findHitControl(Point2I(100, 100)), book) << "but not hit";
   moveTo(10, 10);
   click();
   EXPECT_TRUE(a->isVisible());
   EXPECT_EQ(book->findHitControl(Point2I(100, 100)), a);

   script("A.delete(); B.delete();");
   EXPECT_EQ(book->getActivePage(), nullptr);
   render();
   EXPECT_EQ(opsStarting("fill 0,24 400x276 1 0 0 255").size(), 1u) << "no page: the book's fill";
}

TEST_F(TabBook, ThreeCellBitmapsDrawTheTabsFlippedAtTheBottom)
{
   const struct
   {
      S32 cells;
      const char* position;
      const char* expected; ///< the first tab's drawing
   } cases[] = {
      {3, "Top", "bitmap 0,0 64x24 255 255 255 255"},
      {3, "Bottom", "bitmap 0,276 64x24 flipY 255 255 255 255"},
      {4, "Top", "fill 0,0 64x24 1 0 0 255"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(std::to_string(c.cells) + " " + c.position);
      const std::string sheet = "tabs" + std::to_string(c.cells);
      const std::string profile = "TabCells" + std::to_string(c.cells);
      makeProfile(profile.c_str(), "fillColor = \"1 0 0 255\"; bitmap = \"" +
                                      writeCellSheet(scratch, sheet, U32(c.cells), 1, 10, 10, 60, 12) + "\";");
      book->deleteObject();
      book = makeControl<GuiTabBookCtrl>(root, "Book", "profile = " + profile + "; TabPosition = " + c.position + ";");
      page("P");
      render();
      const std::vector<std::string> ops = draw.drawing();
      ASSERT_FALSE(ops.empty());
      EXPECT_EQ(ops.front(), c.expected);
   }
}

TEST_F(TabBook, OtherChildrenMoveToTheActivePageOrTheBooksParent)
{
   GuiControl* stray = makeControl(book);
   EXPECT_EQ(stray->getParent(), root);
   EXPECT_TRUE(capture.contains("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page"));
   EXPECT_TRUE(capture.contains("unable to find active page to reassign ownership of new child control to, "
                                "placing on parent"));
   capture.clear();
   GuiTabPageCtrl* p = page("P");
   GuiControl* second = makeControl(book);
   EXPECT_EQ(second->getParent(), p);
   EXPECT_TRUE(capture.contains("attempting to add NON GuiTabPageCtrl"));
   EXPECT_FALSE(capture.contains("unable to find active page"));
   EXPECT_EQ(book->getPageCount(), 1);
}

TEST_F(TabBook, AddPageNamesEachPageAfterTheBookAndItself)
{
   book->setId(77);
   script("Book.addPage(); Book.addPage();");
   ASSERT_EQ(book->getPageCount(), 2);
   std::vector<std::string> names;
   for (S32 i = 0; i < 2; ++i)
   {
      GuiTabPageCtrl* p = book->getPage(i);
      EXPECT_EQ(std::string(p->getName()), "TabBookPage77_" + std::to_string(p->getId()));
      EXPECT_STREQ(p->getControlProfile()->getName(), "GuiTabPageProfile");
      names.push_back(p->getName());
   }
   EXPECT_NE(names[0], names[1]);
   EXPECT_EQ(book->getActivePage(), book->getPage(1));
}

TEST_F(TabBook, CtrlTabOnAPageShowsAndFocusesTheNextPage)
{
   std::vector<GuiTabPageCtrl*> pages;
   std::vector<GuiControl*> fields;
   for (const char* name : {"A", "B", "C"})
   {
      pages.push_back(page(name));
      fields.push_back(makeControl(pages.back(), nullptr, "profile = FocusProfile;"));
   }
   const struct
   {
      int from, to;
   } cases[] = {{0, 1}, {1, 2}, {2, 0}};
   for (const auto& c : cases)
   {
      book->selectPage(pages[c.from]);
      fields[c.from]->becomeFirstResponder();
      EXPECT_TRUE(press(KEY_TAB, ModLControl));
      EXPECT_EQ(book->getActivePage(), pages[c.to]);
      EXPECT_TRUE(pages[c.to]->isVisible());
      EXPECT_EQ(canvas->getFirstResponder(), fields[c.to]) << "the shown page has the focus";
   }
   // Tab stays inside the page.
   GuiControl* other = makeControl(pages[0], nullptr, "profile = FocusProfile;");
   book->selectPage(pages[0]);
   other->becomeFirstResponder();
   EXPECT_TRUE(press(KEY_TAB));
   EXPECT_EQ(canvas->getFirstResponder(), fields[0]);
}

TEST_F(TabBook, TheAwakeEditorSelectsPagesClickedInEditMode)
{
   GuiTabPageCtrl* a = page("A");
   GuiTabPageCtrl* b = page("B");
   FakeEditor editor;
   gGuiEditorAwake = true;
   gAwakeGuiEditor = &editor;
   GuiEvent event;
   event.mousePoint.set(10, 10);

   book->onMouseDownEditor(event, Point2I(0, 0));
   EXPECT_EQ(book->getActivePage(), a);
   EXPECT_TRUE(editor.selections.empty()) << "the book is not the editor's add set";
   editor.addSet = book;
   event.mousePoint.set(70, 10);
   book->onMouseDownEditor(event, Point2I(0, 0));
   b->onMouseDownEditor(event, Point2I(0, 0));
   EXPECT_EQ(editor.selections, (std::vector<GuiControl*>{b, b}));

   gGuiEditorAwake = false;
   gAwakeGuiEditor = nullptr;
   a->onMouseDownEditor(event, Point2I(0, 0));
   EXPECT_EQ(editor.selections.size(), 2u);
}

TEST_F(TabBook, SelectionCallbacksMayAddOrDeletePagesAndTheBook)
{
   const struct
   {
      const char* name;
      const char* callback;
      S32 pagesAfter;
   } cases[] = {
      {"deletes a later page", "if (%text $= \"A\") C.delete();", 2},
      {"deletes the page shown", "if (%text $= \"A\") A.delete();", 2},
      {"deletes every page", "if (%text $= \"A\") { A.delete(); B.delete(); C.delete(); }", 0},
      {"adds a page", "if (%text $= \"A\") %this.addPage();", 4},
      {"deletes the book", "if (%text $= \"A\") %this.delete();", -1},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      script("function Book::onTabSelected(%this, %text) {}");
      if (!book)
         book = makeControl<GuiTabBookCtrl>(root, "Book", "profile = TabProfile; extent = \"400 300\";");
      page("A");
      page("B");
      page("C");
      SimObjectPtr<GuiTabBookCtrl> watched = book;
      script(std::string("function Book::onTabSelected(%this, %text) { ") + c.callback + " }");
      moveTo(10, 10);
      click(); // selects A
      if (c.pagesAfter < 0)
      {
         EXPECT_TRUE(watched.isNull());
         book = nullptr;
         continue;
      }
      EXPECT_EQ(book->getPageCount(), c.pagesAfter);
      book->deleteObject();
      book = nullptr;
   }
}
