// Drawing a pool ball: its skin on a sphere flattened onto the screen, turned with the
// ball and fading toward its rim, framed by flat overlays (shadow, shading, specular
// highlight, environment, pocketing shadow, number) that follow one light. What is
// drawn is worked out in m2dPoolBallLook.cpp; here it goes to GL.
#include "pool/balls/m2dPoolBall.h"

#include "pool/balls/m2dPoolBallFootprint.h"
#include "M2d/sprites/m2dImageMapAtlas.h"
#include "M2d/sprites/m2dImageMapQuad.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/glStateCache.h"
#include "platformSDL/windowCreation.h"
#include "vgx/vgx.h"
#include "vgx/vgxDrawPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

static_assert(sizeof(ColorF) == 4 * sizeof(F32), "vertex colours go to GL as packed quadruples");
static_assert(sizeof(Point3F) == 3 * sizeof(F32) && sizeof(Point2F) == 2 * sizeof(F32),
              "mesh arrays go to GL packed");

namespace
{
/// $debugAlphaRamp shows the sphere's edge ramp in red, untextured.
bool gDebugAlphaRamp = false;
/// $xFoo, $yFoo, $zFoo: a nudge of the sphere in its own turned space.
F32 gSphereNudgeX = 0.01f;
F32 gSphereNudgeY = 0.0f;
F32 gSphereNudgeZ = -0.003f;
/// $pref::Pool::keepRestingSpheres: a resting ball's sphere drawn from a picture of it,
/// the same pixels as its own draw and much cheaper on a software renderer.
bool gKeepRestingSpheres = true;

/// The sphere's radius in its mesh, which spans -1..1 over the ball's box.
constexpr F32 SphereRadius = 0.4f;

/// The sphere every ball is drawn on, built at the first draw and shared.
struct SphereMesh
{
   Vector<Point3F> positions;
   Vector<Point2F> texCoords;
   Vector<U16> indices;
   /// Tips the mesh's poles onto the viewing axis before the ball's own turn.
   MatrixF tilt;
   /// Where the driver keeps buffers: the positions followed by the texture
   /// coordinates, and the indices, made in the context `context` counts.
   GLuint buffers[2] = {0, 0};
   U32 context = 0;
};

SphereMesh& sphereMesh()
{
   static SphereMesh mesh = [] {
      SphereMesh built;
      vgxBuildSphereMesh(0.0f, 0.0f, 0.0f, SphereRadius, 20, &built.positions, &built.texCoords, nullptr,
                         &built.indices);
      built.tilt.set(Point3F(-1.5707964f, 0.0f, 0.0f));
      return built;
   }();
   return mesh;
}

/// Points the vertex and texture-coordinate arrays at the mesh, in the driver's buffers
/// when it keeps them (made once per context, as the mesh never changes); the indices
/// to draw with (an offset into the bound index buffer, or the mesh's own).
const void* pointArraysAtMesh(SphereMesh& mesh)
{
   const dsize_t positionBytes = mesh.positions.size() * sizeof(Point3F);
   if (!gGLCaps.vertexBufferObject)
   {
      glVertexPointer(3, GL_FLOAT, 0, mesh.positions.address());
      glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.address());
      return mesh.indices.address();
   }
   if (!mesh.buffers[0] || mesh.context != GLStateCache::contextCount())
   {
      glGenBuffersARB(2, mesh.buffers);
      mesh.context = GLStateCache::contextCount();
      std::vector<U8> vertices(positionBytes + mesh.texCoords.size() * sizeof(Point2F));
      std::memcpy(vertices.data(), mesh.positions.address(), positionBytes);
      std::memcpy(vertices.data() + positionBytes, mesh.texCoords.address(), vertices.size() - positionBytes);
      glBindBufferARB(GL_ARRAY_BUFFER_ARB, mesh.buffers[0]);
      glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertices.size()), vertices.data(), GL_STATIC_DRAW_ARB);
      glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, mesh.buffers[1]);
      glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(mesh.indices.size() * sizeof(U16)),
                      mesh.indices.address(), GL_STATIC_DRAW_ARB);
   }
   glBindBufferARB(GL_ARRAY_BUFFER_ARB, mesh.buffers[0]);
   glVertexPointer(3, GL_FLOAT, 0, nullptr);
   glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(positionBytes));
   // The colours come from memory: no array buffer bound when their pointer is set.
   glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
   glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, mesh.buffers[1]);
   return nullptr;
}

/// Back to arrays in memory, as every other draw uses them.
void releaseMeshBuffers()
{
   if (gGLCaps.vertexBufferObject)
      glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

/// What every pool ball answers as its render run key.
const char gBallRunKey = 0;

/// The overlays over the sphere, in the order they are drawn.
constexpr U32 OverlayOrder[] = {m2dPoolBall::NumberLayer, m2dPoolBall::ShadingLayer, m2dPoolBall::SpecularLayer,
                                m2dPoolBall::EnvOverlayLayer, m2dPoolBall::PocketingShadowLayer};

/// The draws of a ball in their order: its sphere, then its overlays.
constexpr U32 DrawsPerBall = 1 + std::size(OverlayOrder);

/// The overlays' images on one texture: a ball's overlays then go in one draw, and the
/// passes of balls that meet alternate only between spheres and overlays. An overlay
/// whose image is not on it is drawn from its image map's own texture.
std::shared_ptr<m2dImageMapAtlas> sharedOverlayAtlas()
{
   static std::weak_ptr<m2dImageMapAtlas> holder;
   return m2dImageMapAtlas::shared(holder);
}

/// The plan's kinds: the spheres, the overlays on the atlas, and each overlay of the
/// order drawn from its own texture.
constexpr U32 SphereKind = 1;
constexpr U32 AtlasOverlayKind = 2;
constexpr U32 ownTextureOverlayKind(U32 overlay)
{
   return 3 + overlay;
}

/// The corners' rounding on their way to pixels stays far below this share of a ball's
/// box; draws nearer than that to each other count as meeting.
constexpr F32 MeetingMargin = 0.01f;

/// A ball waiting in a run, with its draws worked out.
struct BallDraw
{
   m2dPoolBall* ball = nullptr;
   const m2dPoolBallDatablock* config = nullptr;
   RectF clip;
   struct Overlay
   {
      m2dImageMapDatablock* imageMap = nullptr;
      S32 frame = 0;
      m2dVector corners[4];
      F32 alpha = 0.0f;
      bool onAtlas = false;
   } overlays[std::size(OverlayOrder)];
   /// Each draw's footprint (its sphere's, then its overlays'), and whether it shows.
   m2dDrawFootprint footprints[DrawsPerBall];
   bool shown[DrawsPerBall] = {};
   /// The pass each draw goes in; the passes draw one kind of draw each.
   U32 passes[DrawsPerBall] = {};
   F32 margin = 0.0f;
};

/// Lays the ball's vertical axis along the viewing axis: (x, y, z) -> (x, z, −y).
MatrixF viewFromTable()
{
   MatrixF view;
   view(1, 1) = 0.0f;
   view(1, 2) = 1.0f;
   view(2, 1) = -1.0f;
   view(2, 2) = 0.0f;
   return view;
}
} // namespace

void m2dPoolBall::consoleInit()
{
   Parent::consoleInit();
   Con::addVariable("debugAlphaRamp", TypeBool, &gDebugAlphaRamp);
   Con::addVariable("xFoo", TypeF32, &gSphereNudgeX);
   Con::addVariable("yFoo", TypeF32, &gSphereNudgeY);
   Con::addVariable("zFoo", TypeF32, &gSphereNudgeZ);
   Con::addVariable("pref::Pool::keepRestingSpheres", TypeBool, &gKeepRestingSpheres);
}

m2dVector m2dPoolBall::getDrawPosition() const
{
   return mPocketing || isAtRest() ? getRenderPosition() : mRenderPosition;
}

m2dPoolBallLighting m2dPoolBall::computeLighting(const m2dPoolBallDatablock& config) const
{
   return m2dComputeBallLighting(config, getDrawPosition(), getPhysics().getSize().x, mLightRadius);
}

m2dImageMapDatablock* m2dPoolBall::shownLayer(const m2dPoolBallDatablock& config,
                                              const m2dPoolBallLighting& lighting, U32 layer, m2dVector corners[4],
                                              F32& alpha)
{
   m2dPoolBallFade fade;
   fade.blendAlpha = getBlendColour().alpha;
   fade.pocketing = mPocketing;
   fade.pocketDrawScale = mDrawScale;
   alpha = m2dGetBallLayerAlpha(config, lighting, layer, fade);
   const OverlayLayer* overlay = layer < LayerCount ? &mLayers[layer] : nullptr;
   m2dImageMapDatablock* imageMap = overlay ? overlay->imageMap : nullptr;
   if (!m2dIsBallLayerDrawn(layer, alpha, overlay && overlay->enabled, imageMap))
      return nullptr;
   m2dGetBallLayerQuad(config, lighting, layer, corners);
   m2dScaleBallQuad(corners, getRenderScale());
   return imageMap;
}

void m2dPoolBall::drawLayer(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting, U32 layer,
                            m2dImageMapQuadList& quads)
{
   m2dVector corners[4];
   F32 alpha;
   if (m2dImageMapDatablock* imageMap = shownLayer(config, lighting, layer, corners, alpha))
      quads.add(*imageMap, mLayers[layer].frame, corners, ColorF(1.0f, 1.0f, 1.0f, alpha));
}

void m2dPoolBall::renderUnderlay()
{
   m2dSceneObject* self = this;
   renderUnderlayRun(&self, 1);
}

const void* m2dPoolBall::getRenderRunKey()
{
   return &gBallRunKey;
}

void m2dPoolBall::renderUnderlayRun(m2dSceneObject* const* objects, U32 count)
{
   // The shadows share one texture and keep their order: one draw serves them all.
   m2dImageMapQuadList quads;
   bool begun = false;
   for (U32 i = 0; i < count; ++i)
   {
      m2dPoolBall& ball = *static_cast<m2dPoolBall*>(objects[i]);
      const m2dPoolBallDatablock* config = ball.getUsableConfig();
      if (!config || !ball.mLayers[ShadowLayer].enabled)
         continue;
      if (!begun)
         m2dBeginImageMapQuads();
      begun = true;
      ball.drawLayer(*config, ball.computeLighting(*config), ShadowLayer, quads);
   }
   if (!begun)
      return;
   quads.flush();
   m2dEndImageMapQuads();
}

const Vector<ColorF>& m2dPoolBall::sphereColours(const Vector<Point3F>& positions, const MatrixF& turn,
                                                 F32 rampConstant)
{
   SphereColours& cache = mSphereColours;
   const F32 blendAlpha = getBlendColour().alpha;
   if (cache.colours.size() == positions.size() && std::memcmp(&cache.turn, &turn, sizeof(MatrixF)) == 0 &&
       cache.rampConstant == rampConstant && cache.blendAlpha == blendAlpha && cache.debugRamp == gDebugAlphaRamp)
      return cache.colours;
   cache.colours.setSize(positions.size());
   for (U32 i = 0; i < positions.size(); ++i)
   {
      Point3F position = positions[i];
      turn.mulV(position);
      cache.colours[i] = m2dSphereVertexColour(position, rampConstant, blendAlpha, gDebugAlphaRamp);
   }
   cache.turn = turn;
   cache.rampConstant = rampConstant;
   cache.blendAlpha = blendAlpha;
   cache.debugRamp = gDebugAlphaRamp;
   return cache.colours;
}

void m2dPoolBall::renderObject(const RectF& view, const RectF& clip)
{
   m2dSceneObject* self = this;
   renderObjectRun(&self, &clip, 1, view);
}

m2dSphereDraw m2dPoolBall::sphereDraw(const m2dPoolBallDatablock& config, m2dSceneWindow& window)
{
   m2dSphereDraw draw;
   // The ball's box and draw position in canvas pixels.
   const m2dVector boxMin = window.worldToWindowPoint(m2dVector(getWorldMinX(), getWorldMinY()));
   const m2dVector boxMax = window.worldToWindowPoint(m2dVector(getWorldMaxX(), getWorldMaxY()));
   const Point2I windowOrigin = window.localToGlobalCoord(Point2I(0, 0));
   const m2dVector windowPoint = window.worldToWindowPoint(getDrawPosition());
   const Point2F canvasPoint(windowPoint.x + F32(windowOrigin.x), windowPoint.y + F32(windowOrigin.y));
   draw.canvasSize = Platform::getWindowSize();
   const F32 width = boxMax.x - boxMin.x;
   const F32 height = boxMax.y - boxMin.y;
   const m2dPoolBallPlacement placement = m2dPlaceBallSphere(canvasPoint, width, height, draw.canvasSize);
   draw.tableView = viewFromTable();
   draw.translation = placement.translation;
   draw.scale = placement.scale;

   // The orientation carried on over the leftover time, as the position is.
   const F32 turn = M_PI_F * getLeftoverTime();
   QuatF orientation = mOrientation;
   QuatF leftoverTurn;
   leftoverTurn.setFromEuler(Point3F(-mSpin.x * turn, mSpin.y * turn, mSpin.z * turn));
   orientation.mul(leftoverTurn);
   orientation.normalize();
   orientation.setMatrix(draw.turned);
   draw.turned.mul(sphereMesh().tilt);

   draw.nudge = Point3F(gSphereNudgeX, gSphereNudgeY, gSphereNudgeZ);
   draw.turned.mulV(draw.nudge);
   draw.drawFactor = getRenderScale();
   draw.skin = mSkin.getGLName();
   draw.rampConstant = config.mAlphaRampConstant;
   draw.blendAlpha = getBlendColour().alpha;
   draw.debugRamp = gDebugAlphaRamp;
   // The sphere spans less than the ball's box; twice the box and a pixel more holds it
   // whatever the table's view does to it.
   const RectI box(S32(std::floor(canvasPoint.x - width)) - 1, S32(std::floor(canvasPoint.y - height)) - 1,
                   S32(std::ceil(2.0f * width)) + 3, S32(std::ceil(2.0f * height)) + 3);
   const S32 left = std::max(box.point.x, 0);
   const S32 top = std::max(box.point.y, 0);
   const S32 right = std::min(box.point.x + box.extent.x, draw.canvasSize.x);
   const S32 bottom = std::min(box.point.y + box.extent.y, draw.canvasSize.y);
   draw.box = RectI(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
   return draw;
}

bool m2dPoolBall::drawRestingSphere(const m2dSphereDraw& draw, const void* indices, m2dSpherePictures& pictures)
{
   return gKeepRestingSpheres && mSphereCache.drawResting(draw, [&] { drawSphereMesh(draw, indices); }, pictures);
}

void m2dPoolBall::drawSphereMesh(const m2dSphereDraw& draw, const void* indices)
{
   SphereMesh& mesh = sphereMesh();
   glLoadIdentity();
   MatrixF tableView = draw.tableView;
   vgxMultMatrix(&tableView);
   glTranslatef(draw.translation.x, draw.translation.y, draw.translation.z);
   glScalef(draw.scale.x, draw.scale.y, draw.scale.z);
   MatrixF turned = draw.turned;
   vgxMultMatrix(&turned);

   mSkin.setClamp(true);
   glBindTexture(GL_TEXTURE_2D, draw.skin);

   const Vector<ColorF>& colours = sphereColours(mesh.positions, draw.turned, draw.rampConstant);
   glColorPointer(4, GL_FLOAT, 0, colours.address());
   const bool lockArrays = gGLCaps.compiledVertexArrays;
   if (lockArrays)
      glLockArraysEXT(0, GLsizei(mesh.positions.size()));

   glTranslatef(draw.nudge.x, draw.nudge.y, draw.nudge.z);
   glScalef(draw.drawFactor, draw.drawFactor, draw.drawFactor);
   glDrawElements(GL_TRIANGLE_STRIP, GLsizei(mesh.indices.size()), GL_UNSIGNED_SHORT, indices);
   if (lockArrays)
      glUnlockArraysEXT();
}

void m2dPoolBall::renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view)
{
   std::vector<BallDraw> held;
   m2dSceneWindow* window = nullptr;
   const std::shared_ptr<m2dImageMapAtlas> atlas = sharedOverlayAtlas();
   m2dImageMapAtlas& overlayAtlas = *atlas;
   // The plan's kinds are the kinds of draw counted from one: the spheres share passes too.
   VgxDrawPlan plan;
   /// The held ball and kind of each draw placed, in the plan's order.
   std::vector<std::pair<U32, U32>> placed;

   const auto drawSpheres = [&](U32 pass) {
      RectI savedViewport;
      vgxGetViewport(&savedViewport);
      const Point2I canvasSize = Platform::getWindowSize();
      const auto pointArrays = [] {
         glEnableClientState(GL_VERTEX_ARRAY);
         glEnableClientState(GL_TEXTURE_COORD_ARRAY);
         glEnableClientState(GL_COLOR_ARRAY);
         return pointArraysAtMesh(sphereMesh());
      };
      const void* indices = pointArrays();
      glEnable(GL_BLEND);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_ALPHA_TEST);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      vgxSetViewport(RectI(0, 0, canvasSize.x, canvasSize.y));
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      if (gDebugAlphaRamp)
         glDisable(GL_TEXTURE_2D);
      else
         glEnable(GL_TEXTURE_2D);
      // Pictures wait to be drawn together; a sphere drawn itself goes after those of
      // the balls before it that it meets.
      m2dSpherePictures pictures;
      std::vector<const m2dDrawFootprint*> waiting;
      for (const BallDraw& draw : held)
      {
         if (!draw.shown[0] || draw.passes[0] != pass)
            continue;
         const m2dSphereDraw sphere = draw.ball->sphereDraw(*draw.config, *window);
         if (draw.ball->drawRestingSphere(sphere, indices, pictures))
         {
            waiting.push_back(&draw.footprints[0]);
            continue;
         }
         const auto meetsSphere = [&](const m2dDrawFootprint* picture) {
            return picture->meets(draw.footprints[0], draw.margin);
         };
         if (std::any_of(waiting.begin(), waiting.end(), meetsSphere))
         {
            pictures.draw();
            waiting.clear();
            indices = pointArrays();
         }
         draw.ball->drawSphereMesh(sphere, indices);
      }
      pictures.draw();
      releaseMeshBuffers();

      glDisable(GL_CULL_FACE);
      glDisable(GL_TEXTURE_2D);
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      glPopMatrix();
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      vgxSetViewport(savedViewport);
   };
   // The overlays of a pass in the order they were placed: the balls' order, and each
   // ball's overlays in their own.
   const auto drawOverlays = [&](U32 pass) {
      m2dBeginImageMapQuads();
      m2dImageMapQuadList quads;
      for (const BallDraw& draw : held)
         for (U32 kind = 1; kind < DrawsPerBall; ++kind)
         {
            if (!draw.shown[kind] || draw.passes[kind] != pass)
               continue;
            const BallDraw::Overlay& overlay = draw.overlays[kind - 1];
            const ColorF colour(1.0f, 1.0f, 1.0f, overlay.alpha);
            if (overlay.onAtlas)
               quads.add(overlayAtlas, *overlay.imageMap, overlay.frame, overlay.corners, colour);
            else
               quads.add(*overlay.imageMap, overlay.frame, overlay.corners, colour);
         }
      quads.flush();
      m2dEndImageMapQuads();
   };
   /// Whether the i-th and j-th draws placed may share a pixel.
   const auto placedMeet = [&](U32 i, U32 j) {
      const BallDraw& first = held[placed[i].first];
      const BallDraw& second = held[placed[j].first];
      return first.footprints[placed[i].second].meets(second.footprints[placed[j].second],
                                                      std::max(first.margin, second.margin));
   };
   const auto drawHeld = [&] {
      plan.settle(placedMeet);
      for (U32 i = 0; i < placed.size(); ++i)
         held[placed[i].first].passes[placed[i].second] = plan.passOf(i);
      // Made before any quad waits: making it binds it.
      overlayAtlas.readyTexture();
      for (U32 pass = 0; pass < plan.passCount(); ++pass)
      {
         if (plan.passKind(pass) == SphereKind)
            drawSpheres(pass);
         else
            drawOverlays(pass);
      }
      for (const BallDraw& draw : held)
         draw.ball->Parent::renderObject(view, draw.clip);
      held.clear();
      plan.clear();
      placed.clear();
   };
   // Each draw goes after the ball's own draws before it (in a later pass, or in the
   // same one, which draws them in their order) and after every draw of the balls before
   // it that it meets: draws that meet keep their order, and draws that do not may
   // change theirs, as no pixel is drawn by both. Before the passes are drawn the plan
   // settles the draws into as few passes as that allows.
   const auto placeDraws = [&](const BallDraw& draw) {
      plan.startGroup();
      U32 notBefore = 0;
      for (U32 kind = 0; kind < DrawsPerBall; ++kind)
      {
         if (!draw.shown[kind])
            continue;
         const U32 placing = U32(placed.size());
         placed.emplace_back(U32(held.size()) - 1, kind);
         const auto meets = [&](U32 i) { return placedMeet(i, placing); };
         const U32 planKind = kind == 0                       ? SphereKind
                              : draw.overlays[kind - 1].onAtlas ? AtlasOverlayKind
                                                                : ownTextureOverlayKind(kind - 1);
         notBefore = plan.place(planKind, draw.footprints[kind].getBox(), draw.margin, notBefore, meets);
      }
   };

   for (U32 i = 0; i < count; ++i)
   {
      m2dPoolBall& ball = *static_cast<m2dPoolBall*>(objects[i]);
      const m2dPoolBallDatablock* config = ball.getUsableConfig();
      m2dSceneGraph* graph = ball.getSceneGraph();
      m2dSceneWindow* ballWindow = graph ? graph->getCurrentRenderWindow() : nullptr;
      if (!held.empty() && ballWindow != window)
         drawHeld();
      if (!config || !ballWindow)
      {
         drawHeld();
         ball.Parent::renderObject(view, clips[i]);
         continue;
      }
      // Debug drawing goes over the ball alone: the balls before and after it are drawn
      // apart from it.
      const bool alone = ball.hasDebugOverlays();
      if (alone)
         drawHeld();
      window = ballWindow;
      if (ball.mOverlayAtlas != atlas)
         ball.mOverlayAtlas = atlas;
      BallDraw draw;
      draw.ball = &ball;
      draw.config = config;
      draw.clip = clips[i];
      const m2dPoolBallLighting lighting = ball.computeLighting(*config);
      // The sphere's radius and nudge in mesh units are half the box's width or height
      // in world units.
      const F32 sphereReach = SphereRadius + std::sqrt(gSphereNudgeX * gSphereNudgeX + gSphereNudgeY * gSphereNudgeY +
                                                       gSphereNudgeZ * gSphereNudgeZ);
      const F32 half =
         std::max(ball.getWorldMaxX() - ball.getWorldMinX(), ball.getWorldMaxY() - ball.getWorldMinY()) * 0.5f;
      draw.margin = half * MeetingMargin;
      draw.footprints[0] = m2dDrawFootprint::ofDisc(lighting.drawPosition, half * sphereReach);
      draw.shown[0] = true;
      for (U32 kind = 1; kind < DrawsPerBall; ++kind)
      {
         BallDraw::Overlay& overlay = draw.overlays[kind - 1];
         const U32 layer = OverlayOrder[kind - 1];
         overlay.imageMap = ball.shownLayer(*config, lighting, layer, overlay.corners, overlay.alpha);
         if (!overlay.imageMap)
            continue;
         overlay.frame = ball.mLayers[layer].frame;
         overlay.onAtlas = overlayAtlas.include(*overlay.imageMap);
         draw.shown[kind] = true;
         const m2dImageMapDatablock& imageMap = *overlay.imageMap;
         draw.footprints[kind] =
            m2dDrawFootprint::ofInk(overlay.corners, imageMap.getImageMapRegion(overlay.frame),
                                    imageMap.getInkedRegion(overlay.frame), imageMap.getInkedOval(overlay.frame));
      }
      held.push_back(draw);
      placeDraws(held.back());
      if (alone)
         drawHeld();
   }
   drawHeld();
}
