#pragma once
// The fixture of the scene tests on the real window (Mesa under the test display): a
// canvas whose content is a red backdrop holding the scene window View, which shows the
// scene graph Board through a camera of 8 pixels per world unit (area 0 0 100 75).
#include "M2d/m2dSceneGraph.h"
#include "M2d/m2dSceneWindow.h"
#include "gui/harness/guiWindowTest.h"

class M2dSceneDisplayTest : public morvel::test::GuiWindowTest
{
protected:
   /// Opens the window under that title and builds the scene; `more` is script run
   /// after it.
   void openBoard(const std::string& title, const std::string& more = "")
   {
      script("$created = createCanvas(\"" + title + "\");");
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      canvas = GuiCanvas::get();
      makeProfile("GuiDefaultProfile");
      makeProfile("Backdrop", "opaque = true; fillColor = \"255 0 0 255\";");
      script("new GuiControl(Backdrop) { profile = Backdrop; extent = \"800 600\";"
             "   new m2dSceneWindow(View) { extent = \"800 600\"; }; };"
             "Canvas.setContent(Backdrop); new m2dSceneGraph(Board); View.setSceneGraph(Board);"
             "View.setCurrentCameraArea(\"0 0 100 75\");" +
             more);
   }
};
