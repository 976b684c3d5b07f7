/*
 * Draws the guide through OpenGL, using the depth buffer to carry information from one step to the
 * next. A call for a layer first advances the shared pulse start times, then, if the layer
 * matches, draws that ball's arrow and after it the pulses, which test against the depth the arrow
 * left. The cue ball's pass has to come before the target's, because it clears the depth buffer.
 * Arrow vertices are rebuilt inside the path on drawing, so the paths are changed here.
 */
#include "pool/guide/m2dPoolGuideDrawing.h"

#include "M2d/sprites/m2dImageMapQuad.h"
#include "pool/guide/m2dPoolPulse.h"
#include "platformSDL/glBinding.h"

#include <algorithm>

namespace
{
void beginArrowPass(const ColorF& colour, F32 layerAlpha, bool clearDepth)
{
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   // glClear obeys the depth mask, so depth writing has to be on before the clear below can take
   // effect.
   glDepthMask(GL_TRUE);
   if (clearDepth)
      glClear(GL_DEPTH_BUFFER_BIT);
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_LESS);
   // The two alphas multiply: a layer alpha of 0.5 and a colour alpha of 0.8 give 0.4.
   glColor4f(colour.red, colour.green, colour.blue, layerAlpha * colour.alpha);
}

/// Time at the end of a path that may not be set.
F32 endTimeOf(const m2dPoolPath* path)
{
   return path ? path->endTime() : 0.0f;
}
} // namespace

void m2dRenderPoolGuide(const m2dPoolGuideView& guide, U32 layer, F32 sceneTime, Vector<F32>& pulseStarts)
{
   const F32 t = sceneTime * guide.pulseTimeScale;
   // Runs before the layer tests, so the start times advance on calls that draw nothing too. The
   // longer path's end time is passed because both balls' pulses share one list.
   m2dAdvancePoolPulses(pulseStarts, t, std::max(endTimeOf(guide.cuePath), endTimeOf(guide.targetPath)));
   const F32 pulseAlpha = guide.arrowColor.alpha;
   if (layer == guide.cueballLayer)
   {
      m2dDrawPoolCueArrow(guide);
      for (const F32 start : pulseStarts)
         if (m2dIsCuePulseShown(guide.singlePulse, t - start, guide.cueHitTime, guide.hitObjectIsBall))
            m2dDrawPoolPulse(guide.cuePath, t - start, guide.cuePulseImage, guide.cuePulseSize,
                             guide.arrow.halfThickness, pulseAlpha);
   }
   // A separate test rather than an else, so both balls may share a layer; the cue ball then goes
   // first, as its depth clear would wipe the target arrow's mask.
   if (layer == guide.targetLayer)
   {
      m2dDrawPoolTargetArrow(guide);
      for (const F32 start : pulseStarts)
         m2dDrawPoolPulse(guide.targetPath, t - start, guide.targetPulseImage, guide.targetPulseSize,
                          guide.arrow.halfThickness, pulseAlpha);
   }
}

void m2dDrawPoolCueArrow(const m2dPoolGuideView& guide)
{
   if (!guide.cuePath)
      return;
   beginArrowPass(guide.arrowColor, guide.cueballLayerAlpha, true);
   if (guide.drawCueArrow)
      m2dDrawPoolArrow(*guide.cuePath, guide.arrow, guide.debugShowInputPoints);
   glDisable(GL_DEPTH_TEST);
   glDepthMask(GL_FALSE);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void m2dDrawPoolTargetArrow(const m2dPoolGuideView& guide)
{
   beginArrowPass(guide.arrowColor, guide.targetLayerAlpha, false);
   if (guide.drawTargetArrow && guide.targetPath)
      m2dDrawPoolArrow(*guide.targetPath, guide.arrow, guide.debugShowInputPoints);
   glDepthMask(GL_FALSE);
   glDisable(GL_DEPTH_TEST);
}

void m2dDrawPoolArrow(m2dPoolPath& path, const m2dPoolArrowShape& shape, bool showInputPoints)
{
   if (!m2dBuildPoolArrow(path, shape))
      return;
   glEnableClientState(GL_VERTEX_ARRAY);
   glVertexPointer(2, GL_FLOAT, 0, path.vertices);
   glDrawArrays(GL_TRIANGLE_FAN, 0, m2dPoolArrowHeadVertexCount);
   // The strip starts after the head's five vertices. A straight two-point path longer than its
   // head gives 9 vertices, so 4 remain here and form two triangles.
   glDrawArrays(GL_TRIANGLE_STRIP, m2dPoolArrowHeadVertexCount, path.vertexCount - m2dPoolArrowHeadVertexCount);
   if (showInputPoints)
   {
      glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
      // The head can cover many path points, leaving fewer vertices than points; the smaller count
      // keeps the read within the vertices just built.
      glDrawArrays(GL_POINTS, 0, std::min(path.count, path.vertexCount));
   }
   glDisableClientState(GL_VERTEX_ARRAY);
}

void m2dDrawPoolPulse(const m2dPoolPath* path, F32 age, m2dImageMapDatablock* image, F32 size,
                      F32 arrowHalfThickness, F32 arrowAlpha)
{
   m2dVector quad[4];
   if (!path || !image || !m2dPlacePoolPulse(*path, age, size, arrowHalfThickness, quad))
      return;
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_EQUAL);
   m2dBeginImageMapQuads();
   // Half the arrow's own alpha, without the layer's: an arrow alpha of 0.8 draws the pulse at
   // 0.4.
   glColor4f(1.0f, 1.0f, 1.0f, 0.5f * arrowAlpha);
   m2dDrawImageMapQuad(*image, 0, quad);
   m2dEndImageMapQuads();
   glDisable(GL_DEPTH_TEST);
}
