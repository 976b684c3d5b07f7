#include "gui/controls/treeViewTest.h"

#include "harness/recordingGL.h"

#include <algorithm>
#include <cstdio>

using namespace morvel::test;

namespace
{
class TreeDrawing : public TreeViewTest
{
protected:
   /// Every picture of one frame's drawing, in order: "cell N@x,y" for an image cell of
   /// the profile, "icon N@x,y" for icon N of the table; x and y relative to the tree.
   std::vector<std::string> pictures()
   {
      draw.clear();
      const Point2I origin = tree->localToGlobalCoord(Point2I(0, 0));
      tree->onRender(origin, RectI(0, 0, 800, 600));
      const TextureHandle& sheet = tree->getControlProfile()->getTexture();
      std::vector<std::string> out;
      for (const TexturedQuad& quad : texturedQuads(draw.gl, sheet.getWidth(), sheet.getHeight()))
      {
         int x, y, w, h, sx, sy, sw, sh;
         std::sscanf(quad.destination.c_str(), "%d,%d %dx%d", &x, &y, &w, &h);
         std::sscanf(quad.source.c_str(), "%d,%d %dx%d", &sx, &sy, &sw, &sh);
         const bool cell = quad.texture == sheet.getGLName();
         out.push_back((cell ? "cell " + std::to_string(sx / 17) : "icon " + std::to_string(w - 10)) + "@" +
                       std::to_string(x - origin.x) + "," + std::to_string(y - origin.y));
      }
      return out;
   }

   /// The fills of one frame's drawing, relative to the tree.
   std::vector<std::string> fills()
   {
      draw.clear();
      const Point2I origin = tree->localToGlobalCoord(Point2I(0, 0));
      tree->onRender(origin, RectI(0, 0, 800, 600));
      std::vector<std::string> out;
      for (const std::string& op : draw.drawing())
      {
         int x, y, consumed = 0;
         if (std::sscanf(op.c_str(), "fill %d,%d%n", &x, &y, &consumed) == 2)
            out.push_back("fill " + std::to_string(x - origin.x) + "," + std::to_string(y - origin.y) +
                          op.substr(size_t(consumed)));
      }
      return out;
   }

   /// The colour ("r g b a") each text of the last drawing was drawn in.
   std::vector<std::string> texts() const
   {
      // Each vertex of a text is x, y, s, t, r, g, b, a.
      std::vector<std::string> out;
      for (const GLCall& call : draw.gl.calls)
         if (call.name == "glDrawArrays" && call.data.size() >= 8)
            out.push_back(std::to_string(int(call.data[4])) + " " + std::to_string(int(call.data[5])) + " " +
                          std::to_string(int(call.data[6])) + " " + std::to_string(int(call.data[7])));
      return out;
   }

   /// The first text's corner relative to the tree.
   Point2I firstTextCorner()
   {
      draw.clear();
      const Point2I origin = tree->localToGlobalCoord(Point2I(0, 0));
      tree->onRender(origin, RectI(0, 0, 800, 600));
      for (const std::string& op : draw.drawing())
      {
         int x, y;
         if (std::sscanf(op.c_str(), "text %d,%d", &x, &y) == 2)
            return Point2I(x - origin.x, y - origin.y);
      }
      return Point2I(-1, -1);
   }
};
} // namespace

TEST_F(TreeDrawing, ConnectorsAndButtonsFollowTheItemsPlace)
{
   script("$a = Tree.insertItem(0, a); Tree.insertItem($a, x); Tree.insertItem($a, y); Tree.insertItem($a, z);"
          "Tree.expandItem($a);");
   frame();
   ASSERT_EQ(rows(), "a|-x|-y|-z");
   // A lone expanded parent uses 3; leaves with a follower 2, the last leaf 1.
   EXPECT_EQ(pictures(), (std::vector<std::string>{"cell 3@0,0", "cell 2@16,20", "cell 2@16,40", "cell 1@16,60"}));
   script("Tree.expandItem($a, false);");
   frame();
   EXPECT_EQ(pictures(), std::vector<std::string>{"cell 7@0,0"});

   // First of several top-level parents 4 and 8, a middle one 6, the last 5; an
   // ancestor with a follower draws its line (11) in its column.
   script("Tree.clear(); $a = Tree.insertItem(0, a); $b = Tree.insertItem(0, b); $c = Tree.insertItem(0, c);"
          "Tree.insertItem($a, x); $m = Tree.insertItem($b, m); Tree.insertItem($m, n); Tree.insertItem($c, y);"
          "Tree.expandItem($a); Tree.expandItem($m); Tree.expandItem($c, false);");
   frame();
   ASSERT_EQ(rows(), "a|-x|b|-m|--n|c");
   EXPECT_EQ(pictures(), (std::vector<std::string>{"cell 4@0,0", "cell 11@0,20", "cell 1@16,20", "cell 6@0,40",
                                                   "cell 11@0,60", "cell 5@16,60", "cell 11@0,80", "cell 1@32,80",
                                                   "cell 9@0,100"}));
}

TEST_F(TreeDrawing, ImagesKeepTheirColoursAfterTheRowsAboveDrewText)
{
   useIcons();
   script("$a = Tree.insertItem(0, a, \"\", \"\", 1, 1); Tree.insertItem($a, b, \"\", \"\", 1, 1);"
          "Tree.expandItem($a);");
   frame();
   ASSERT_EQ(rows(), "a|-b");
   pictures();
   // The colour each textured quad is drawn in: the last one set before it.
   std::vector<std::string> colours;
   std::string current;
   for (const GLCall& call : draw.gl.calls)
   {
      if (call.name == "glColor4ub")
         current = std::to_string(int(call.arg(0))) + " " + std::to_string(int(call.arg(1))) + " " +
                   std::to_string(int(call.arg(2))) + " " + std::to_string(int(call.arg(3)));
      else if (call.name == "glBegin")
         colours.push_back(current);
   }
   // A connector and an icon in each row.
   EXPECT_EQ(colours, std::vector<std::string>(4, "255 255 255 255"));
}

TEST_F(TreeDrawing, HitTestUsesTheRowLayout)
{
   script("$a = Tree.insertItem(0, \"a long first row\"); $b = Tree.insertItem($a, b); Tree.expandItem($a);");
   frame();
   ASSERT_EQ(rows(), "a long first row|-b");
   const S32 b = Con::getIntVariable("$b");
   const struct
   {
      Point2I local;
      bool hit;
      S32 item;
      U32 flags;
   } cases[] = {
      {{5, 25}, true, b, GuiTreeViewBase::OnRow | GuiTreeViewBase::OnIndent},
      // Tab size 16 and buttons 16 wide: 20 pixels into a level-1 row is on the button.
      {{20, 25}, true, b, GuiTreeViewBase::OnRow | GuiTreeViewBase::OnImage},
      // Text "b" (7 pixels) after the text offset of 2: 32 up to 41.
      {{40, 25}, true, b, GuiTreeViewBase::OnRow | GuiTreeViewBase::OnText},
      // Right of the text: on the row only, and still the item.
      {{60, 25}, true, b, GuiTreeViewBase::OnRow},
      {{60, 45}, false, 0, 0},
      {{-1, 5}, false, 0, 0},
      {{2000, 5}, false, 0, 0},
   };
   for (const auto& c : cases)
   {
      GuiTreeViewBase::Item* item = nullptr;
      U32 flags = 99;
      EXPECT_EQ(tree->hitTest(tree->localToGlobalCoord(c.local), item, flags), c.hit) << c.local.x << "," << c.local.y;
      EXPECT_EQ(item ? item->id : 0, c.item) << c.local.x << "," << c.local.y;
      EXPECT_EQ(flags, c.flags) << c.local.x << "," << c.local.y;
   }
}

TEST_F(TreeDrawing, ScriptItemImagesAndTextPlace)
{
   useIcons();
   // Normal image 5 draws icon 5 after the pen moved by its width; 40 is past the table.
   script("Tree.insertItem(0, a, \"\", \"\", 5, 6); Tree.insertItem(0, b, \"\", \"\", 40, 1);");
   frame();
   EXPECT_EQ(pictures(), (std::vector<std::string>{"cell 2@0,0", "icon 5@15,6", "cell 1@0,20"}));

   // Text is centred in rows taller than the font and starts at the top of shorter rows.
   script("Tree.clear(); Tree.insertItem(0, a);");
   frame();
   const Point2I centred = firstTextCorner();
   script("Tree.itemHeight = 10;");
   frame();
   const Point2I top = firstTextCorner();
   EXPECT_EQ(centred.y - top.y, (20 - 12) / 2);
   EXPECT_EQ(centred.x, top.x);
}

TEST_F(TreeDrawing, HighlightsAndTextColours)
{
   script("Tree.insertItem(0, plain); Tree.insertItem(0, picked); Tree.insertItem(0, over);"
          "Tree.insertItem(0, zero, 0); Tree.selectItem(2);");
   frame();
   tree->getItem(3)->set(GuiTreeViewBase::Item::MouseOverText, true);
   // "picked" is 6 characters: highlight from the text offset, 42 + 2 x 2 wide.
   EXPECT_EQ(fills(), (std::vector<std::string>{"fill 18,20 46x20 1 2 3 255", "fill 18,40 32x20 12 0 0 255"}));
   // Normal, selected (fontColorSEL), mouse-over (fontColorHL); a value of "0" draws in
   // the second colours, the normal one being fontColorNA.
   EXPECT_EQ(texts(), (std::vector<std::string>{"10 0 0 255", "13 0 0 255", "11 0 0 255", "12 0 0 255"}));
}

TEST_F(TreeDrawing, InspectorIconsShowLocksHidingAndGroups)
{
   script("new SimGroup(Top) { new ScriptObject(Marked); new SimGroup(Inner) { new ScriptObject(Deep); }; };"
          "Marked.locked = true; Marked.hidden = true; Tree.open(Top); Tree.expandItem(1);");
   useIcons();
   frame();
   ASSERT_EQ(rows(), "Top|-Marked|-Inner");
   // Locked (14, 24 wide) and hidden (11, 21 wide) marks before the class icon (29);
   // groups show 1 expanded and 2 collapsed.
   EXPECT_EQ(pictures(), (std::vector<std::string>{"cell 3@0,0", "icon 1@11,6", "cell 2@16,20", "icon 14@40,26",
                                                   "icon 11@61,26", "icon 29@100,26", "cell 9@16,40",
                                                   "icon 2@28,46"}));
   // Alt+click makes a group the instant group: icons 3 and 4, $instantGroup set every frame.
   tree->onMouseDown(at(rowPoint(2), ModAlt));
   Con::setVariable("$instantGroup", "");
   frame();
   const std::vector<std::string> drawn = pictures();
   EXPECT_EQ(drawn.back(), "icon 4@30,46");
   EXPECT_EQ(Con::getVariable("$instantGroup"), std::string(Sim::findObject("Inner")->getIdString()));
   Sim::findObject("Inner")->setExpanded(true);
   frame();
   const std::vector<std::string> expanded = pictures();
   EXPECT_NE(std::find(expanded.begin(), expanded.end(), "icon 3@29,46"), expanded.end());
}

TEST_F(TreeDrawing, DropMarkFollowsTheDragWhenAsked)
{
   for (const bool marked : {true, false})
   {
      script(std::string("Tree.clear(); Tree.MouseDragging = ") + (marked ? "true" : "false") +
             "; Tree.insertItem(0, a); Tree.insertItem(0, b); Tree.insertItem(0, c);");
      tree->setFlag(GuiTreeViewBase::IsEditable, true);
      frame();
      tree->onMouseDown(at(rowPoint(2, 20)));
      // Above row 1: the mark lies on its top edge; below row 1 on its bottom edge.
      const Point2I origin = tree->localToGlobalCoord(Point2I(0, 0));
      for (const S32 dy : {18, 2})
      {
         tree->onMouseDragged(at(rowPoint(1, 20, dy)));
         draw.clear();
         tree->onRender(origin, RectI(0, 0, 800, 600));
         std::vector<std::string> lines;
         for (const std::string& op : draw.drawing())
            if (op.rfind("line", 0) == 0)
               lines.push_back(op);
         const S32 y = origin.y + (dy < 10 ? 20 : 40);
         const std::string mark = "line " + std::to_string(origin.x) + "," + std::to_string(y) + "-" +
                                  std::to_string(origin.x + 250) + "," + std::to_string(y) + " 128 128 128 255";
         EXPECT_EQ(lines, marked ? std::vector<std::string>{mark} : std::vector<std::string>{}) << marked << dy;
      }
      // The drop is made either way: above b.
      tree->onMouseUp(at(rowPoint(1, 20, 2)));
      frame();
      EXPECT_EQ(rows(), "a|c|b") << marked;
   }
}
