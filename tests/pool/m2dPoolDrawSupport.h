#pragma once
// Shared by the pool drawing tests, on the recording GL table and on the real window:
// a canvas of any size with an opaque grey backdrop, the 800 x 600 scene window View
// at an offset on it showing Board through the camera (0, 0, 100, 75) (8 pixels a
// unit), image files of one colour, and lit balls with their overlays.
#include "pool/balls/m2dPoolBall.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/objects/simBase.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <algorithm>
#include <string>

template <class Base>
class M2dPoolDrawTest : public Base
{
protected:
   /// The light is straight above the table's centre line at (50, 0) and reaches 50
   /// units; a 10-unit ball (scale 1) casts a 5-unit shadow stretched up to 8.
   static constexpr const char* BallConfig =
      "datablock m2dPoolBallDatablock(BallConfig) { lightSource = \"50 0\"; lightSize = \"100 0\"; ballSize = 10;"
      "   shadowSize = 5; shadowMaxStretch = 8; shadowAlphaMax = 128; shadingSize = 6; specularSize = 7;"
      "   envOverlaySize = 8; pocketingSize = 9; numberOverlaySize = 4; };";

   /// The real window at that size, for the tests on the display.
   void openWindow(const Point2I& size)
   {
      Con::setVariable("$pref::Video::resolution", (pair(size) + " 32").c_str());
      this->script("$created = createCanvas(\"Morvel pool test\");");
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      this->canvas = GuiCanvas::get();
   }
   /// The backdrop's grey, untouched.
   static bool isBackdrop(const ColorI& c) { return c.red == 128 && c.green == 128 && c.blue == 128; }

   /// A PNG file of one colour in the working directory, fully transparent within
   /// `clearEdge` texels of its edges and, when `round`, outside the circle touching them.
   void writeSolidImage(const std::string& name, const ColorI& colour, U32 size = 16, U32 clearEdge = 0,
                        bool round = false)
   {
      GBitmap bitmap(size, size, false, GBitmap::RGBA);
      const F32 middle = F32(size) * 0.5f;
      for (U32 y = 0; y < size; ++y)
         for (U32 x = 0; x < size; ++x)
         {
            const F32 across = F32(x) + 0.5f - middle;
            const F32 down = F32(y) + 0.5f - middle;
            const bool clear = std::min({x, y, size - 1 - x, size - 1 - y}) < clearEdge ||
                               (round && across * across + down * down > middle * middle);
            U8* at = bitmap.getAddress(S32(x), S32(y));
            at[0] = colour.red;
            at[1] = colour.green;
            at[2] = colour.blue;
            at[3] = clear ? 0 : colour.alpha;
         }
      this->scratch.writeFile(name, imagefiles::writeWith(bitmap, &GBitmap::writePNG));
   }

   /// An image map of one colour under that name (transparent near its edges as above).
   void makeImageMap(const char* name, const ColorI& colour, U32 clearEdge = 0, bool round = false)
   {
      writeSolidImage(std::string(name) + ".png", colour, 16, clearEdge, round);
      this->script(std::string("datablock m2dImageMapDatablock(") + name + ") { mode = FULL; textureName = \"" +
                   name + "\"; };");
   }

   /// The backdrop and View at offset on the canvas as it is sized now; Board, of the
   /// class given, in it.
   void buildScene(const Point2I& canvasSize, const Point2I& offset, const char* graphClass = "m2dSceneGraph")
   {
      this->makeProfile("GuiDefaultProfile", "modal = true;");
      this->makeProfile("Backdrop", "opaque = true; fillColor = \"128 128 128 255\";");
      this->script("new GuiControl(Backdrop) { profile = Backdrop; extent = \"" + pair(canvasSize) + "\";" +
                   "   new m2dSceneWindow(View) { position = \"" + pair(offset) + "\"; extent = \"800 600\"; }; };" +
                   "Canvas.setContent(Backdrop); new " + graphClass + "(Board); View.setSceneGraph(Board);" +
                   "View.setCurrentCameraArea(\"0 0 100 75\");" +
                   BallConfig);
      Sim::findObject("Board", graph);
      Sim::findObject("View", window);
   }

   /// A ball of the configured size in Board, at rest and ready to be drawn.
   m2dPoolBall* addBall(const m2dVector& position, const m2dVector& size = m2dVector(10.0f, 10.0f))
   {
      this->script("$PoolDrawBall = new m2dPoolBall() { config = BallConfig; scenegraph = Board; };");
      m2dPoolBall* ball = nullptr;
      Sim::findObject(Con::getVariable("$PoolDrawBall"), ball);
      EXPECT_NE(ball, nullptr);
      ball->setSize(size);
      ball->setPosition(position);
      ball->updateSpatialConfig(false);
      m2dSceneStats stats;
      ball->updateObject(0.0f, 0.0f, stats);
      return ball;
   }

   static std::string pair(const Point2I& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

   m2dSceneGraph* graph = nullptr;
   m2dSceneWindow* window = nullptr;
};
