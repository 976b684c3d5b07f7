// The scene window's debug banner: the scene graph's statistics and the camera, in
// lines of text over a translucent quad at the top of the window.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "platformSDL/glBinding.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

namespace
{
// Keeps a font and two colours for the debug banner and paints it with them. The font is resolved
// once, when the banner is set up, and held in the window; each render then reads it together with
// the graph's statistics and the current camera. Painting has two passes, the blended quad and
// then the text over it, both laid out from the same line count and line height.
constexpr U32 DefaultFontSize = 12;
constexpr S32 BannerMargin = 8;

// A null or empty face name gives an empty resource without asking GFont, so the caller has a
// single result to test. The cache directory is read from its script variable on each call.
Resource<GFont> makeFont(const char* faceName, U32 size)
{
   if (!faceName || !*faceName)
      return Resource<GFont>();
   return GFont::create(faceName, size, Con::getVariable("$GUI::fontCacheDirectory"));
}

// The banner's %d formats take a signed int through variable arguments, so unsigned counters are
// converted before they are passed.
S32 asInt(U32 value)
{
   return S32(value);
}
} // namespace

void m2dSceneWindow::setDebugBanner(const char* fontName, U32 fontSize, const ColorF& textColour,
                                    const ColorF& bannerColour)
{
   Resource<GFont> font = makeFont(fontName, fontSize);
   if (!font)
   {
      // A null name asks for the default font silently; an empty or unusable one is reported
      // first.
      if (fontName)
         Con::warnf("m2dSceneWindow::setDebugFont - Invalid font selected! '%s' (%d). (Using default)", fontName,
                    S32(fontSize));
      // The requested size is dropped along with the name. If this font fails too, the empty
      // resource is stored and the banner has no text.
      font = makeFont(Con::getVariable("$Font::Console"), DefaultFontSize);
   }
   mDebugFont = font;
   mDebugTextColour = textColour;
   mDebugBannerColour = bannerColour;
}

void m2dSceneWindow::renderDebugBanner(const RectI& updateRect)
{
   m2dSceneGraph* graph = mSceneGraph;
   GFont* font = mDebugFont.getObject();
   const m2dSceneStats& stats = graph->getStats();
   const bool physicsFPS = graph->getPhysicsFPSActive();
   // The physics rates fill the last two lines, so hiding them only shortens the drawing loop; all
   // ten lines are formatted either way.
   const S32 lineCount = physicsFPS ? 10 : 8;
   const S32 lineHeight = font ? S32(font->getHeight()) : 0;

   const F32 left = F32(updateRect.point.x);
   const F32 right = F32(updateRect.point.x + updateRect.extent.x);
   const F32 top = F32(updateRect.point.y);
   // With a line height of 14, eight lines reach 8 * 14 + 2 * 8 = 128 pixels below the top, and
   // ten reach 156.
   const F32 bottom = F32(updateRect.point.y + lineCount * lineHeight + 2 * BannerMargin);
   // Without blending the banner colour's alpha would have no effect and the quad would hide the
   // scene behind it.
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glColor4f(mDebugBannerColour.red, mDebugBannerColour.green, mDebugBannerColour.blue, mDebugBannerColour.alpha);
   glBegin(GL_QUADS);
   glVertex2f(left, top);
   glVertex2f(right, top);
   glVertex2f(right, bottom);
   glVertex2f(left, bottom);
   glEnd();
   glDisable(GL_BLEND);
   if (!font)
      return;

   const m2dCameraView& camera = mCurrentCamera;
   const F32 fps = Con::getFloatVariable("fps::real");
   // The first bound must cover the larger lineCount; a new line needs both raised.
   char lines[10][256];
   Platform::sprintf(lines[0], 256, "TotalObj : %7.1d /", asInt(graph->getSceneObjectCount()));
   Platform::sprintf(lines[1], 256,
                     "SceneTime: %7.1f / ActualFPS: %7.1f /    MinFPS: %7.1f  /    MaxFPS: %7.1f / DeltaFPS: %7.1f /",
                     graph->getSceneTime(), fps, graph->getMinFPS(), graph->getMaxFPS(),
                     graph->getMaxFPS() - graph->getMinFPS());
   // The camera stores a corner, but the position shown is the centre: x = -50 with width 100
   // prints 0.
   Platform::sprintf(lines[2], 256,
                     "X-Pos    : %7.1f / Y-Pos    : %7.1f / X-Width  : %7.1f  / Y-Height : %7.1f / Zoom    : %7.1f /",
                     camera.x + camera.width * 0.5f, camera.y + camera.height * 0.5f, camera.width, camera.height,
                     camera.zoom);
   Platform::sprintf(lines[3], 256, "X-Min    : %7.1f / Y-Min    : %7.1f / X-Max    : %7.1f  / Y-Max    : %7.1f /",
                     camera.x, camera.y, camera.x + camera.width, camera.y + camera.height);
   Platform::sprintf(lines[4], 256, "BinReloc : %7.1d / MaxReloc : %7.1d / BinCollis: %7.1d  / MaxCollis: %7.1d /",
                     asInt(stats.binRelocations), asInt(graph->getMaxBinRelocations()),
                     asInt(stats.binCollisionTests), asInt(graph->getMaxBinCollisionTests()));
   Platform::sprintf(lines[5], 256, "PotCol   : %7.1d / ActCol   : %7.1d / ColHit   : %7.1f%% / Contacts : %7.1d /",
                     asInt(stats.potentialCollisions), asInt(stats.actualCollisions), stats.collisionHitPercent,
                     asInt(stats.contacts));
   Platform::sprintf(lines[6], 256, "PotRender: %7.1d / ActRender: %7.1d / RenderHit: %7.1f%% / SortedObj: %7.1d /",
                     asInt(stats.renderConsidered), asInt(stats.renderDrawn), stats.renderHitPercent,
                     asInt(stats.renderSorted));
   Platform::sprintf(lines[7], 256, "ParFree  : %7.1d / ParUsed  : %7.1d /", asInt(stats.freeParticles),
                     asInt(stats.usedParticles));
   Platform::sprintf(lines[8], 256, "PhyFpsLim: %7.1f / PhyFpsTgt: %7.1f / PhyMaxItr: %7.1d  / PhyItrCur: %7.1d /",
                     graph->getPhysicsLimitFPS(), graph->getPhysicsTargetFPS(), graph->getPhysicsMaxIterations(),
                     asInt(stats.physicsIterations));
   Platform::sprintf(lines[9], 256, "FrameDown: %7.1d / PhyItrTim: %7.5f / PhyUnfTim: %7.5f  / PhyOflTim: %7.5f /", 0,
                     stats.physicsIterationTime, stats.unfinishedPhysicsTime, stats.overflowPhysicsTime);

   // The text colour is set as modulation and cleared after the loop, so that it doesn't tint
   // later bitmaps.
   vgxSetBitmapModulation(mDebugTextColour);
   for (S32 line = 0; line < lineCount; ++line)
      vgxDrawText(font,
                  Point2I(updateRect.point.x + BannerMargin, updateRect.point.y + BannerMargin + line * lineHeight),
                  lines[line]);
   vgxClearBitmapModulation();
}
