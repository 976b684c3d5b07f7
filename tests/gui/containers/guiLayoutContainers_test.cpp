// The containers that place their children by rule: the stack, the grid and the pane.
#include "gui/containers/guiControlArrayControl.h"
#include "gui/containers/guiPaneCtrl.h"
#include "gui/containers/guiStackCtrl.h"
#include "gui/controls/controlDrawing.h"
#include "gui/harness/guiTest.h"
#include "platform/event.h"

#include <string>

using namespace morvel::test;

namespace
{
class LayoutContainers : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   /// Children of the given heights (minimum extents 0 so nothing is raised).
   static std::vector<GuiControl*> addChildren(GuiControl* parent, const std::vector<S32>& heights)
   {
      std::vector<GuiControl*> children;
      for (S32 height : heights)
         children.push_back(makeControl(parent, nullptr,
                                        "minExtent = \"0 0\"; extent = \"5 " + std::to_string(height) + "\";"));
      return children;
   }

   static std::string bounds(const GuiControl* control)
   {
      const RectI& r = control->getBounds();
      return std::to_string(r.point.x) + "," + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + "x" +
             std::to_string(r.extent.y);
   }

   static std::vector<std::string> childBounds(GuiControl* parent)
   {
      std::vector<std::string> all;
      for (SimObject* child : *parent)
         all.push_back(bounds(static_cast<GuiControl*>(child)));
      return all;
   }

   void render(GuiControl* control)
   {
      draw.clear();
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(LayoutContainers, StackPlacesChildrenAndSizesItself)
{
   const struct
   {
      const char* fields;
      std::vector<S32> heights;
      std::vector<std::string> children;
      const char* stack;
   } cases[] = {
      // Each step truncates: 22.5 -> 22, 54.5 -> 54, 66.5 -> 66; the last gap counts.
      {"padding = 2.5;", {20, 30, 10}, {"0,0 200x20", "0,22 200x30", "0,54 200x10"}, "10,10 200x66"},
      {"", {}, {}, "10,10 200x60"},   // never below the minimum extent
      {"", {20}, {"0,0 200x20"}, "10,10 200x60"},
      // From the bottom: child order kept, the last child's bottom on the stack's bottom.
      {"stackFromBottom = true; padding = 2; extent = \"200 300\";", {20, 30, 10},
       {"0,236 200x20", "0,258 200x30", "0,290 200x10"}, "10,10 200x300"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.fields);
      GuiStackControl* stack = makeControl<GuiStackControl>(
         root, nullptr, std::string("position = \"10 10\"; extent = \"200 100\"; ") + c.fields);
      addChildren(stack, c.heights);
      EXPECT_EQ(childBounds(stack), c.children);
      EXPECT_EQ(bounds(stack), c.stack);
      stack->deleteObject();
   }
}

TEST_F(LayoutContainers, StackFollowsAChildThatResizes)
{
   GuiStackControl* stack = makeControl<GuiStackControl>(root, nullptr, "extent = \"200 100\"; padding = 1;");
   std::vector<GuiControl*> children = addChildren(stack, {20, 30, 40});
   children[0]->resize(Point2I(0, 0), Point2I(200, 50));
   EXPECT_EQ(childBounds(stack), (std::vector<std::string>{"0,0 200x50", "0,51 200x30", "0,82 200x40"}));
   EXPECT_EQ(bounds(stack), "0,0 200x123");
   stack->resize(Point2I(5, 5), Point2I(120, 10));
   EXPECT_EQ(childBounds(stack), (std::vector<std::string>{"0,0 120x50", "0,51 120x30", "0,82 120x40"}));
   EXPECT_EQ(bounds(stack), "5,5 120x123");
}

TEST_F(LayoutContainers, GridPlacesChildrenByColumnsAndRows)
{
   const struct
   {
      const char* fields;
      std::vector<std::string> children;
   } cases[] = {
      {"colCount = 2; colSizes = \"100 -1\"; colSpacing = 4;",
       {"0,0 100x30", "104,0 196x30", "0,32 100x30", "104,32 196x30"}},
      // Columns without a width are 0 wide at the end of the table.
      {"colCount = 3; colSizes = \"100 50\"; colSpacing = 4;", {"0,0 100x30", "104,0 50x30", "154,0 0x30", "0,32 100x30"}},
      {"colCount = 3; colSizes = \"-1 50\";", {"0,0 300x30", "300,0 0x30", "300,0 0x30", "0,32 300x30"}},
      {"colCount = 1; colSizes = \"40\"; rowSize = 10; rowSpacing = 0;",
       {"0,0 40x10", "0,10 40x10", "0,20 40x10", "0,30 40x10"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.fields);
      auto* grid = makeControl<GuiControlArrayControl>(root, nullptr, std::string("extent = \"300 200\"; ") + c.fields);
      addChildren(grid, {7, 7, 7, 7});
      EXPECT_EQ(childBounds(grid)[0], "0,0 5x7") << "adding lays nothing out";
      grid->resize(grid->getPosition(), grid->getExtent());
      EXPECT_EQ(childBounds(grid), c.children);
      EXPECT_EQ(bounds(grid), "0,0 300x200") << "the rows do not size the grid";
      grid->deleteObject();
   }
}

TEST_F(LayoutContainers, PaneHeaderComesFromTheCellsThereAreAndTheFont)
{
   const std::string oneCell = writeCellSheet(scratch, "one", 1, 1, 14, 9, 16, 11);
   const std::string fiveCells = writeCellSheet(scratch, "five", 5, 1, 14, 9, 80, 11);
   const std::string tallCells = writeCellSheet(scratch, "tall", 5, 1, 14, 16, 80, 18);
   const struct
   {
      const char* profile;
      S32 iconWidth, headerHeight;
      S32 bitmaps; ///< textured quads drawn: the icon and the bar's three parts
   } cases[] = {
      {"fontType = Fixture; fontSize = 12;", 20, 20, 0},
      {"fontType = Fixture; fontSize = 12; bitmap = \"ONE\";", 14, 12, 0},
      {"bitmap = \"ONE\";", 14, 9, 0}, // no font: its height counts as 0
      {"fontType = Fixture; fontSize = 12; bitmap = \"FIVE\";", 14, 12, 4},
      {"fontType = Fixture; fontSize = 12; bitmap = \"TALL\";", 14, 16, 4},
   };
   int n = 0;
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.profile);
      std::string fields = c.profile;
      for (auto [key, path] : {std::pair<std::string, std::string>{"ONE", oneCell}, {"FIVE", fiveCells},
                               {"TALL", tallCells}})
      {
         const size_t at = fields.find(key);
         if (at != std::string::npos)
            fields.replace(at, key.size(), path);
      }
      const std::string name = "PaneProfile" + std::to_string(n++);
      makeProfile(name.c_str(), fields);
      auto* pane = makeControl<GuiPaneControl>(root, nullptr, "profile = " + name + "; extent = \"200 100\";");
      ASSERT_TRUE(pane->isAwake());
      EXPECT_EQ(pane->getIconWidth(), c.iconWidth);
      EXPECT_EQ(pane->getHeaderHeight(), c.headerHeight);
      render(pane);
      S32 bitmaps = 0, texts = 0;
      for (const std::string& op : draw.drawing())
      {
         bitmaps += op.rfind("bitmap", 0) == 0;
         texts += op.rfind("text", 0) == 0;
      }
      EXPECT_EQ(bitmaps, c.bitmaps);
      EXPECT_EQ(texts, std::string(c.profile).find("font") != std::string::npos ? 1 : 0) << "the caption";
      pane->deleteObject();
   }
}

TEST_F(LayoutContainers, PaneCollapsesToItsBarAndExpandsToItsWidenedExtent)
{
   auto* pane = makeControl<GuiPaneControl>(root, nullptr, "position = \"10 10\"; extent = \"200 100\";");
   GuiControl* child = makeControl(pane);
   pane->resize(pane->getPosition(), pane->getExtent());
   EXPECT_EQ(bounds(child), "0,20 200x80") << "the first child fills the area below the bar";

   script("$pane = " + std::to_string(pane->getId()) + "; $pane.setCollapsed(true);");
   EXPECT_EQ(bounds(pane), "10,10 200x20");
   EXPECT_FALSE(child->isVisible());
   pane->resize(pane->getPosition(), Point2I(300, 20));
   script("$pane.setCollapsed(false);");
   EXPECT_EQ(bounds(pane), "10,10 300x100");
   EXPECT_TRUE(child->isVisible());
   EXPECT_EQ(bounds(child), "0,20 300x80");

   // A pane that does not collapse, or has no children, ignores the request.
   script("$pane.collapsable = false; $pane.setCollapsed(true);");
   EXPECT_FALSE(pane->isCollapsed());
   auto* empty = makeControl<GuiPaneControl>(root, nullptr, "extent = \"50 50\";");
   empty->setCollapsed(true);
   EXPECT_FALSE(empty->isCollapsed());
}

TEST_F(LayoutContainers, OnlyAPressThatStartedOnTheBarToggles)
{
   auto* pane = makeControl<GuiPaneControl>(root, nullptr, "position = \"10 10\"; extent = \"200 100\";");
   makeControl(pane);
   pane->resize(pane->getPosition(), pane->getExtent()); // the child goes below the bar
   auto send = [&](U8 action) {
      InputEvent event = GuiInput::button(0, action);
      canvas->processInputEvent(&event);
   };
   const struct
   {
      Point2I press, release;
      bool collapsed;
   } cases[] = {
      {{50, 15}, {60, 20}, true},   // both in the bar
      {{50, 15}, {60, 20}, false},  // again: expands
      {{50, 15}, {50, 80}, false},  // released below the bar
      {{50, 80}, {50, 15}, false},  // pressed below the bar
   };
   for (const auto& c : cases)
   {
      moveTo(c.press.x, c.press.y);
      send(InputEvent::Make);
      moveTo(c.release.x, c.release.y);
      send(InputEvent::Break);
      EXPECT_EQ(pane->isCollapsed(), c.collapsed) << c.press.y << " -> " << c.release.y;
   }
}
