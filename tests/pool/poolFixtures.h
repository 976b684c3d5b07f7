#pragma once
// The pictures of the pool control tests (tests/fixtures/gui/pool, made by
// makePoolFixtures.py), copied into the test's working folder under their own names.
#include "gui/harness/guiTest.h"

namespace morvel::test
{
inline void copyPoolFixtures(const ScratchDir& scratch)
{
   for (const char* name : {"meterFrame.png", "meterColour.png", "meterGrey.png", "ballColour.png", "ballGrey.png",
                            "tick.png", "dialog9.png", "quest15.png", "fade.png"})
      scratch.writeFile(name, readGuiFixture((std::string("pool/") + name).c_str()));
}

/// A mouse event at a canvas point.
inline GuiEvent mouseAt(S32 x, S32 y, U8 clicks = 1, U8 modifier = 0)
{
   GuiEvent event;
   event.mousePoint.set(x, y);
   event.mouseClickCount = clicks;
   event.modifier = modifier;
   return event;
}
} // namespace morvel::test
