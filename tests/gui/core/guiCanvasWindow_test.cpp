// The canvas on a real window (the test script's virtual display with Mesa's software
// renderer): createCanvas opens the window, a frame lands in its pixels, and a second
// running program is refused.
#include "gui/harness/guiWindowTest.h"

#include "platformSDL/windowCreation.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace morvel::test;

namespace
{
using GuiCanvasWindowTest = GuiWindowTest;
} // namespace

TEST_F(GuiCanvasWindowTest, CreateCanvasOpensTheWindowAndDrawsIntoIt)
{
   script("$created = createCanvas(\"Morvel GUI test\");");
   ASSERT_TRUE(Con::getBoolVariable("$created"));
   canvas = GuiCanvas::get();
   ASSERT_NE(canvas, nullptr);
   EXPECT_EQ(Sim::findObject("Canvas"), canvas);
   EXPECT_EQ(Platform::getWindowSize(), Point2I(800, 600));

   makeProfile("GuiDefaultProfile");
   makeProfile("Backdrop", "opaque = true; fillColor = \"0 0 255 255\";");
   makeProfile("Framed", "opaque = true; fillColor = \"0 255 0 255\"; border = 2;"
                         "bevelColorHL = \"255 255 255 255\"; borderColorNA = \"255 0 0 255\";");
   GuiControl* content = makeControl(nullptr, "WindowContent", "profile = Backdrop;");
   makeControl(content, "Framed", "profile = Framed; position = \"10 10\"; extent = \"20 10\";");
   canvas->setContentControl(content);
   canvas->renderFrame(false, false);

   EXPECT_EQ(pixel(11, 11), ColorI(255, 255, 255, 255)) << "bevelColorHL";
   EXPECT_EQ(pixel(10, 10), ColorI(255, 0, 0, 255)) << "borderColorNA";
   EXPECT_EQ(pixel(15, 15), ColorI(0, 255, 0, 255)) << "fillColor";
   EXPECT_EQ(pixel(100, 100), ColorI(0, 0, 255, 255)) << "the content's fill";

   // A second running program holds no lock and gets false.
   const pid_t child = fork();
   if (child == 0)
   {
      execl("/proc/self/exe", "second", "--gtest_filter=GuiCanvasWindowTest.DISABLED_SecondProgramIsRefused",
            "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
      _exit(3);
   }
   int status = 0;
   ASSERT_EQ(waitpid(child, &status, 0), child);
   EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Run by the test above in a second process.
TEST_F(GuiCanvasWindowTest, DISABLED_SecondProgramIsRefused)
{
   script("$created = createCanvas(\"Second\");");
   EXPECT_FALSE(Con::getBoolVariable("$created"));
   EXPECT_EQ(GuiCanvas::get(), nullptr);
}
