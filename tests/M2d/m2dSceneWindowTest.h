#pragma once
// The fixture of the scene window tests: a canvas (800 x 600) whose content is the
// scene window View, showing the scene graph Board through the default camera
// (-50, -37.5, 100, 75), drawn into the recording GL table.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "gui/harness/guiTest.h"

class M2dSceneWindowTest : public morvel::test::GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true;");
      window = makeControl<m2dSceneWindow>(nullptr, "View", "extent = \"800 600\";");
      canvas->setContentControl(window);
      script("new m2dSceneGraph(Board);");
      Sim::findObject("Board", graph);
      window->setSceneGraph(graph);
   }

   /// A registered object of that size at that position in Board, updated once (so
   /// it is drawn).
   m2dSceneObject* place(const m2dVector& position, const m2dVector& size = m2dVector(10.0f, 10.0f),
                         const char* name = nullptr)
   {
      script(std::string("$M2dNew = new m2dSceneObject(") + (name ? name : "") + ") { scenegraph = Board; };");
      m2dSceneObject* object = nullptr;
      Sim::findObject(Con::getVariable("$M2dNew"), object);
      object->setSize(size);
      object->setPosition(position);
      object->updateSpatialConfig(false);
      m2dSceneStats stats;
      object->updateObject(0.0f, 0.0f, stats);
      return object;
   }

   /// One frame of the canvas.
   void frame() { canvas->renderFrame(false, false); }

   static std::string eval(const std::string& text) { return Con::evaluate(text.c_str(), false); }

   m2dSceneWindow* window = nullptr;
   m2dSceneGraph* graph = nullptr;
};
