// The login page drawn by the canvas: the texture's place in the game window, its pixels
// turned from the window's bottom-up blue-green-red rows, and the end of the drawing once
// the script hides the window.
#include "gui/harness/guiTest.h"
#include "online/ruxNetManager.h"

#include <algorithm>

using namespace morvel::test;

extern RuxNetManager* gRuxNetManager;

namespace
{
class LoginOverlayTest : public GuiTest
{
protected:
   void TearDown() override
   {
      script("ruxDestroyNet();");
      GuiTest::TearDown();
   }

   bool drawsPageAt(const std::string& place)
   {
      draw.clear();
      canvas->renderFrame(false, true);
      const std::vector<std::string> ops = draw.drawing();
      return std::find(ops.begin(), ops.end(), "bitmap " + place + " 350x340 255 255 255 255") != ops.end();
   }
};

TEST_F(LoginOverlayTest, ThePageIsDrawnBelowTheMiddleOfTheWindowEachFrameUntilHidden)
{
   setWindowSize(1024, 768);
   scratch.writeFile("page.html", "<title>Log on</title>");
   script("ruxCreateNet(); $ruxLoginURL = \"file://" + scratch / "page.html" + "\"; ruxShowBrowser();");
   ASSERT_NE(gRuxNetManager, nullptr);
   ASSERT_TRUE(gRuxNetManager->isBrowserShown());
   EXPECT_TRUE(drawsPageAt("337,244"));
   EXPECT_TRUE(drawsPageAt("337,244")) << "every frame";

   // The texture's upload holds the bitmap's rows from the top.
   const std::vector<U8> source = gRuxNetManager->getLoginWindow()->renderToBitmap(true);
   const std::vector<GLCall> uploads = draw.gl.named("glTexImage2D");
   ASSERT_FALSE(uploads.empty());
   const GLCall& upload = uploads.back();
   const size_t uploadWidth = size_t(upload.arg(3));
   ASSERT_GE(uploadWidth, 350u);
   ASSERT_GE(upload.data.size(), uploadWidth * 340 * 4);
   for (const S32 row : {0, 5, 330, 339})
      for (const S32 x : {0, 20, 349})
      {
         const U8* from = &source[(size_t(row) * 350 + x) * 4];
         const double* to = &upload.data[((339 - row) * uploadWidth + x) * 4];
         EXPECT_EQ(std::vector<double>(to, to + 4), (std::vector<double>{double(from[2]), double(from[1]), double(from[0]),
                                                                          double(from[3])}))
            << "row " << row << ", column " << x;
      }

   script("ruxHideBrowser();");
   EXPECT_FALSE(drawsPageAt("337,244"));
   EXPECT_EQ(GuiCanvas::frameHooks().drawLoginOverlay, nullptr);
}
} // namespace
