// The table's sixteen balls (the rack and the cue ball, with the game's skins and
// overlays, on a copy of game/) drawn through the scene window, against a plain GL loop
// that draws the same textured spheres and overlay quads at the same places in the same
// run: each ball's shadow, then its skin on the sphere and its four overlays. Needs a
// display (the test script's virtual one will do). Times are the main thread's processor
// time, as the game's frame clock counts it. The counter ratio_to_plain_gl is the plain
// loop's time over the scene window's (1 = as fast).
#include "benchWindow.h"
#include "gameCopy.h"
#include "guiBench.h"
#include "harness/windowedOpenGL.h"

#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/glBinding.h"
#include "pool/balls/m2dPoolBall.h"
#include "vgx/gTexManager.h"
#include "vgx/vgx.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
/// What the plain loop draws of one ball, in canvas pixels.
struct PlainBall
{
   Point2F centre;
   Point2F halfBox;
   TextureHandle skin;
   /// Shadow, number, shading, specular and environment: texture and half size in units.
   std::vector<std::pair<U32, F32>> overlays;
};

struct Table
{
   GameCopy game;
   GuiCanvas* canvas = nullptr;
   std::vector<PlainBall> balls;
   Vector<Point3F> positions;
   Vector<Point2F> texCoords;
   Vector<U16> indices;
   Vector<ColorF> colours;
   Point2F pixelsPerUnit;
};

U32 imageTexture(const char* name)
{
   m2dImageMapDatablock* image = nullptr;
   return Sim::findObject(name, image) ? image->getImageMapTexture().getGLName() : 0;
}

/// The game's table in a scene window filling the canvas, racked, every ball dressed as
/// the table screen dresses it; false when it could not be made.
bool setUp(Table& table)
{
   // Resources are found from the working directory the manager starts in.
   if (table.game.path.empty() || ::chdir(table.game.path.c_str()) != 0)
      return false;
   morvel::bench::startGui();
   TextureManager::create();
   // The single-instance lock lives in the copy.
   ::setenv("XDG_RUNTIME_DIR", table.game.path.c_str(), 1);
   morvel::test::preferWindowedOpenGL();
   Con::evaluate("$created = createCanvas(\"Morvel pool ball benchmark\");", false);
   table.canvas = GuiCanvas::get();
   if (!Con::getBoolVariable("$created") || !table.canvas)
      return false;
   // The window's size reaches the canvas with the first events; the frames here come first.
   table.canvas->resize(Point2I(0, 0), Point2I(benchWindow::Width, benchWindow::Height));
   Con::evaluate("exec(\"pool/ballImages.cs\"); exec(\"pool/pool.cs\");"
                 "new GuiControl(Backdrop) { extent = \"800 600\";"
                 "   new m2dSceneWindow(TableView) { extent = \"800 600\"; }; };"
                 "Canvas.setContent(Backdrop); TableView.setSceneGraph(PoolTable);"
                 "TableView.setCurrentCameraArea(\"-51.5 -40.5 103 84\"); PoolTable.rack();"
                 "for (%i = 0; %i < getWordCount(PoolTable.balls); %i++) {"
                 "   %ball = getWord(PoolTable.balls, %i); %ball.setSkin(\"standard\", %ball.number);"
                 "   %ball.setBallNumberImage(ballNumbersImageMap, %ball.number); }",
                 false);
   m2dSceneGraph* graph = nullptr;
   m2dSceneWindow* view = nullptr;
   if (!Sim::findObject("PoolTable", graph) || !Sim::findObject("TableView", view))
      return false;

   table.pixelsPerUnit = Point2F(benchWindow::Width / 103.0f, benchWindow::Height / 84.0f);
   Con::evaluate("$benchBalls = PoolTable.balls;", false);
   const std::string ballNames = Con::getVariable("$benchBalls");
   for (size_t from = 0; from < ballNames.size();)
   {
      size_t end = ballNames.find(' ', from);
      if (end == std::string::npos)
         end = ballNames.size();
      const std::string name = ballNames.substr(from, end - from);
      from = end + 1;
      m2dPoolBall* ball = nullptr;
      if (!Sim::findObject(name.c_str(), ball))
         return false;
      // Placed where the rack put it and drawable, as after the scene's first step.
      ball->updateSpatialConfig(false);
      m2dSceneStats stats;
      ball->updateObject(0.0f, 0.0f, stats);
      PlainBall plain;
      const m2dVector centre = view->worldToWindowPoint(ball->getPosition());
      plain.centre = Point2F(centre.x, centre.y);
      plain.halfBox = Point2F((ball->getWorldMaxX() - ball->getWorldMinX()) * 0.5f * table.pixelsPerUnit.x,
                              (ball->getWorldMaxY() - ball->getWorldMinY()) * 0.5f * table.pixelsPerUnit.y);
      Con::evaluate(("$benchNumber = " + name + ".number;").c_str(), false);
      const std::string number = Con::getVariable("$benchNumber");
      plain.skin = TextureHandle(("pool/objects/equipment/balls/standard/standard." + number + ".b").c_str());
      plain.overlays = {{imageTexture("ballShadowImageMap"), 1.5f},   {imageTexture("ballNumbersImageMap"), 0.6f},
                        {imageTexture("ballShadingImageMap"), 1.175f}, {imageTexture("ballSpecularImageMap"), 1.15f},
                        {imageTexture("ballEnvOverlayImageMap"), 1.125f}};
      table.balls.push_back(plain);
   }
   vgxBuildSphereMesh(0.0f, 0.0f, 0.0f, 0.4f, 20, &table.positions, &table.texCoords, nullptr, &table.indices);
   table.colours.setSize(table.positions.size());
   for (ColorF& colour : table.colours)
      colour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   return !table.balls.empty();
}

void quad(const PlainBall& ball, F32 halfUnits, const Point2F& pixelsPerUnit)
{
   const F32 x = halfUnits * pixelsPerUnit.x, y = halfUnits * pixelsPerUnit.y;
   glBegin(GL_QUADS);
   glTexCoord2f(0, 0);
   glVertex2f(ball.centre.x - x, ball.centre.y - y);
   glTexCoord2f(1, 0);
   glVertex2f(ball.centre.x + x, ball.centre.y - y);
   glTexCoord2f(1, 1);
   glVertex2f(ball.centre.x + x, ball.centre.y + y);
   glTexCoord2f(0, 1);
   glVertex2f(ball.centre.x - x, ball.centre.y + y);
   glEnd();
}

/// The same balls with plain GL: a textured sphere and its overlays for each.
void drawWithPlainGL(const Table& table)
{
   glViewport(0, 0, benchWindow::Width, benchWindow::Height);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(0, benchWindow::Width, benchWindow::Height, 0, -1000, 1000);
   glMatrixMode(GL_MODELVIEW);
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   for (const PlainBall& ball : table.balls)
   {
      glLoadIdentity();
      glBindTexture(GL_TEXTURE_2D, ball.overlays[0].first);
      glColor4f(1, 1, 1, 0.5f);
      quad(ball, ball.overlays[0].second, table.pixelsPerUnit);
   }
   for (const PlainBall& ball : table.balls)
   {
      glLoadIdentity();
      glTranslatef(ball.centre.x, ball.centre.y, 0);
      glScalef(ball.halfBox.x, ball.halfBox.y, ball.halfBox.x);
      glBindTexture(GL_TEXTURE_2D, ball.skin.getGLName());
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, table.positions.address());
      glTexCoordPointer(2, GL_FLOAT, 0, table.texCoords.address());
      glColorPointer(4, GL_FLOAT, 0, table.colours.address());
      glDrawElements(GL_TRIANGLE_STRIP, GLsizei(table.indices.size()), GL_UNSIGNED_SHORT, table.indices.address());
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      glLoadIdentity();
      for (size_t layer = 1; layer < ball.overlays.size(); ++layer)
      {
         glBindTexture(GL_TEXTURE_2D, ball.overlays[layer].first);
         glColor4f(1, 1, 1, 0.6f);
         quad(ball, ball.overlays[layer].second, table.pixelsPerUnit);
      }
   }
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glFinish();
}

void drawWithSceneWindow(GuiCanvas* canvas)
{
   // The whole canvas again, as the game's every frame.
   canvas->resetUpdateRegions();
   canvas->renderFrame(false, false);
   glFinish();
}

/// The drawing thread's processor time: the software renderer's own threads fill the
/// pixels, and the frame's cost to the game is what its main thread spends.
double threadSeconds()
{
   timespec now{};
   ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
   return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_TableBallsFrame(benchmark::State& state)
{
   if (!std::getenv("DISPLAY"))
   {
      state.SkipWithError("no display");
      return;
   }
   static Table table;
   if (!table.canvas && !setUp(table))
   {
      state.SkipWithError("the table could not be set up");
      return;
   }
   double plainTime = 0, windowTime = 0;
   for (auto _ : state)
   {
      const double t0 = threadSeconds();
      drawWithPlainGL(table);
      const double t1 = threadSeconds();
      drawWithSceneWindow(table.canvas);
      const double t2 = threadSeconds();
      plainTime += t1 - t0;
      windowTime += t2 - t1;
      state.SetIterationTime(t2 - t1);
   }
   state.counters["balls"] = double(table.balls.size());
   benchWindow::reportAgainstPlainGL(state, windowTime, plainTime);
}
} // namespace

BENCHMARK(BM_TableBallsFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
