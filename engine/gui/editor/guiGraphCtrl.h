#pragma once
// A graph of up to six series of the last 200 values each, drawn as points, a line,
// a filled area or bars, fed by script or sampled from script variables at a fixed
// interval of simulation time (frame timings, event counts).
#include "core/color.h"
#include "core/tVector.h"
#include "gui/core/guiControl.h"

class GuiGraphCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 MaxPlots = 6;
   static constexpr S32 MaxDataPoints = 200;

   enum GraphType : S32
   {
      Point = 0,
      Polyline = 1,
      Filled = 2,
      Bar = 3,
   };

   GuiGraphCtrl();

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;

   static bool isValidPlot(S32 plotId) { return plotId >= 0 && plotId < MaxPlots; }
   /// Adds v as the plot's newest sample (the oldest drops out); the plot's scale
   /// grows to take it. The plot id must be valid.
   void addDatum(S32 plotId, F32 v);
   F32 getDatum(S32 plotId, S32 sample) const { return mPlots[plotId].samples[sample]; }
   F32 getMaximum(S32 plotId) const { return mPlots[plotId].maximum; }
   void setMaximum(S32 plotId, F32 maximum) { mPlots[plotId].maximum = maximum; }
   /// Samples the global variable (then sets it to 0) whenever more than interval ms
   /// of simulation time have passed since the last sample, counted from now.
   void addAutoPlot(S32 plotId, const char* variable, S32 interval);
   void removeAutoPlot(S32 plotId) { mPlots[plotId].autoPlotVariable = nullptr; }
   /// False (type unchanged) for a name that is no graph type.
   bool setGraphType(S32 plotId, const char* typeName);
   GraphType getGraphType(S32 plotId) const { return mPlots[plotId].type; }

   DECLARE_CONOBJECT(GuiGraphCtrl);

private:
   struct Plot
   {
      const char* autoPlotVariable = nullptr;
      S32 autoPlotInterval = 0;
      U32 lastSampleTime = 0;
      ColorF colour;
      Vector<F32> samples; ///< newest first, always MaxDataPoints
      F32 maximum = 1.0f;
      GraphType type = Polyline;
   };

   void sampleAutoPlot(S32 plotId);
   void renderPlot(const Plot& plot, Point2I offset);

   Plot mPlots[MaxPlots];
};
