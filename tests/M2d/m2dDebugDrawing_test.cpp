// The base scene object's drawing: debug overlays by mask in their fixed order, the
// collision shapes, and the blend set-up with its script methods.
#include "M2d/scene/m2dBlendFactors.h"
#include "harness/recordingGL.h"
#include "m2dSceneTestSupport.h"
#include "platformSDL/glConstants.h"

#include <cmath>

using morvel::test::GLCall;
using morvel::test::RecordingGL;

namespace
{
/// What was drawn, one line per glBegin..glEnd: "<mode> r,g,b: x,y x,y ..." with the
/// colour last set and the vertices rounded to 0.01.
std::vector<std::string> shapes(const RecordingGL& gl)
{
   // The colour is copied into the shape at glBegin, so a colour set later applies to the next
   // shape. Only glColor4ub is followed; a shape drawn before any such call shows "?", and blend
   // colours set through glColor4f are ignored.
   std::vector<std::string> result;
   std::string colour = "?";
   std::string shape;
   for (const GLCall& call : gl.calls)
   {
      char text[64];
      if (call.name == "glColor4ub")
      {
         std::snprintf(text, sizeof(text), "%g,%g,%g", call.arg(0), call.arg(1), call.arg(2));
         colour = text;
      }
      else if (call.name == "glBegin")
         shape = (call.arg(0) == GL_LINE_LOOP ? "loop " : call.arg(0) == GL_LINES ? "lines " : "other ") + colour + ":";
      else if (call.name == "glVertex2f")
      {
         std::snprintf(text, sizeof(text), " %g,%g", std::round(call.arg(0) * 100) / 100,
                       std::round(call.arg(1) * 100) / 100);
         shape += text;
      }
      else if (call.name == "glEnd")
         result.push_back(shape);
   }
   return result;
}

// Fixture that renders one object into a recorded GL and compares the shapes drawn. After drawn
// returns, gl still holds that frame, so tests can go on to inspect the raw calls.
class M2dDebugDrawingTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      graph = makeGraph("Board");
   }
   std::vector<std::string> drawn(m2dSceneObject* object)
   {
      // Without this, shapes from earlier calls would be counted again.
      gl.clear();
      object->renderObject(RectF(-100, -100, 200, 200), RectF(-100, -100, 200, 200));
      return shapes(gl);
   }

   RecordingGL gl;
   m2dSceneGraph* graph = nullptr;
};
} // namespace

// With mask 0x3F all six overlay bits are on, and each one is given something to draw. The list is
// compared as a whole, so a change of order, colour or coordinates fails.
TEST_F(M2dDebugDrawingTest, OverlaysComeInTheirFixedOrderWithTheirColours)
{
   m2dSceneObject* parent = makeObjectIn(graph, m2dVector(20, 0));
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0, 0), m2dVector(10, 40), "Probe");
   // The parent is centred at x = 20, and the offset (1, 0) is its right edge, at x = 25. The red
   // line runs from the object to that point, the other one from the parent's centre to it.
   object->mount(parent, m2dVector(1, 0), 0.0f, false, false, false, false);
   // Link points are in units of half the object's size: (1, 1) on a 10 by 40 object is the corner
   // (5, 20), where the yellow cross is centred.
   object->addLinkPoint(m2dVector(1, 1));
   // Receiving collisions is enough for the collision overlays; sending is off here.
   object->setCollisionActive(false, true);
   object->setWorldLimit(m2dWorldLimitMode::Null, m2dVector(-30, -30), m2dVector(30, 30), false);
   place(object, m2dVector(0, 0));
   object->updateLinkPoints();
   object->setDebugOn(0x3F);

   EXPECT_EQ(drawn(object), (std::vector<std::string>{
                               "loop 0,255,255: -5,-20 5,-20 5,20 -5,20",
                               "loop 0,128,128: -5,-20 5,-20 5,20 -5,20",
                               "loop 0,255,0: -5,-20 5,-20 5,20 -5,20",
                               // Half length min(0.2 × 10, 0.2 × 40) = 2.
                               "lines 255,255,0: 3,20 7,20",
                               "lines 255,255,0: 5,18 5,22",
                               "lines 255,0,0: 0,0 25,0",
                               "lines 255,0,128: 20,0 25,0",
                               "loop 255,255,255: -30,-30 30,-30 30,30 -30,30",
                            }));
}

// Turning a bit on is not enough: the state it shows must exist too. Mask 0x3D is every bit of
// 0x3F except 0x02, which is tried alone at the end on an object outside any scene.
TEST_F(M2dDebugDrawingTest, OverlaysThatDoNotApplyAreLeftOut)
{
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0, 0));
   // No collision active, no mount, limits OFF, a link point no longer used.
   object->removeMountNode(S32(object->addLinkPoint(m2dVector(1, 1))));
   object->setDebugOn(0x3D);
   EXPECT_TRUE(drawn(object).empty());

   object->setCollisionActive(true, false);
   // Suppression hides the collision overlays even though collision is now active.
   object->setCollisionSuppress(true);
   EXPECT_TRUE(drawn(object).empty());

   // Without a scene nothing at all.
   object->setDebugOn(0x02);
   // The object still exists and keeps its mask; it has only lost its scene.
   graph->removeFromScene(object);
   EXPECT_TRUE(drawn(object).empty());
}

// An overlay is drawn if either the scene or the object asks for it. The world limit, bit 16, is
// switched on first through the scene and then through the object, and must vanish again each
// time.
TEST_F(M2dDebugDrawingTest, TheScenesMaskAddsToTheObjects)
{
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0, 0));
   object->setWorldLimit(m2dWorldLimitMode::Clamp, m2dVector(-1, -2), m2dVector(3, 4), false);
   EXPECT_TRUE(drawn(object).empty());
   eval("Board.setDebugOn(16);");
   EXPECT_EQ(drawn(object), std::vector<std::string>{"loop 255,255,255: -1,-2 3,-2 3,4 -1,4"});
   eval("Board.setDebugOff(16);");
   eval(std::string("return ") + object->getIdString() + ".setDebugOn(16);");
   EXPECT_EQ(drawn(object).size(), 1u);
   eval(std::string("return ") + object->getIdString() + ".setDebugOff(16);");
   EXPECT_TRUE(drawn(object).empty());
}

// Checks which outlines each detection mode draws. A 10 by 20 body turned by 90 degrees and placed
// away from the origin makes a missing rotation or offset visible.
TEST_F(M2dDebugDrawingTest, CollisionShapesFollowTheDetectionMode)
{
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(10, 0), m2dVector(10, 20));
   object->setCollisionActive(true, false);
   object->setDebugOn(0x20);
   m2dPhysics& body = object->getPhysics();
   body.setRotation(90.0f);
   // Not superscribed, so the radii are the half sizes 5 and 10 and the ellipse touches the box
   // from within.
   body.setCollisionEllipseSuperscribed(false);

   body.setCollisionDetection(m2dCollisionDetection::Ellipse);
   std::vector<std::string> ellipse = drawn(object);
   ASSERT_EQ(ellipse.size(), 1u);
   const std::vector<GLCall> points = gl.named("glVertex2f");
   // One point per degree, from (0, ry) turned by the rotation.
   EXPECT_GE(points.size(), 360u);
   EXPECT_LE(points.size(), 361u);
   const m2dVector first = m2dVector(0.0f, 10.0f).rotate(body.getRotationMatrix()) + body.getPosition();
   EXPECT_NEAR(points[0].arg(0), first.x, 1e-4);
   EXPECT_NEAR(points[0].arg(1), first.y, 1e-4);
   // After 90 of the one-degree steps the outline has gone from (0, 10) to (-5, 0) in the body's
   // own space, which fixes both the direction and the second radius.
   const m2dVector quarter = m2dVector(-5.0f, 0.0f).rotate(body.getRotationMatrix()) + body.getPosition();
   EXPECT_NEAR(points[90].arg(0), quarter.x, 1e-3);
   EXPECT_NEAR(points[90].arg(1), quarter.y, 1e-3);

   body.setCollisionDetection(m2dCollisionDetection::Full);
   EXPECT_EQ(drawn(object).size(), 2u) << "the ellipse, then the polygon";
   body.setCollisionDetection(m2dCollisionDetection::Polygon);
   ASSERT_EQ(drawn(object).size(), 1u);
   EXPECT_EQ(gl.count("glVertex2f"), 4u);
   // Custom detection has no shape known to the engine, so nothing is drawn although the overlay
   // is on.
   body.setCollisionDetection(m2dCollisionDetection::Custom);
   EXPECT_TRUE(drawn(object).empty());
}

// With blending on, the factors and colour reach GL as given: ONE is 1, DST_ALPHA is 772, and the
// bytes 51 and 102 become 51 / 255 = 0.2 and 102 / 255 = 0.4.
TEST_F(M2dDebugDrawingTest, BlendOptionsSetTheStateAndTheColour)
{
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0, 0), m2dVector(10, 10), "Sprite");
   eval("Sprite.setBlending(true, \"ONE\", \"DST_ALPHA\"); Sprite.setBlendColour(\"255 0 51 102\");");
   object->setBlendOptions();
   EXPECT_EQ(gl.sequence(), (std::vector<std::string>{"glEnable", "glBlendFunc", "glColor4f"}));
   EXPECT_EQ(gl.calls[0].arg(0), GL_BLEND);
   EXPECT_EQ(gl.calls[1].args, (std::vector<double>{1, 772}));
   EXPECT_NEAR(gl.calls[2].arg(2), 0.2, 1e-6);
   EXPECT_NEAR(gl.calls[2].arg(3), 0.4, 1e-6);

   gl.clear();
   eval("Sprite.setBlending(false);");
   object->setBlendOptions();
   EXPECT_EQ(gl.sequence(), (std::vector<std::string>{"glDisable", "glColor4f"}));
   // Switching blending off also resets the colour to opaque white, so the blend colour stored
   // earlier does not tint the object.
   EXPECT_EQ(gl.calls[1].args, (std::vector<double>{1, 1, 1, 1}));
}

// An unknown factor is logged and replaced by its default while the rest of the call still takes
// effect. Names are accepted in any case and read back in capitals.
TEST_F(M2dDebugDrawingTest, BlendScriptMethodsCheckTheirNamesAndElements)
{
   makeObjectIn(graph, m2dVector(0, 0), m2dVector(10, 10), "Sprite");
   EXPECT_EQ(eval("return Sprite.getBlending();"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
   eval("Sprite.setBlending(true, \"ADD\");");
   EXPECT_EQ(eval("return Sprite.getBlending();"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
   EXPECT_EQ(lines().back(), "m2dSceneObject::setBlending() - Invalid srcBlendFactor 'ADD', defaulting to SRC_ALPHA!");
   // SRC_ALPHA_SATURATE is a real GL factor but is refused as a destination here. The source
   // factor and the 0 that turns blending off are kept.
   eval("Sprite.setBlending(0, \"one_minus_dst_color\", \"SRC_ALPHA_SATURATE\");");
   EXPECT_EQ(lines().back(),
             "m2dSceneObject::setBlending() - Invalid dstBlendFactor 'SRC_ALPHA_SATURATE', defaulting to "
             "ONE_MINUS_SRC_ALPHA!");
   EXPECT_EQ(eval("return Sprite.getBlending();"), "0 ONE_MINUS_DST_COLOR ONE_MINUS_SRC_ALPHA");

   const struct
   {
      const char* given;
      const char* read;
   } colours[] = {
      {"255 0 0", "255 0 0 255"},
      {"1 2 3 4", "1 2 3 4"},
      {"300 -1 256 0", "44 255 0 0"}, // the low byte of each
   };
   for (const auto& colour : colours)
   {
      eval(std::string("Sprite.setBlendColour(\"") + colour.given + "\");");
      EXPECT_EQ(eval("return Sprite.getBlendColour();"), colour.read) << colour.given;
   }
   clearLines();
   // Fewer than three elements are refused as a whole, so the colour from the last case above must
   // survive.
   eval("Sprite.setBlendColour(\"1 2\");");
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneGraph::setBlendColour - Invalid Number of Elements! (1 2)"});
   EXPECT_EQ(eval("return Sprite.getBlendColour();"), "44 255 0 0") << "unchanged";
}
