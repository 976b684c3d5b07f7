#pragma once
// The fixture of the tree view tests: a tree named Tree in a 300 x 300 scroll view
// under the canvas. Its profile draws from a sheet of 13 cells of 16 x 16 (a drawn
// image's source names its cell) in the fixture font (7 pixels a character, 12 high);
// rows are 20 high. Icons, when a test asks for them, are plain images 10 + i wide.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "gui/harness/guiTest.h"

#include <string>
#include <vector>

namespace morvel::test
{
class TreeViewTest : public GuiTest
{
protected:
   using Item = GuiTreeViewBase::Item;
   static constexpr U32 ImageCells = 13;

   void SetUp() override
   {
      GuiTest::SetUp();
      writeCellSheet(scratch, "treeImages", ImageCells, 1, 16, 16, ImageCells * 17, 18);
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12;");
      makeProfile("TreeProfile", "fontType = Fixture; fontSize = 12; bitmap = \"treeImages\"; canKeyFocus = true;"
                                 "fillColorHL = \"1 2 3 255\"; fontColors[0] = \"10 0 0 255\";"
                                 "fontColors[1] = \"11 0 0 255\"; fontColors[2] = \"12 0 0 255\";"
                                 "fontColors[3] = \"13 0 0 255\";");
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      view = makeControl<GuiScrollCtrl>(root, nullptr, "extent = \"300 300\";");
      tree = makeControl<GuiTreeViewCtrl>(view, "Tree", "profile = TreeProfile;");
      ASSERT_TRUE(tree && tree->isAwake());
   }

   void TearDown() override
   {
      // Alt+clicks name a group of this test for new objects: it must not outlive it.
      Con::setVariable("$instantGroup", "");
      GuiTest::TearDown();
   }

   /// Icon i of the table is a plain image 10 + i pixels wide and 8 high.
   void useIcons()
   {
      std::string list;
      for (S32 i = 0; i < GuiTreeViewBase::IconCount; ++i)
      {
         const std::string name = "icon" + std::to_string(i);
         writePlainImage(scratch, name, 10 + i, 8);
         list += (i ? ":" : "") + name;
      }
      tree->buildIconTable(list.c_str());
   }

   /// The visible rows, each its text (an inspector item: its object's name) after one
   /// "-" per level, joined by "|".
   std::string rows() const
   {
      std::string text;
      for (const Item* item : tree->getVisibleItems())
      {
         if (!text.empty())
            text += "|";
         text += std::string(item->tabLevel, '-');
         if (item->isInspectorData())
            text += item->object && item->object->getName() ? item->object->getName() : "?";
         else
            text += item->text;
      }
      return text;
   }

   /// The names of a set's members, joined by " ".
   static std::string members(const char* setName)
   {
      SimSet* set = nullptr;
      if (!Sim::findObject(setName, set))
         return "(no set)";
      std::string text;
      for (SimObject* member : *set)
         text += (text.empty() ? "" : " ") + std::string(member->getName() ? member->getName() : "?");
      return text;
   }

   /// The visible list rebuilt as before a frame.
   void frame() { tree->onPreRender(); }

   static std::string eval(const std::string& expression)
   {
      script("$treeTestResult = " + expression + ";");
      return Con::getVariable("$treeTestResult");
   }

   /// The canvas point inside a visible row, x pixels from the tree's left edge.
   Point2I rowPoint(S32 row, S32 x = 40, S32 dy = 10) const
   {
      return tree->localToGlobalCoord(Point2I(x, row * 20 + dy));
   }

   static GuiEvent at(Point2I point, U8 modifier = 0, U8 clicks = 1)
   {
      GuiEvent event;
      event.mousePoint = point;
      event.modifier = modifier;
      event.mouseClickCount = clicks;
      return event;
   }

   static GuiEvent key(U8 keyCode, U8 modifier = 0)
   {
      GuiEvent event;
      event.keyCode = keyCode;
      event.modifier = modifier;
      return event;
   }

   /// The item shown for a named object.
   Item* itemOf(const char* objectName) const
   {
      for (Item* item : tree->getVisibleItems())
         if (item->object && item->object->getName() && std::string(item->object->getName()) == objectName)
            return item;
      return nullptr;
   }

   GuiScrollCtrl* view = nullptr;
   GuiTreeViewCtrl* tree = nullptr;
};
} // namespace morvel::test
