// Without a display device nothing is drawn: createCanvas fails (no graphics library
// opens here, so no device is found) and says so once, and a canvas whose device is gone
// does not repaint.
#include "gui/harness/guiTest.h"
#include "platformSDL/libraryLoader.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace morvel::test;

namespace
{
class CreateCanvasWithoutDevice : public GuiTest
{
protected:
   bool wantsCanvas() const override { return false; }
};

using CanvasWithoutDevice = GuiTest;
} // namespace

TEST_F(CreateCanvasWithoutDevice, FailsInOneLineAndLetsTheLockGo)
{
   SymbolTableLoader noLibraries;
   LibraryLoading::setLoader(&noLibraries);
   script("$created = createCanvas(\"No device\");");
   LibraryLoading::setLoader(nullptr);

   EXPECT_FALSE(Con::getBoolVariable("$created"));
   EXPECT_EQ(GuiCanvas::get(), nullptr);
   const std::vector<std::string> texts = capture.texts();
   EXPECT_EQ(std::count(texts.begin(), texts.end(), "createCanvas: no display device could be activated."), 1);

   // Another program may open the window now.
   const std::string lock = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/MorvelTest.lock";
   const int fd = ::open(lock.c_str(), O_RDWR);
   ASSERT_GE(fd, 0);
   EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
   ::close(fd);
}

TEST_F(CanvasWithoutDevice, RepaintDrawsNothing)
{
   makeProfile("GuiDefaultProfile", "opaque = true;");
   canvas->setContentControl(makeControl(nullptr, nullptr, ""));
   draw.clear();
   script("Canvas.repaint();");
   EXPECT_TRUE(draw.ops().empty());
}
