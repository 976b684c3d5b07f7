// The scene window's camera on the virtual clock: zoom and limits, moves and their
// curves, undo, mounting, shakes, refusals while mounted, and the frame it draws.
#include "gui/harness/guiProbeCtrl.h"
#include "m2dSceneWindowTest.h"
#include "platformSDL/glConstants.h"
#include "vgx/gFont.h"

#include <cmath>
#include <functional>

using namespace morvel::test;

namespace
{
// Drives a scene window's camera through script commands and direct calls, then checks the
// resulting view, the console messages and the recorded drawing. Two clocks matter: camera moves
// advance in a frame by the scene's last frame time, while mounts and shakes follow the virtual
// clock, so helpers let a test step either one. Results are read back from the window's current
// camera or from the projection that the frame sent to GL. The table test rebuilds the whole
// fixture for each row, and the other tests build on the default view of 100 x 75 units centred on
// the origin.
class M2dCameraTest : public M2dSceneWindowTest
{
public:
   using M2dSceneWindowTest::frame;
   using M2dSceneWindowTest::place;
   /// One update of the scene (its frame time), then a frame `ms` later.
   void updateAndFrame(F32 elapsed, U32 ms = 0)
   {
      // The update comes first because the frame advances a running move by the frame time this
      // call leaves in the graph. With the default of 0 ms the virtual clock stands still, so only
      // the move progresses.
      graph->onUpdateScene(elapsed);
      frameAfter(ms);
   }
   void frameAfter(U32 ms)
   {
      // The clock has to advance before the frame, which then sees the whole interval as elapsed.
      advanceTime(ms);
      frame();
   }
   /// The filled rectangles of the drawing since the last clear.
   std::vector<std::string> fills() const
   {
      std::vector<std::string> found;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      for (const std::string& op : draw.drawing())
         if (op.rfind("fill ", 0) == 0)
            found.push_back(op);
      return found;
   }
   /// The projection of the scene's last render pass (the one reaching to depth 32).
   GLCall sceneProjection() const
   {
      GLCall found;
      // Argument 5 of glOrtho is the far plane. A later match replaces an earlier one, and a
      // default GLCall comes back when no projection reaches depth 32.
      for (const GLCall& call : draw.gl.named("glOrtho"))
         if (call.arg(5) == 32)
            found = call;
      return found;
   }
   RectF view() const
   {
      // Reads the camera as it stands, without drawing, so a case that draws no frame checks what
      // the script call itself did at once.
      const m2dCameraView& camera = window->getCurrentCamera();
      return RectF(camera.viewX, camera.viewY, camera.viewWidth, camera.viewHeight);
   }
};

// One row of the table test: the action to run on a fresh fixture and the corner and size the view
// must then have.
struct CameraCase
{
   const char* name;
   std::function<void(M2dCameraTest&)> act;
   RectF view;
   // The SLERP rows at a quarter of the way widen this to 1e-3, since their expected x is a
   // rounded figure.
   F32 tolerance = 1e-4f;
};

// Starts a move in whichever mode is passed, not just a linear one. Both areas are 100 x 75 and
// only x changes, from 0 to 100, so the view's x reads as the percentage covered: LINEAR after
// 0.25 s of 1 s gives 25.
void moveLinearly(M2dCameraTest&, const char* mode, const char* seconds)
{
   Con::evaluate((std::string("View.setCurrentCameraArea(\"0 0 100 75\");"
                              "View.setCameraInterpolationMode(") +
                  mode + "); View.setTargetCameraArea(\"100 0 100 75\"); View.startCameraMove(" + seconds + ");")
                    .c_str(),
                 false);
}

/// The camera starts at (-50, -37.5, 100, 75); the object to follow sits at (100, 0),
/// so the camera's corner is drawn from x -50 towards 50.
void mountWithForce(M2dCameraTest& test, const char* force)
{
   test.place(m2dVector(100, 0), m2dVector(10, 10), "Target");
   test.frame();
   // The last argument keeps the camera from being placed on the object at once, so the force
   // alone decides how far the next frame brings it. Force 2 over 0.1 s closes 0.2 of the 100
   // units, from -50 to -30; force 20 would give a factor of 2, and the expected 50 shows that it
   // stops at the target.
   Con::evaluate((std::string("View.mount(Target, \"0 0\", ") + force + ", false);").c_str(), false);
}
} // namespace

TEST_F(M2dCameraTest, CameraCases)
{
   // Zoom keeps the centre and divides the size: 100 x 75 at zoom 2 becomes 50 x 37.5 around (50,
   // 37.5), so the corner is (25, 18.75). A view 300 wide inside limits 200 wide is centred on x
   // 100, which puts its corner at -50.
   const CameraCase cases[] = {
      {"zoom 2", [](M2dCameraTest&) { eval("View.setCurrentCameraArea(\"0 0 100 75\"); View.setCurrentCameraZoom(2);"); },
       RectF(25, 18.75f, 50, 37.5f)},
      {"zoom 0 gives 1 x 1 at the centre",
       [](M2dCameraTest&) { eval("View.setCurrentCameraArea(\"0 0 100 75\"); View.setCurrentCameraZoom(0);"); },
       RectF(50, 37.5f, 1, 1)},
      {"limits shift the view inside",
       [](M2dCameraTest&) { eval("View.setViewLimitOn(\"0 0 200 150\"); View.setCurrentCameraArea(\"-20 10 100 75\");"); },
       RectF(0, 10, 100, 75)},
      {"limits narrower than the view centre it",
       [](M2dCameraTest&) { eval("View.setViewLimitOn(\"0 0 200 150\"); View.setCurrentCameraArea(\"-20 10 300 75\");"); },
       RectF(-50, 10, 300, 75)},
      {"limits off again",
       [](M2dCameraTest& t) {
          // The limits shift this area to x 0 while they are on. Getting -20 back after they are
          // lifted shows that the requested area was kept apart from the limited view.
          eval("View.setViewLimitOn(\"0 0 200 150\"); View.setCurrentCameraArea(\"-20 10 100 75\");"
               "View.setViewLimitOff();");
          t.frame();
       },
       RectF(-20, 10, 100, 75)},
      {"LINEAR at a quarter", [](M2dCameraTest& t) { moveLinearly(t, "LINEAR", "1"); t.updateAndFrame(0.25f); },
       RectF(25, 0, 100, 75)},
      {"SLERP at a half", [](M2dCameraTest& t) { moveLinearly(t, "slerp", "1"); t.updateAndFrame(0.5f); },
       RectF(50, 0, 100, 75)},
      {"SLERP at a quarter", [](M2dCameraTest& t) { moveLinearly(t, "SLERP", "1"); t.updateAndFrame(0.25f); },
       RectF(0.0553f, 0, 100, 75), 1e-3f},
      {"unknown mode is SLERP", [](M2dCameraTest& t) { moveLinearly(t, "CUBIC", "1"); t.updateAndFrame(0.25f); },
       RectF(0.0553f, 0, 100, 75), 1e-3f},
      {"a move of time 0 ends at once", [](M2dCameraTest& t) { moveLinearly(t, "LINEAR", "0"); },
       RectF(100, 0, 100, 75)},
      {"a paused scene holds the move",
       [](M2dCameraTest& t) {
          moveLinearly(t, "LINEAR", "1");
          t.updateAndFrame(0.25f);
          eval("Board.setScenePause(true);");
          // The paused graph ignores this update, and the frame must not reuse the earlier 0.25 s
          // either, so x stays at 25.
          t.updateAndFrame(0.25f);
       },
       RectF(25, 0, 100, 75)},
      {"without updates the last frame time goes on",
       [](M2dCameraTest& t) {
          moveLinearly(t, "LINEAR", "1");
          t.updateAndFrame(0.25f);
          // No update precedes this frame, so the graph still reports 0.25 s and the move covers a
          // second quarter, reaching 50.
          t.frame();
       },
       RectF(50, 0, 100, 75)},
      {"a new move starts from where the camera stands",
       [](M2dCameraTest& t) {
          moveLinearly(t, "LINEAR", "1");
          t.updateAndFrame(0.5f);
          // The camera stands at 50 with its target still at 100. The next frame applies the last
          // frame time of 0.5 s to a move of 2 s, a quarter of the remaining 50 units: 50 + 12.5 =
          // 62.5.
          eval("View.startCameraMove(2);");
          t.frame();
       },
       RectF(62.5f, 0, 100, 75)},
      {"only the last 64 of 70 moves undo",
       [](M2dCameraTest&) {
          // The moves leave from x 0 to 69, and keeping the last 64 drops 0 to 5. The 64th undo
          // therefore lands on 6, and the 65th finds nothing left and changes nothing.
          eval("View.setCurrentCameraArea(\"0 0 100 75\");"
               "for (%i = 1; %i <= 70; %i++) { View.setTargetCameraArea(%i SPC \"0 100 75\"); View.startCameraMove(0); }"
               "for (%i = 0; %i < 65; %i++) View.undoCameraMove(0);");
       },
       RectF(6, 0, 100, 75)},
      {"mount force 0 snaps on the object", [](M2dCameraTest& t) { mountWithForce(t, "0"); t.frameAfter(100); },
       RectF(50, -37.5f, 100, 75)},
      {"mount force 2 closes 20 % per 0.1 s", [](M2dCameraTest& t) { mountWithForce(t, "2"); t.frameAfter(100); },
       RectF(-30, -37.5f, 100, 75)},
      {"mount force 20 lands on the target", [](M2dCameraTest& t) { mountWithForce(t, "20"); t.frameAfter(100); },
       RectF(50, -37.5f, 100, 75)},
      {"send to mount places the camera at once",
       [](M2dCameraTest& t) {
          mountWithForce(t, "2");
          // Here the mount omits its last argument, and the default places the camera at once.
          // Dismounting before any frame is drawn rules out the force as the cause of the final
          // position.
          eval("View.dismount(); View.mount(Target, \"0 0\", 2); View.dismount();");
          t.frameAfter(100);
       },
       RectF(50, -37.5f, 100, 75)},
   };
   for (const CameraCase& c : cases)
   {
      // The framework sets the fixture up once per test, so it is rebuilt here to keep limits,
      // mounts, undo history and named objects from leaking into the next row. The framework's own
      // final TearDown matches the last SetUp.
      TearDown();
      SetUp();
      frame();
      c.act(*this);
      const RectF shown = view();
      EXPECT_NEAR(shown.point.x, c.view.point.x, c.tolerance) << c.name;
      EXPECT_NEAR(shown.point.y, c.view.point.y, c.tolerance) << c.name;
      EXPECT_NEAR(shown.extent.x, c.view.extent.x, c.tolerance) << c.name;
      EXPECT_NEAR(shown.extent.y, c.view.extent.y, c.tolerance) << c.name;
   }
}

TEST_F(M2dCameraTest, UndoWithNothingToUndoAndMovesThatGoNowhere)
{
   // The target still equals the current area, so the move has no distance to cover: it neither
   // starts nor leaves an undo entry.
   eval("View.undoCameraMove(0); View.startCameraMove(1);");
   EXPECT_EQ(eval("return View.getIsCameraMoving();"), "0");
   EXPECT_EQ(window->getUndoCount(), 0u);
   EXPECT_EQ(eval("return View.getCurrentCameraArea();"), "-50.000000 -37.500000 100.000000 75.000000");
   EXPECT_EQ(eval("return View.getCurrentCameraPosition();"), "0.000000 0.000000");
}

TEST_F(M2dCameraTest, AMountedCameraRefusesSettersAndMoves)
{
   place(m2dVector(0, 0), m2dVector(10, 10), "Ship");
   eval("View.mount(Ship);");
   ASSERT_EQ(eval("return View.getIsCameraMounted();"), "1");
   const struct
   {
      const char* call;
      const char* method;
   } refusals[] = {
      {"View.setCurrentCameraArea(\"0 0 10 10\");", "setCurrentCameraArea"},
      {"View.setCurrentCameraPosition(\"0 0 10 10\");", "setCurrentCameraPosition"},
      {"View.setCurrentCameraZoom(2);", "setCurrentCameraZoom"},
      {"View.setTargetCameraArea(\"0 0 10 10\");", "setTargetCameraArea"},
      {"View.setTargetCameraPosition(\"0 0 10 10\");", "setTargetCameraPosition"},
      {"View.setTargetCameraZoom(2);", "setTargetCameraZoom"},
      {"View.startCameraMove();", "startCameraMove"},
      {"View.stopCameraMove();", "stopCameraMove"},
      {"View.completeCameraMove();", "completeCameraMove"},
      {"View.undoCameraMove();", "undoCameraMove"},
   };
   // Taken after mounting, because the mount itself may place the camera; only the refused calls
   // lie between this and the comparison.
   const std::string area = eval("return View.getCurrentCameraArea();");
   for (const auto& refusal : refusals)
   {
      // Cleared for each call, so comparing the whole list proves that the call gave exactly one
      // message.
      capture.clear();
      eval(refusal.call);
      EXPECT_EQ(capture.texts(), std::vector<std::string>{std::string("m2dSceneWindow::") + refusal.method +
                                                          " - Cannot use this command when camera is mounted!"});
   }
   EXPECT_EQ(eval("return View.getCurrentCameraArea();"), area);

   // The object leaving its scene lets the camera go.
   eval("Board.removeFromScene(Ship);");
   EXPECT_EQ(eval("return View.getIsCameraMounted();"), "0");
   capture.clear();
   eval("View.mount(Nothing);");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"m2dSceneWindow::mount - Couldn't find/Invalid object 'Nothing'."});
}

TEST_F(M2dCameraTest, ACameraOnADeletedObjectLetsGo)
{
   // Mounting and deleting happen in one script run with no frame between them, so the next frame
   // is the first to meet the missing object. The area must still be the default one.
   eval("$Loose = new m2dSceneObject(); View.mount($Loose, \"0 0\", 0, false); $Loose.delete();");
   frameAfter(16);
   EXPECT_EQ(eval("return View.getIsCameraMounted();"), "0");
   EXPECT_EQ(eval("return View.getCurrentCameraArea();"), "-50.000000 -37.500000 100.000000 75.000000");
}

TEST_F(M2dCameraTest, ShakesStayWithinHalfTheirMagnitudeAndFade)
{
   const struct
   {
      // The fraction is dropped and the sign does not matter for the bound: 2.7 and -2.7 both
      // shake by 2 whole pixels.
      F32 magnitude;
      F32 seconds;
      F32 pixels; // whole pixels
   } shakes[] = {{10.0f, 2.0f, 10.0f}, {2.7f, 1.0f, 2.0f}, {-2.7f, 1.0f, 2.0f}};
   for (const auto& shake : shakes)
   {
      window->startCameraShake(shake.magnitude, shake.seconds);
      bool moved = false;
      // Stops one frame short of the end: 1900 ms for a shake of 2 s. The frame that uses up the
      // remaining 100 ms is checked separately after the loop.
      const U32 lastShakingFrame = U32(shake.seconds * 1000.0f) - 100;
      for (U32 ms = 100; ms <= lastShakingFrame; ms += 100)
      {
         draw.clear();
         // The bound below is half the magnitude left before this frame. For 10 pixels over 2 s it
         // is 5 at 100 ms, and 2.5 at 1100 ms, when half the time has gone.
         frameAfter(100);
         // The bound of this frame: the magnitude left after the frames before it.
         const F32 bound = std::max(0.0f, shake.pixels - shake.pixels * F32(ms - 100) / (shake.seconds * 1000.0f)) * 0.5f;
         const Point2F& pixels = window->getShakePixels();
         EXPECT_LE(std::fabs(pixels.x), bound + 1e-4f) << shake.magnitude << " at " << ms;
         EXPECT_LE(std::fabs(pixels.y), bound + 1e-4f) << shake.magnitude << " at " << ms;
         // The bounds would also hold for a camera that never shook, so at least one frame must
         // show a sideways offset.
         moved = moved || pixels.x != 0.0f;
         // The projection moves with it (0.125 world units per pixel).
         EXPECT_NEAR(sceneProjection().arg(0), -50.0 + 0.125 * pixels.x, 1e-3);
         // Argument 3 is the top edge of the projection, which is the view's y because y runs
         // downwards.
         EXPECT_NEAR(sceneProjection().arg(3), -37.5 + 0.125 * pixels.y, 1e-3);
      }
      EXPECT_TRUE(moved) << shake.magnitude;
      // The frame that uses up its time ends it; the next one is still.
      frameAfter(100);
      EXPECT_EQ(window->getShakePixels().x, 0.0f) << "over after its time";
      // Drops the earlier projections, so the exact -50 below can come only from the still frame.
      draw.clear();
      frameAfter(100);
      EXPECT_EQ(sceneProjection().arg(0), -50.0);
   }
   // A shake of no size and no duration must leave a plain 0; a NaN from dividing by the duration
   // would fail the comparison.
   window->startCameraShake(0.0f, 0.0f);
   frameAfter(100);
   EXPECT_EQ(window->getShakePixels().x, 0.0f);
}

TEST_F(M2dCameraTest, AFrameProjectsTheViewAndRestoresTheState)
{
   place(m2dVector(0, 0));
   // The counts below are for one frame, so everything recorded earlier has to go first.
   draw.clear();
   frame();
   // Bottom is 37.5 and top is -37.5, which makes y grow downwards on the screen.
   EXPECT_EQ(sceneProjection().args, (std::vector<double>{-50, 50, 37.5, -37.5, 0, 32}));
   EXPECT_EQ(draw.gl.count("glPushMatrix"), 2u);
   EXPECT_EQ(draw.gl.count("glPopMatrix"), 2u);
   const std::vector<GLCall> alpha = draw.gl.named("glAlphaFunc");
   ASSERT_EQ(alpha.size(), 1u);
   // This alpha test discards fully transparent pixels.
   EXPECT_EQ(alpha[0].args, (std::vector<double>{GL_GREATER, 0}));
   EXPECT_EQ(graph->getStats().renderDrawn, 1u);
   EXPECT_EQ(graph->getCurrentRenderWindow(), nullptr) << "none while children draw and after";
}

TEST_F(M2dCameraTest, WithoutASceneGraphNothingIsDrawn)
{
   makeProfile("Filled", "opaque = true; fillColor = \"255 0 0 255\";");
   makeControl(window, "Child", "profile = Filled; extent = \"10 10\";");
   draw.clear();
   frame();
   EXPECT_EQ(fills(), std::vector<std::string>{"fill 0,0 10x10 255 0 0 255"}) << "the child";
   // Called without an argument, this detaches the scene. The same child that was just drawn must
   // then disappear as well, since the window skips its children too.
   eval("View.setSceneGraph();");
   draw.clear();
   frame();
   EXPECT_TRUE(fills().empty());
}

TEST_F(M2dCameraTest, AControlWithoutWidthScalesAsOnePixel)
{
   // The minimum extent has to be lowered first, or it could keep the resize from reaching a width
   // of 0.
   eval("View.setCurrentCameraArea(\"0 0 100 75\"); View.minExtent = \"0 0\";");
   window->resize(Point2I(0, 0), Point2I(0, 300));
   window->calculateCurrentView();
   // The width of 0 counts as 1 pixel, so 100 units / 1 = 100 and nothing is divided by zero. The
   // height is an ordinary 75 / 300 = 0.25.
   EXPECT_EQ(window->getCurrentCamera().scaleX, 100.0f);
   EXPECT_EQ(window->getCurrentCamera().scaleY, 0.25f);
}

TEST_F(M2dCameraTest, TheBannerShowsItsLinesInTheFixtureFont)
{
   Resource<GFont> font = GFont::create("Fixture", 12, MORVEL_FIXTURES "/gui");
   ASSERT_TRUE(font);
   const S32 height = S32(font->getHeight());
   eval("View.setDebugBanner(\"Fixture\", 12, \"255 255 0\", \"0 0 255 128\"); Board.setDebugOn(1);");
   for (bool physicsFPS : {false, true})
   {
      graph->setPhysicsFPSActive(physicsFPS);
      draw.clear();
      frame();
      std::vector<std::pair<int, int>> corners;
      for (const std::string& op : draw.drawing())
      {
         int x = 0, y = 0;
         // Only text entries yield both numbers, so this one call filters the drawing and reads
         // the corner.
         if (std::sscanf(op.c_str(), "text %d,%d", &x, &y) == 2)
            corners.emplace_back(x, y);
      }
      // Line k starts at (8, 8 + k × height); the glyphs' corners sit at one offset from it.
      const S32 lines = physicsFPS ? 10 : 8;
      // Must stop the test on failure, because the checks below index the list.
      ASSERT_EQ(corners.size(), size_t(lines));
      for (S32 k = 0; k < lines; ++k)
      {
         EXPECT_EQ(corners[k].first, corners[0].first);
         EXPECT_EQ(corners[k].second - corners[0].second, k * height);
      }
      EXPECT_GE(corners[0].first, 8);
      EXPECT_GE(corners[0].second, 8);
      EXPECT_LT(corners[0].second, 8 + height);
      // The quad over the banner's height, blended.
      const std::vector<GLCall> vertices = draw.gl.named("glVertex2f");
      ASSERT_GE(vertices.size(), 4u);
      // The third vertex is the corner opposite the origin: the full 800 pixels wide, and as high
      // as the lines plus 8 pixels above and 8 below.
      EXPECT_EQ(vertices[2].args, (std::vector<double>{800, double(lines * height + 16)}));
   }
   capture.clear();
   eval("View.setDebugBanner(\"\", 12);");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                 "m2dSceneWindow::setDebugFont - Invalid font selected! '' (12). (Using default)"});
   draw.clear();
   frame();
   EXPECT_EQ(draw.gl.count("glDrawArrays"), 0u) << "no console font: the quad only";
   // No lines add to the height here, so only the two margins of 8 remain.
   EXPECT_EQ(draw.gl.named("glVertex2f")[2].args, (std::vector<double>{800, 16}));

   capture.clear();
   // A colour needs at least three components. The second call passes a valid text colour, so it
   // gets as far as the banner colour and fails there.
   eval("View.setDebugBanner(\"Fixture\", 12, \"1 2\"); View.setDebugBanner(\"Fixture\", 12, \"1 2 3\", \"4\");");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "m2dSceneWindow::setDebugBanner() - Invalid debug text colour specified! (1 2)",
                                 "m2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified! (4)"}));
}
