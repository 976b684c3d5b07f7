#pragma once
// The fixture of the scene drawing tests on the real window (Mesa under the test
// display): a backdrop (red unless a test asks for another) holding the scene window View
// (800 x 600), which shows the scene graph Board through a camera over (0, 0)-(100, 75):
// 8 window pixels per world unit, world (50, 37.5) at window pixel (400, 300).
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "gui/harness/guiWindowTest.h"

#include <cmath>

class M2dSceneDisplayTest : public morvel::test::GuiWindowTest
{
protected:
   /// `backdrop` is the fill colour behind the scene, red unless a test needs another.
   void openScene(const std::string& backdrop = "255 0 0 255")
   {
      script("$created = createCanvas(\"Morvel scene test\");");
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      canvas = GuiCanvas::get();
      makeProfile("GuiDefaultProfile");
      makeProfile("Backdrop", "opaque = true; fillColor = \"" + backdrop + "\";");
      script("new GuiControl(Backdrop) { profile = Backdrop; extent = \"800 600\";"
             "   new m2dSceneWindow(View) { extent = \"800 600\"; }; };"
             "Canvas.setContent(Backdrop); new m2dSceneGraph(Board); View.setSceneGraph(Board);"
             "View.setCurrentCameraArea(\"0 0 100 75\");");
   }

   /// Puts an object of Board at the position and draws two frames: an object that
   /// sizes itself while drawing (a text object) takes its size in the first, and the
   /// second draws it at that size.
   void show(m2dSceneObject* object, const m2dVector& position)
   {
      object->setPosition(position);
      m2dSceneStats stats;
      for (int frame = 0; frame < 2; ++frame)
      {
         object->updateSpatialConfig(false);
         object->updateObject(0.0f, 0.0f, stats);
         canvas->renderFrame(false, false);
      }
   }

   /// Whether a pixel within one of the point is the colour (lines and glyph edges land
   /// within a pixel of where they are computed).
   static bool colourNear(F32 x, F32 y, const ColorI& colour)
   {
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (pixel(S32(std::lround(x)) + dx, S32(std::lround(y)) + dy) == colour)
               return true;
      return false;
   }
};
