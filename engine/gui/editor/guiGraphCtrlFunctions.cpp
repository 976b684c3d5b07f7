// GuiGraphCtrl's script methods.
#include "gui/editor/guiGraphCtrl.h"

#include "console/console.h"
#include "gui/editor/guiPlotPixel.h"

#include <algorithm>

namespace
{
/// The plot id of a script argument; false (with the error) when there is no such plot.
bool readPlotId(const char* text, S32* plotId)
{
   *plotId = scriptAtoi(text);
   // The id is written even when it is invalid, so callers may use it only after a true result.
   if (GuiGraphCtrl::isValidPlot(*plotId))
      return true;
   Con::errorf("Invalid plotID.");
   return false;
}
} // namespace

ConsoleMethod(GuiGraphCtrl, addDatum, void, 4, 4, "(int plotID, float v)Add a data point to the given plot.")
{
   S32 plotId;
   if (readPlotId(argv[2], &plotId))
      object->addDatum(plotId, F32(scriptAtof(argv[3])));
}

ConsoleMethod(GuiGraphCtrl, getDatum, F32, 4, 4,
              "(int plotID, int samples)Get a data point from the plot specified, samples from the start of the graph.")
{
   S32 plotId;
   // An error returns -1 after its message, so the result alone does not tell it from a stored -1.
   if (!readPlotId(argv[2], &plotId))
      return -1.0f;
   const S32 sample = scriptAtoi(argv[3]);
   // Sample 0 is the newest and 199 the oldest. The check belongs here because the object's
   // getDatum() indexes without one.
   if (sample < 0 || sample >= GuiGraphCtrl::MaxDataPoints)
   {
      Con::errorf("Invalid sample.");
      return -1.0f;
   }
   return object->getDatum(plotId, sample);
}

ConsoleMethod(GuiGraphCtrl, addAutoPlot, void, 5, 5,
              "(int plotID, string variable, int update)Adds a data point with value variable, every update ms.")
{
   S32 plotId;
   // The interval is in milliseconds of simulation time. A second call for the same plot replaces
   // its variable and restarts its interval.
   if (readPlotId(argv[2], &plotId))
      object->addAutoPlot(plotId, argv[3], scriptAtoi(argv[4]));
}

ConsoleMethod(GuiGraphCtrl, removeAutoPlot, void, 3, 3, "(int plotID)Stops automatic pointing over set interval.")
{
   S32 plotId;
   if (readPlotId(argv[2], &plotId))
      object->removeAutoPlot(plotId);
}

ConsoleMethod(GuiGraphCtrl, setGraphType, void, 4, 4, "(int plotID, string graphType)Change GraphType of plot plotID.")
{
   S32 plotId;
   // An unknown type name leaves the plot's type as it was, without a message.
   if (readPlotId(argv[2], &plotId))
      object->setGraphType(plotId, argv[3]);
}

ConsoleMethod(GuiGraphCtrl, matchScale, void, 3, 8,
              "(int plotID, int plotID, ...)Sets the scale of all specified plots to the maximum scale among them.")
{
   F32 largest = 0.0f;
   // The method takes at most 8 arguments including the first two, so count is at most 6 and fits.
   S32 plotIds[GuiGraphCtrl::MaxPlots + 1];
   const S32 count = argc - 2;
   for (S32 i = 0; i < count; ++i)
   {
      // The ids are checked and the largest maximum found before anything is set, so one bad id
      // leaves the plots unchanged.
      if (!readPlotId(argv[i + 2], &plotIds[i]))
         return;
      largest = std::max(largest, object->getMaximum(plotIds[i]));
   }
   // Plots with maxima 2, 7 and 5 end up at 7, so equal values are drawn equally high.
   for (S32 i = 0; i < count; ++i)
      object->setMaximum(plotIds[i], largest);
}
