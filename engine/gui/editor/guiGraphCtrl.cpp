/*
 * Stores the newest samples of several plots and draws them over a half-transparent white
 * background. Samples arrive through addDatum(), called by script or by sampleAutoPlot(), which
 * onRender() runs for each plot just before drawing it. Automatic sampling therefore happens at
 * most once per plot and draw, and not while the graph is not drawn. Each plot is scaled by its
 * own maximum, which addDatum() raises as needed.
 */
#include "gui/editor/guiGraphCtrl.h"

#include "gui/editor/guiPlotPixel.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgx.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiGraphCtrl);

namespace
{
// One colour for each plot id, in order; a larger MaxPlots needs more entries here.
const ColorF kStartColours[GuiGraphCtrl::MaxPlots] = {
   ColorF(1, 1, 1), ColorF(1, 0, 0), ColorF(0, 1, 0), ColorF(0, 0, 1), ColorF(0, 1, 1), ColorF(0, 0, 0),
};

const struct
{
   const char* name;
   GuiGraphCtrl::GraphType type;
} kTypeNames[] = {
   {"Point", GuiGraphCtrl::Point},
   {"Polyline", GuiGraphCtrl::Polyline},
   {"Filled", GuiGraphCtrl::Filled},
   {"Bar", GuiGraphCtrl::Bar},
};
} // namespace

GuiGraphCtrl::GuiGraphCtrl()
{
   for (S32 k = 0; k < MaxPlots; ++k)
   {
      mPlots[k].colour = kStartColours[k];
      // The list has its full length from the start, zeros standing for samples not yet taken, so
      // drawing and getDatum() can index it without asking how many arrived.
      mPlots[k].samples.setSize(MaxDataPoints);
      std::fill(mPlots[k].samples.begin(), mPlots[k].samples.end(), 0.0f);
   }
}

bool GuiGraphCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   return true;
}

void GuiGraphCtrl::addDatum(S32 plotId, F32 v)
{
   Plot& plot = mPlots[plotId];
   plot.samples.push_front(v);
   if (plot.samples.size() > U32(MaxDataPoints))
      plot.samples.pop_back();
   // The maximum stays when the sample that set it drops out; lowering it takes setMaximum().
   if (v > plot.maximum)
      plot.maximum = v;
}

void GuiGraphCtrl::addAutoPlot(S32 plotId, const char* variable, S32 interval)
{
   Plot& plot = mPlots[plotId];
   // The string table's copy of the name outlives the script argument, so the plot can keep the
   // pointer.
   plot.autoPlotVariable = StringTable->insert(variable);
   plot.autoPlotInterval = interval;
   // The first sample then comes a whole interval after the variable starts counting.
   plot.lastSampleTime = Sim::getCurrentTime();
   Con::setIntVariable(plot.autoPlotVariable, 0);
}

bool GuiGraphCtrl::setGraphType(S32 plotId, const char* typeName)
{
   // Letter case is ignored, so "bar" selects Bar.
   for (const auto& entry : kTypeNames)
      if (Platform::stricmp(typeName, entry.name) == 0)
      {
         mPlots[plotId].type = entry.type;
         return true;
      }
   return false;
}

//------------------------------------------------------------------------------
// Drawing

void GuiGraphCtrl::sampleAutoPlot(S32 plotId)
{
   Plot& plot = mPlots[plotId];
   if (!plot.autoPlotVariable)
      return;
   const U32 now = Sim::getCurrentTime();
   // The unsigned difference stays right when the clock wraps: now = 5 and last = 4294967290 give
   // 11.
   if (now - plot.lastSampleTime <= U32(plot.autoPlotInterval))
      return;
   plot.lastSampleTime = now;
   addDatum(plotId, Con::getFloatVariable(plot.autoPlotVariable));
   // Zeroed after the read, so a variable that script counts up holds the count of one interval at
   // each sample.
   Con::setIntVariable(plot.autoPlotVariable, 0);
}

void GuiGraphCtrl::renderPlot(const Plot& plot, Point2I offset)
{
   const S32 width = getExtent().x;
   const S32 bottom = offset.y + getExtent().y;
   // The factor 1.05 leaves room above the peak: at height 105 and maximum 1 the scale is 100, so
   // a sample of 1 stays 5 pixels below the top.
   const F32 scale = F32(getExtent().y) / (plot.maximum * 1.05f);
   // Up to 200 pixels each sample has its own column; a wider graph spreads the 200
   // samples over its width.
   const S32 count = std::clamp(width, 0, MaxDataPoints);
   const auto x = [&](S32 i) {
      // At width 400, sample 3 lies at 400 / 200 * 3 = 6 pixels. Sample 0, the newest, is at the
      // left edge.
      return offset.x + (width > MaxDataPoints ? S32(F32(width) / F32(MaxDataPoints) * F32(i)) : i);
   };
   const auto y = [&](S32 i) { return bottom - plotPixelOffset(scale * plot.samples[i]); };

   glColor3fv(&plot.colour.red);
   switch (plot.type)
   {
   case Point:
   case Polyline:
      glBegin(plot.type == Point ? GL_POINTS : GL_LINE_STRIP);
      for (S32 i = 0; i < count; ++i)
         glVertex2i(x(i), y(i));
      glEnd();
      break;
   case Bar:
   {
      glBegin(GL_QUADS);
      // A bar reaches from the previous sample's column to its own, so neighbours share an edge.
      S32 previous = offset.x;
      for (S32 i = 0; i < count; ++i)
      {
         glVertex2i(previous, y(i));
         glVertex2i(x(i), y(i));
         glVertex2i(x(i), bottom);
         glVertex2i(previous, bottom);
         previous = x(i);
      }
      glEnd();
      break;
   }
   case Filled:
   {
      glBegin(GL_QUADS);
      S32 previous = offset.x;
      for (S32 i = 0; i + 1 < count; ++i)
      {
         glVertex2i(previous, y(i));
         glVertex2i(x(i), y(i + 1));
         glVertex2i(x(i), bottom);
         glVertex2i(previous, bottom);
         previous = x(i);
      }
      // The area closes at the right edge at the height of the last sample shown.
      const S32 last = y(std::clamp(width, 0, MaxDataPoints - 1));
      glVertex2i(previous, last);
      glVertex2i(offset.x + width, last);
      glVertex2i(offset.x + width, bottom);
      glVertex2i(previous, bottom);
      glEnd();
      break;
   }
   }
}

void GuiGraphCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (mProfile->mBorder)
      vgxDrawRect(RectI(offset, getExtent()), mProfile->mBorderColor);

   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnable(GL_BLEND);
   vgxDrawRectFill(updateRect, ColorI(255, 255, 255, 128));
   glDisable(GL_BLEND);
   // Puts the blend function back to plain overwriting after the background is drawn.
   glBlendFunc(GL_ONE, GL_ZERO);

   for (S32 k = 0; k < MaxPlots; ++k)
   {
      sampleAutoPlot(k);
      renderPlot(mPlots[k], offset);
   }
}
