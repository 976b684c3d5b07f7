/*
 * Adds a real display to the GUI fixture, and closes the video device and window only after the
 * base teardown has removed objects and textures.
 */
#include "gui/harness/guiWindowTest.h"

#include "harness/windowedOpenGL.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"

#include <cstdlib>

namespace morvel::test
{
void GuiWindowTest::SetUp()
{
   if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
   GuiTest::SetUp();
   preferWindowedOpenGL();
}

void GuiWindowTest::TearDown()
{
   // Google Test runs TearDown even after a skip, so this repeats SetUp's check.
   if (!std::getenv("DISPLAY"))
      return;
   GuiTest::TearDown();
   Video::destroy();
   GameWindow::close();
}

ColorI GuiWindowTest::pixel(S32 x, S32 y)
{
   U8 rgba[4] = {0, 0, 0, 0};
   glReadBuffer(GL_BACK);
   // GL counts rows from the bottom: at height 600, y 0 reads row 599.
   glReadPixels(x, Platform::getWindowSize().y - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
   return ColorI(rgba[0], rgba[1], rgba[2], 255);
}
} // namespace morvel::test
