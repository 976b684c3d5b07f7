// A pool ball drawn into the recording GL table through a canvas: the sphere pass on
// the whole canvas at the ball's place whatever the canvas size and the window's
// offset, the overlays after it in their order from one texture, the shadow of the
// underlay pass, the draw factor, the alpha-ramp debugging and the array lock.
#include "gui/harness/guiTest.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "m2dPoolDrawSupport.h"
#include "platformSDL/glBinding.h"

using morvel::test::GLCall;

namespace
{
class M2dPoolBallRenderTest : public M2dPoolDrawTest<morvel::test::GuiTest>
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      savedCaps = gGLCaps;
      // A window opened by an earlier test leaves the driver's capabilities behind: each
      // test starts from a driver offering none and asks for what it draws with.
      gGLCaps = GLCapabilities{};
   }
   void TearDown() override
   {
      gGLCaps = savedCaps;
      Con::setBoolVariable("$debugAlphaRamp", false);
      Con::setFloatVariable("$Game::ballNumberOverlayAlpha", 0.0f);
      GuiTest::TearDown();
   }

   /// The canvas at that size, the scene with View at offset, and every overlay's
   /// image map (the number layer's named "ballNumbers"), 16 texels across and
   /// transparent within `clearEdge` texels of their edges and, when `round`, outside
   /// the circle touching them.
   void openScene(const Point2I& canvasSize = Point2I(800, 600), const Point2I& offset = Point2I(0, 0),
                  U32 clearEdge = 0, bool round = false)
   {
      setWindowSize(canvasSize.x, canvasSize.y);
      canvas->resize(Point2I(0, 0), canvasSize);
      buildScene(canvasSize, offset);
      for (const char* name : {"ballShadowImageMap", "ballShadingImageMap", "ballEnvOverlayImageMap",
                               "ballSpecularImageMap", "ballPocketingShadowImageMap", "ballNumbers"})
         makeImageMap(name, ColorI(255, 255, 255, 255), clearEdge, round);
   }

   /// The calls of one frame of the canvas.
   const std::vector<GLCall>& frame()
   {
      draw.gl.clear();
      canvas->renderFrame(false, false);
      return draw.gl.calls;
   }

   /// A ball at (25, 25), window pixel (200, 200), 80 pixels across: the sphere pass
   /// sets the whole canvas as viewport and puts the sphere there in its -1..1 space.
   void expectSphereAtItsPlace(const Point2I& canvasSize, const Point2I& offset)
   {
      openScene(canvasSize, offset);
      addBall(m2dVector(25.0f, 25.0f));
      const std::vector<GLCall>& calls = frame();
      const size_t sphere = find(calls, "glDrawElements");
      ASSERT_LT(sphere, calls.size());
      EXPECT_EQ(calls[sphere].arg(0), GL_TRIANGLE_STRIP);
      EXPECT_EQ(calls[sphere].arg(2), GL_UNSIGNED_SHORT);
      EXPECT_GT(calls[sphere].arg(1), 0);

      const size_t viewport = findBefore(calls, "glViewport", sphere);
      ASSERT_LT(viewport, calls.size());
      const double w = canvasSize.x;
      const double h = canvasSize.y;
      EXPECT_EQ(calls[viewport].args, (std::vector<double>{0, 0, w, h}));
      const size_t translate = find(calls, "glTranslatef", viewport);
      const size_t scale = find(calls, "glScalef", viewport);
      ASSERT_LT(scale, sphere);
      const double x = 200 + offset.x;
      const double y = 200 + offset.y;
      EXPECT_NEAR(calls[translate].arg(0), (x - w / 2) * 2 / w, 1e-6);
      EXPECT_EQ(calls[translate].arg(1), 0);
      EXPECT_NEAR(calls[translate].arg(2), -(y - h / 2) * 2 / h, 1e-6);
      EXPECT_NEAR(calls[scale].arg(0), 80 / w, 1e-6);
      EXPECT_EQ(calls[scale].arg(1), 0);
      EXPECT_NEAR(calls[scale].arg(2), 80 / h, 1e-6);
      // Front faces culled; the window's own viewport back after the sphere.
      const size_t cull = find(calls, "glCullFace");
      ASSERT_LT(cull, sphere);
      EXPECT_EQ(calls[cull].arg(0), GL_FRONT);
      const size_t restored = find(calls, "glViewport", sphere);
      ASSERT_LT(restored, calls.size());
      EXPECT_EQ(calls[restored].args, (std::vector<double>{double(offset.x), h - 600 - offset.y, 800, 600}));
   }

   /// Index of the first call of that name at or after from (calls.size() when none).
   static size_t find(const std::vector<GLCall>& calls, const std::string& name, size_t from = 0)
   {
      while (from < calls.size() && calls[from].name != name)
         ++from;
      return from;
   }
   /// Index of the last call of that name before `before`.
   static size_t findBefore(const std::vector<GLCall>& calls, const std::string& name, size_t before)
   {
      for (size_t i = before; i-- > 0;)
         if (calls[i].name == name)
            return i;
      return calls.size();
   }
   /// The quads drawn from `from` on, in their order, one draw holding one or more: each
   /// quad's vertices as x, y, s, t, r, g, b, a.
   static std::vector<std::vector<double>> quads(const std::vector<GLCall>& calls, size_t from)
   {
      constexpr size_t QuadValues = 4 * 8;
      std::vector<std::vector<double>> found;
      for (size_t i = from; i < calls.size(); ++i)
         if (calls[i].name == "glDrawArrays" && calls[i].arg(0) == GL_QUADS)
            for (size_t at = 0; at + QuadValues <= calls[i].data.size(); at += QuadValues)
               found.emplace_back(calls[i].data.begin() + at, calls[i].data.begin() + at + QuadValues);
      return found;
   }
   /// World widths of the quads drawn from `from` on (first edge's length).
   static std::vector<double> quadWidths(const std::vector<GLCall>& calls, size_t from)
   {
      std::vector<double> widths;
      for (const std::vector<double>& v : quads(calls, from))
         widths.push_back(std::round(std::hypot(v[8] - v[0], v[9] - v[1]) * 1000) / 1000);
      return widths;
   }

   /// The sphere draws of frames in their order: S a sphere on the canvas, K a sphere
   /// kept (drawn into the framebuffer and copied out of it), P a draw of kept pictures
   /// (one P for each picture it holds). The pictures' texture is the one copied into.
   std::string sphereDraws(const std::vector<GLCall>& calls)
   {
      std::string seen;
      bool keeping = false;
      double bound = -1;
      for (const GLCall& call : calls)
      {
         if (call.name == "glBindFramebufferEXT")
            keeping = call.arg(1) != 0;
         else if (call.name == "glBindTexture")
            bound = call.arg(1);
         else if (call.name == "glCopyTexSubImage2D")
            pictureTexture = bound;
         else if (call.name == "glDrawElements")
            seen += keeping ? "K" : "S";
         else if (call.name == "glDrawArrays" && call.arg(0) == GL_QUADS && bound == pictureTexture)
            seen += " " + std::string(size_t(call.arg(2)) / 4, 'P');
      }
      return seen;
   }

   /// The balls' draws of a frame from the first ball's skin on (S a sphere, Q an
   /// overlay quad, the quads of one draw together), the switches of texture among them
   /// (the skins, none here, count as one texture) and the texture of each draw.
   struct BallDraws
   {
      std::string draws;
      size_t textureSwitches = 0;
      std::vector<double> textures;
   };
   static BallDraws ballDraws(const std::vector<GLCall>& calls)
   {
      BallDraws seen;
      double bound = -1;
      for (size_t i = findBefore(calls, "glBindTexture", find(calls, "glDrawElements")); i < calls.size(); ++i)
      {
         if (calls[i].name == "glDrawElements")
            seen.draws += " S";
         else if (calls[i].name == "glDrawArrays" && calls[i].arg(0) == GL_QUADS)
            seen.draws += " " + std::string(size_t(calls[i].arg(2)) / 4, 'Q');
         else if (calls[i].name == "glBindTexture" && calls[i].arg(1) != bound)
         {
            bound = calls[i].arg(1);
            ++seen.textureSwitches;
         }
         if (calls[i].name == "glDrawElements" || calls[i].name == "glDrawArrays")
            seen.textures.push_back(bound);
      }
      seen.draws.erase(0, 1);
      return seen;
   }

   /// Balls at those places drawn in a frame: their draws and switches of texture.
   void expectPasses(const std::vector<m2dVector>& places, const std::string& expected, size_t textureSwitches)
   {
      std::vector<m2dPoolBall*> balls;
      for (const m2dVector& place : places)
         balls.push_back(addBall(place));
      const BallDraws seen = ballDraws(frame());
      EXPECT_EQ(seen.draws, expected);
      EXPECT_EQ(seen.textureSwitches, textureSwitches);
      for (m2dPoolBall* ball : balls)
         ball->deleteObject();
   }

   /// The GL name of the image map's own texture.
   static double ownTexture(const char* imageMap)
   {
      m2dImageMapDatablock* found = nullptr;
      Sim::findObject(imageMap, found);
      return found ? found->getTextureGLName() : -1;
   }

   GLCapabilities savedCaps;
   double pictureTexture = -1;
};
} // namespace

TEST_F(M2dPoolBallRenderTest, At800x600TheSphereCoversTheCanvasAtTheBallsPlace)
{
   expectSphereAtItsPlace(Point2I(800, 600), Point2I(0, 0));
}

TEST_F(M2dPoolBallRenderTest, At1024x768WithTheWindowAtAnOffsetTheSphereStillSitsAtTheBall)
{
   expectSphereAtItsPlace(Point2I(1024, 768), Point2I(112, 84));
}

TEST_F(M2dPoolBallRenderTest, OverlaysFollowTheSphereInTheirOrder)
{
   openScene();
   m2dPoolBall* ball = addBall(m2dVector(25.0f, 25.0f));
   ball->setLayerImageMap(m2dPoolBall::NumberLayer, "ballNumbers", 0);
   Con::setFloatVariable("$Game::ballNumberOverlayAlpha", 1.0f);
   const std::vector<GLCall>& calls = frame();
   const size_t sphere = find(calls, "glDrawElements");
   ASSERT_LT(sphere, calls.size());
   // Number 4, shading 6, specular 7, environment 8; the pocketing shadow is
   // invisible on the table.
   EXPECT_EQ(quadWidths(calls, sphere), (std::vector<double>{4, 6, 7, 8}));
   // Each quad in white at its layer's alpha, on all four corners; the current colour
   // is left as the last quad's.
   std::vector<double> lastColour;
   for (const std::vector<double>& quad : quads(calls, sphere))
   {
      lastColour.assign(quad.begin() + 4, quad.begin() + 8);
      EXPECT_EQ(lastColour[0] + lastColour[1] + lastColour[2], 3);
      EXPECT_GT(lastColour[3], 0);
      for (size_t corner = 1; corner < 4; ++corner)
         EXPECT_EQ(std::vector<double>(quad.begin() + corner * 8 + 4, quad.begin() + corner * 8 + 8), lastColour);
   }
   const size_t colour = findBefore(calls, "glColor4f", calls.size());
   ASSERT_LT(colour, calls.size());
   EXPECT_GT(colour, findBefore(calls, "glDrawArrays", calls.size()));
   EXPECT_EQ(calls[colour].args, lastColour);
   // Torn down after the last layer.
   const size_t lastQuad = findBefore(calls, "glDrawArrays", calls.size());
   const size_t tornDown = find(calls, "glDisable", lastQuad);
   ASSERT_LT(tornDown, calls.size());
   EXPECT_EQ(calls[tornDown].arg(0), GL_TEXTURE_2D);

   // Without the number alpha the number layer is skipped.
   Con::setFloatVariable("$Game::ballNumberOverlayAlpha", 0.0f);
   const std::vector<GLCall>& again = frame();
   EXPECT_EQ(quadWidths(again, find(again, "glDrawElements")), (std::vector<double>{6, 7, 8}));
}

TEST_F(M2dPoolBallRenderTest, TheUnderlayDrawsTheShadowOnlyWhileItIsEnabled)
{
   openScene();
   // 25 units below the light: L = 0.29289, a shadow 5 × 1.29289 long.
   m2dPoolBall* ball = addBall(m2dVector(50.0f, 25.0f));
   draw.gl.clear();
   ball->renderUnderlay();
   EXPECT_EQ(quadWidths(draw.gl.calls, 0), (std::vector<double>{6.464}));
   script("$PoolDrawBall.setShadowOverlay(false);");
   draw.gl.clear();
   ball->renderUnderlay();
   EXPECT_TRUE(draw.gl.calls.empty());
   // The frame's underlay pass is the same call.
   EXPECT_EQ(quadWidths(frame(), 0), (std::vector<double>{6, 7, 8}));
}

TEST_F(M2dPoolBallRenderTest, APocketingDrawFactorHalvesTheOverlaysAndTheSphere)
{
   openScene();
   m2dPoolBall* ball = addBall(m2dVector(25.0f, 25.0f));
   ball->setRenderScale(0.5f);
   const std::vector<GLCall>& calls = frame();
   const size_t sphere = find(calls, "glDrawElements");
   ASSERT_LT(sphere, calls.size());
   const size_t scale = findBefore(calls, "glScalef", sphere);
   EXPECT_EQ(calls[scale].args, (std::vector<double>{0.5, 0.5, 0.5}));
   EXPECT_EQ(quadWidths(calls, sphere), (std::vector<double>{3, 3.5, 4}));
}

TEST_F(M2dPoolBallRenderTest, DebuggingTheAlphaRampDrawsTheSphereUntextured)
{
   openScene();
   addBall(m2dVector(25.0f, 25.0f));
   for (const bool debug : {false, true})
   {
      Con::setBoolVariable("$debugAlphaRamp", debug);
      const std::vector<GLCall>& calls = frame();
      const size_t sphere = find(calls, "glDrawElements");
      const size_t viewport = findBefore(calls, "glViewport", sphere);
      bool textured = false;
      for (size_t i = viewport; i < sphere; ++i)
         if (calls[i].arg(0) == GL_TEXTURE_2D && (calls[i].name == "glEnable" || calls[i].name == "glDisable"))
            textured = calls[i].name == "glEnable";
      EXPECT_EQ(textured, !debug) << debug;
   }
}

TEST_F(M2dPoolBallRenderTest, ArraysAreLockedOnlyWhenTheDriverOffersIt)
{
   openScene();
   addBall(m2dVector(25.0f, 25.0f));
   for (const bool offered : {false, true})
   {
      gGLCaps.compiledVertexArrays = offered;
      const std::vector<GLCall>& calls = frame();
      const size_t sphere = find(calls, "glDrawElements");
      const size_t lock = find(calls, "glLockArraysEXT");
      const size_t unlock = find(calls, "glUnlockArraysEXT");
      if (!offered)
      {
         EXPECT_EQ(lock, calls.size());
         EXPECT_EQ(unlock, calls.size());
         continue;
      }
      ASSERT_LT(lock, sphere);
      EXPECT_GT(unlock, sphere);
      EXPECT_EQ(calls[lock].arg(0), 0);
      EXPECT_EQ(calls[lock].arg(1), 2 * 21 * 10) << "ten rings of 21 vertex pairs";
   }
}

TEST_F(M2dPoolBallRenderTest, TheSphereStaysInDriverBuffersFilledOnceWhenTheDriverKeepsThem)
{
   openScene();
   addBall(m2dVector(25.0f, 25.0f));
   gGLCaps.vertexBufferObject = true;
   constexpr double Vertices = 2 * 21 * 10;
   for (const int frameNumber : {1, 2})
   {
      SCOPED_TRACE(frameNumber);
      const std::vector<GLCall> calls = frame();
      const size_t sphere = find(calls, "glDrawElements");
      ASSERT_LT(sphere, calls.size());
      // Positions then texture coordinates in one buffer, the indices in another,
      // filled once (a test before this one may have made them already).
      std::vector<std::vector<double>> filled;
      for (const GLCall& call : calls)
         if (call.name == "glBufferDataARB")
            filled.push_back(call.args);
      if (frameNumber == 2 || !filled.empty())
      {
         EXPECT_EQ(filled, (frameNumber == 2 ? std::vector<std::vector<double>>{}
                                             : std::vector<std::vector<double>>{
                                                  {GL_ARRAY_BUFFER_ARB, Vertices * 20, GL_STATIC_DRAW_ARB},
                                                  {GL_ELEMENT_ARRAY_BUFFER_ARB, calls[sphere].arg(1) * 2,
                                                   GL_STATIC_DRAW_ARB}}));
      }
      const size_t indexBuffer = findBefore(calls, "glBindBufferARB", sphere);
      ASSERT_LT(indexBuffer, calls.size());
      EXPECT_EQ(calls[indexBuffer].arg(0), GL_ELEMENT_ARRAY_BUFFER_ARB);
      EXPECT_NE(calls[indexBuffer].arg(1), 0);
      EXPECT_EQ(calls[sphere].arg(3), 0) << "the indices are read from the bound buffer";
      // The colours come from memory, and later draws find no buffer bound.
      const size_t colours = findBefore(calls, "glColorPointer", sphere);
      std::vector<double> arrayBuffer;
      for (size_t i = 0; i < colours; ++i)
         if (calls[i].name == "glBindBufferARB" && calls[i].arg(0) == GL_ARRAY_BUFFER_ARB)
            arrayBuffer = calls[i].args;
      EXPECT_EQ(arrayBuffer, (std::vector<double>{GL_ARRAY_BUFFER_ARB, 0}));
      EXPECT_EQ(calls[find(calls, "glBindBufferARB", sphere)].args,
                (std::vector<double>{GL_ELEMENT_ARRAY_BUFFER_ARB, 0}));
   }
}

TEST_F(M2dPoolBallRenderTest, ABallsOverlaysShareOneDrawAndDrawsThatMeetKeepTheirOrder)
{
   // The balls' draws go in passes: every sphere of a pass, then the overlays over the
   // balls of their pass, all from one texture, each ball's in their order. A draw goes
   // in the first pass of its kind that keeps it after every draw of the balls before
   // it that it meets (the sphere's disc, 2.05 units across, and each overlay's quad
   // where its image is not transparent), so balls 20 apart share each pass, and so do
   // balls 8 apart, whose overlays meet but whose spheres meet only each other. Balls 4
   // apart touch: each sphere goes over the overlays of the ball before it, and the
   // passes alternate between spheres and overlays. Then each draw moves on into the
   // last pass of its kind that keeps it before the later draws it meets.
   struct Case
   {
      std::vector<m2dVector> places;
      std::string draws;
      size_t textureSwitches;
   };
   const Case cases[] = {
      {{{20, 25}, {40, 25}, {60, 25}}, "S S S QQQQQQQQQ", 2},
      {{{20, 25}, {28, 25}, {60, 25}}, "S S S QQQQQQQQQ", 2},
      {{{20, 25}, {28, 25}, {60, 25}, {68, 25}}, "S S S S QQQQQQQQQQQQ", 2},
      {{{20, 25}, {28, 25}, {36, 25}}, "S S S QQQQQQQQQ", 2},
      {{{20, 25}, {24, 25}, {28, 25}}, "S QQQ S QQQ S QQQ", 6},
      {{{20, 25}, {24, 25}, {60, 25}, {64, 25}}, "S S QQQQQQ S S QQQQQQ", 4},
   };
   openScene();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.draws);
      expectPasses(c.places, c.draws, c.textureSwitches);
   }
}

TEST_F(M2dPoolBallRenderTest, OverlaysMeetOnlyWhereTheirImagesAreNotTransparent)
{
   // Transparent but for their middle eighth, the overlays of balls 8 apart meet nothing.
   openScene(Point2I(800, 600), Point2I(0, 0), 7);
   expectPasses({{20, 25}, {28, 25}, {36, 25}}, "S S S QQQQQQQQQ", 2);
   expectPasses({{20, 25}, {24, 25}, {28, 25}}, "S S S QQQQQQQQQ", 2);
}

TEST_F(M2dPoolBallRenderTest, RoundOverlaysMeetOnlyWhereTheirDiscsDo)
{
   // Round images: each overlay's ink, with the texels a sample beside it reads, lies
   // within a disc about the ball (the environment overlay's within 4.65, its square 4
   // either way; the shading's within 3.49; the sphere's within 2.05). Balls 5 across and
   // 5 down: the first ball's environment overlay meets the second one's shading, which
   // goes after it in the same draw, but not its sphere, which the square's corner
   // covers: both spheres go first. 3 and 3 apart the second sphere goes over the first
   // ball's overlays.
   openScene(Point2I(800, 600), Point2I(0, 0), 0, true);
   expectPasses({{20, 25}, {25, 30}}, "S S QQQQQQ", 2);
   expectPasses({{20, 25}, {23, 28}}, "S QQQ S QQQ", 4);
}

TEST_F(M2dPoolBallRenderTest, AskedForARestingBallIsDrawnFromAPictureOfItsSphere)
{
   openScene();
   m2dPoolBall* ball = addBall(m2dVector(25.0f, 25.0f));
   gGLCaps.framebufferObject = true;
   // Per frame: S the sphere on the canvas, K the sphere kept (drawn into the
   // framebuffer and copied out of it), P the kept picture drawn. Only a framebuffer
   // with the window's rows from the top down lays the sphere down as the window does.
   const auto sequence = [this](const std::vector<GLCall>& calls) { return sphereDraws(calls); };
   const struct
   {
      const char* what;
      bool asked;
      bool rowsFromTheTop;
      bool debugRamp;
      m2dVector position;
      const char* drawn;
   } frames[] = {
      {"first frame", true, true, false, m2dVector(25.0f, 25.0f), "S"},
      {"at rest", true, true, false, m2dVector(25.0f, 25.0f), "K P"},
      {"still at rest", true, true, false, m2dVector(25.0f, 25.0f), " P"},
      {"moved", true, true, false, m2dVector(26.0f, 25.0f), "S"},
      {"at rest again", true, true, false, m2dVector(26.0f, 25.0f), "K P"},
      {"the debugging ramp", true, true, true, m2dVector(26.0f, 25.0f), "S"},
      {"rows only from the bottom up", true, false, false, m2dVector(26.0f, 25.0f), "S"},
      {"rows only from the bottom up, at rest", true, false, false, m2dVector(26.0f, 25.0f), "S"},
      {"not asked for", false, true, false, m2dVector(26.0f, 25.0f), "S"},
      {"not asked for, at rest", false, true, false, m2dVector(26.0f, 25.0f), "S"},
   };
   for (const auto& step : frames)
   {
      SCOPED_TRACE(step.what);
      Con::setBoolVariable("$pref::Pool::keepRestingSpheres", step.asked);
      gGLCaps.framebufferFlipY = step.rowsFromTheTop;
      Con::setBoolVariable("$debugAlphaRamp", step.debugRamp);
      ball->setPosition(step.position);
      const std::vector<GLCall>& calls = frame();
      EXPECT_EQ(sequence(calls), step.drawn);
      const size_t made = find(calls, "glGenFramebuffersEXT");
      if (made < calls.size())
      {
         const size_t flipped = find(calls, "glFramebufferParameteri");
         ASSERT_LT(flipped, calls.size());
         EXPECT_EQ(calls[flipped].args,
                   (std::vector<double>{GL_FRAMEBUFFER_EXT, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE}));
      }
      const size_t copy = find(calls, "glCopyTexSubImage2D");
      if (copy < calls.size())
      {
         // The copy reads the pixels the sphere was cut to.
         const size_t scissor = findBefore(calls, "glScissor", copy);
         ASSERT_LT(scissor, calls.size());
         EXPECT_EQ(std::vector<double>(calls[copy].args.begin() + 4, calls[copy].args.end()), calls[scissor].args);
      }
   }
   Con::setBoolVariable("$pref::Pool::keepRestingSpheres", true);
}

TEST_F(M2dPoolBallRenderTest, TheRestingBallsOfAPassAreDrawnFromTheirPicturesByOneDraw)
{
   openScene();
   gGLCaps.framebufferObject = true;
   gGLCaps.framebufferFlipY = true;
   const double places[] = {20, 40, 60};
   std::vector<m2dPoolBall*> balls;
   for (double x : places)
      balls.push_back(addBall(m2dVector(F32(x), 25.0f)));
   EXPECT_EQ(sphereDraws(frame()), "SSS");
   EXPECT_EQ(sphereDraws(frame()), "KKK PPP");
   const std::vector<GLCall>& calls = frame();
   EXPECT_EQ(sphereDraws(calls), " PPP");
   // Each picture centred on its ball (8 pixels a unit, -1..1 across the 800-pixel
   // canvas), from a cell of its own.
   size_t pictures = find(calls, "glBindTexture");
   while (pictures < calls.size() && calls[pictures].arg(1) != pictureTexture)
      pictures = find(calls, "glBindTexture", pictures + 1);
   const std::vector<std::vector<double>> drawn = quads(calls, pictures);
   ASSERT_GE(drawn.size(), 3u);
   for (size_t i = 0; i < 3; ++i)
   {
      SCOPED_TRACE(i);
      EXPECT_NEAR(((drawn[i][0] + drawn[i][8]) / 2 + 1) * 400, places[i] * 8, 2);
      if (i > 0)
      {
         EXPECT_GT(drawn[i][2], drawn[i - 1][10]);
      }
   }
   balls[1]->setPosition(m2dVector(41, 25));
   EXPECT_EQ(sphereDraws(frame()), "S PP");
   for (m2dPoolBall* ball : balls)
      ball->deleteObject();
}

TEST_F(M2dPoolBallRenderTest, ASphereDrawnItselfGoesAfterTheWaitingPicturesItMeets)
{
   // Overlays transparent but for their middle eighth: balls 4 apart meet only through
   // their spheres, which share a pass. The moving ball's sphere, drawn at once, waits
   // for the picture of the resting ball before it when they meet, and goes before the
   // pictures when they do not.
   openScene(Point2I(800, 600), Point2I(0, 0), 7);
   gGLCaps.framebufferObject = true;
   gGLCaps.framebufferFlipY = true;
   m2dPoolBall* resting = addBall(m2dVector(20.0f, 25.0f));
   m2dPoolBall* moving = addBall(m2dVector(24.0f, 25.0f));
   EXPECT_EQ(sphereDraws(frame()), "SS");
   moving->setPosition(m2dVector(24.0f, 26.0f));
   EXPECT_EQ(sphereDraws(frame()), "K PS");
   moving->setPosition(m2dVector(60.0f, 25.0f));
   EXPECT_EQ(sphereDraws(frame()), "S P");
   resting->deleteObject();
   moving->deleteObject();
}

TEST_F(M2dPoolBallRenderTest, TouchingBallsDrawEachSphereThenItsShownOverlaysInTheirOrder)
{
   // Overlays switched off, or invisible, leave the others' order: number 4, shading 6,
   // specular 7, environment 8.
   openScene();
   Con::setFloatVariable("$Game::ballNumberOverlayAlpha", 1.0f);
   std::vector<m2dPoolBall*> balls;
   for (const F32 x : {20.0f, 24.0f, 28.0f})
   {
      balls.push_back(addBall(m2dVector(x, 25.0f)));
      balls.back()->setLayerImageMap(m2dPoolBall::NumberLayer, "ballNumbers", 0);
   }
   // The last ball's number off by script, the middle one's specular highlight.
   script("$PoolDrawBall.setNumberOverlay(false);");
   balls[1]->setLayerEnabled(m2dPoolBall::SpecularLayer, false);
   const std::vector<GLCall>& calls = frame();
   EXPECT_EQ(ballDraws(calls).draws, "S QQQQ S QQQ S QQQ");
   EXPECT_EQ(quadWidths(calls, find(calls, "glDrawElements")), (std::vector<double>{4, 6, 7, 8, 4, 6, 8, 6, 7, 8}));
   for (m2dPoolBall* ball : balls)
      ball->deleteObject();
}

TEST_F(M2dPoolBallRenderTest, AnImageMapUsedElsewhereKeepsItsOwnTextureThere)
{
   // The shadow's image map on the number layer too: the balls draw their numbers from
   // the overlays' one texture, and their shadows, under them, from the image map's own.
   openScene();
   Con::setFloatVariable("$Game::ballNumberOverlayAlpha", 1.0f);
   std::vector<m2dPoolBall*> balls;
   for (const F32 x : {20.0f, 40.0f})
   {
      balls.push_back(addBall(m2dVector(x, 25.0f)));
      balls.back()->setLayerImageMap(m2dPoolBall::NumberLayer, "ballShadowImageMap", 0);
   }
   const std::vector<GLCall>& calls = frame();
   const BallDraws seen = ballDraws(calls);
   const double own = ownTexture("ballShadowImageMap");
   ASSERT_GT(own, 0);
   EXPECT_EQ(seen.draws, "S S QQQQQQQQ");
   ASSERT_EQ(seen.textures.size(), 3u);
   EXPECT_NE(seen.textures[2], own);
   EXPECT_EQ(quadWidths(calls, find(calls, "glDrawElements")), (std::vector<double>{4, 6, 7, 8, 4, 6, 7, 8}));
   // The shadows, before the spheres, from the image map's own texture.
   size_t ownQuads = 0;
   double bound = -1;
   for (const GLCall& call : calls)
      if (call.name == "glBindTexture")
         bound = call.arg(1);
      else if (call.name == "glDrawArrays" && call.arg(0) == GL_QUADS && bound == own)
         ownQuads += size_t(call.arg(2)) / 4;
   EXPECT_EQ(ownQuads, 2u);
   for (m2dPoolBall* ball : balls)
      ball->deleteObject();
}

TEST_F(M2dPoolBallRenderTest, AnOverlayOffTheSharedTextureKeepsItsPlaceInTheOrder)
{
   // The specular image filtered to the nearest texel cannot join the others' texture:
   // its quads go between the shading's and the environment's, from its own texture.
   // The first two balls touch; the third, apart, shares the second one's passes.
   openScene();
   m2dImageMapDatablock* specular = nullptr;
   Sim::findObject("ballSpecularImageMap", specular);
   ASSERT_NE(specular, nullptr);
   ASSERT_TRUE(specular->lock());
   specular->getImageMapTexture().setFilterNearest();
   std::vector<m2dPoolBall*> balls;
   for (const F32 x : {20.0f, 24.0f, 60.0f})
      balls.push_back(addBall(m2dVector(x, 25.0f)));
   const std::vector<GLCall>& calls = frame();
   const BallDraws seen = ballDraws(calls);
   EXPECT_EQ(seen.draws, "S Q Q Q S S QQ QQ QQ");
   EXPECT_EQ(quadWidths(calls, find(calls, "glDrawElements")), (std::vector<double>{6, 7, 8, 6, 6, 7, 7, 8, 8}));
   const double own = specular->getTextureGLName();
   ASSERT_EQ(seen.textures.size(), 9u);
   const double skin = seen.textures[0];
   const double shared = seen.textures[1];
   EXPECT_EQ(seen.textures, (std::vector<double>{skin, shared, own, shared, skin, skin, shared, own, shared}));
   EXPECT_NE(shared, own);
   for (m2dPoolBall* ball : balls)
      ball->deleteObject();
   specular->unlock();
}
