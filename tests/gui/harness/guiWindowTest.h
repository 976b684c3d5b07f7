#pragma once
// The fixture of GUI tests on a real window (the test script's virtual display with
// Mesa's software renderer): the OpenGL device at 800 x 600 windowed (another size
// through $pref::Video::resolution before the window opens), skipped when there is no
// display. Tests open the window with createCanvas themselves.
#include "gui/harness/guiTest.h"

namespace morvel::test
{
class GuiWindowTest : public GuiTest
{
protected:
   bool wantsCanvas() const override { return false; }
   void SetUp() override;
   void TearDown() override;

   /// The colour of a window pixel (top-left origin) in the back buffer.
   static ColorI pixel(S32 x, S32 y);
   static ColorI pixel(Point2I at) { return pixel(at.x, at.y); }
};
} // namespace morvel::test
