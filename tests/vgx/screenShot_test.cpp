/*
 * Calls the screenShot script function against a recording GL table and reads the written files
 * back. The window size and gl.framePixels stand for the frame, so a test sets them before it
 * evaluates the script. The checks cover the GL calls and their order, the choice of file format,
 * and the names and sizes that are refused.
 */
#include "platformSDL/windowCreation.h"
#include "vgx/textureTestSupport.h"

#include <algorithm>
#include <memory>

using namespace morvel::test;

namespace
{
class ScreenShotTest : public TextureTest
{
protected:
   /// The bitmap read back from a written screenshot.
   std::unique_ptr<GBitmap> readBack(const std::string& name, imagefiles::Reader reader)
   {
      auto bitmap = std::make_unique<GBitmap>();
      // Gives null when the data does not decode, so that callers can test the pointer alone.
      if (!imagefiles::readInto(*bitmap, reader, tempDir.readFile(name)))
         return nullptr;
      return bitmap;
   }
};
} // namespace

TEST_F(ScreenShotTest, OddWidthFrameIsReadTightlyAndFlipped)
{
   // 5 x 2: RGB rows of 15 bytes, not a multiple of 4.
   Platform::setWindowSize(5, 2);
   // Two rows of 5 * 3 bytes make 30. The values go up to 29 * 8 = 232, so they fit a byte and are
   // all different, which shows where each byte ends up.
   for (U32 i = 0; i < 30; i++)
      gl.framePixels.push_back(U8(i * 8));
   Con::evaluate("screenShot(\"shots/shot.png\", \"png\");");
   ASSERT_EQ(gl.count("glReadPixels"), 1u);
   EXPECT_EQ(gl.named("glReadPixels")[0].args, (std::vector<double>{0, 0, 5, 2, GL_RGB, GL_UNSIGNED_BYTE}));
   // Pack alignment 1 before the read.
   const std::vector<std::string> order = gl.sequence();
   // With GL's default alignment of 4, a row of 15 bytes would take 16 and shift the second row,
   // so the setting has to come before the read.
   const auto store = std::find(order.begin(), order.end(), "glPixelStorei");
   ASSERT_NE(store, order.end());
   EXPECT_LT(store - order.begin(), std::find(order.begin(), order.end(), "glReadPixels") - order.begin());
   EXPECT_EQ(gl.named("glPixelStorei")[0].args, (std::vector<double>{GL_PACK_ALIGNMENT, 1}));

   std::unique_ptr<GBitmap> shot = readBack("shots/shot.png", &GBitmap::readPNG);
   ASSERT_TRUE(shot);
   ASSERT_EQ(shot->getWidth(), 5u);
   ASSERT_EQ(shot->getHeight(), 2u);
   // The bottom GL row is the bitmap's last row.
   EXPECT_EQ(shot->getAddress(0, 1)[0], 0);
   // Byte 14 = 4 * 3 + 2 ends the first row GL returns, and byte 15 starts the second, which is
   // the top row of the bitmap.
   EXPECT_EQ(shot->getAddress(4, 1)[2], 14 * 8);
   EXPECT_EQ(shot->getAddress(0, 0)[0], 15 * 8);
}

TEST_F(ScreenShotTest, OnlyTheExactJPEGSelectsJPEG)
{
   Platform::setWindowSize(8, 8);
   gl.framePixels = {200, 100, 50};
   Con::evaluate("screenShot(\"shots/a.jpg\", \"JPEG\"); screenShot(\"shots/b.img\", \"jpeg\");");
   EXPECT_TRUE(readBack("shots/a.jpg", &GBitmap::readJPEG));
   // Lower-case "jpeg" falls back to PNG, whatever the extension says.
   EXPECT_TRUE(readBack("shots/b.img", &GBitmap::readPNG));

   // A plain file takes the place of the folder, so the path under it cannot be opened.
   tempDir.writeFile("blocker", "a file where a directory would be");
   Con::evaluate("screenShot(\"blocker/c.png\", \"PNG\");");
   EXPECT_TRUE(capture.contains("Failed to open file 'blocker/c.png'."));
}

TEST_F(ScreenShotTest, WritesOnlyInsideTheGameFoldersAndOnlyWithAFrame)
{
   Platform::setWindowSize(4, 4);
   gl.framePixels = {10, 20, 30};
   // Each name would land in the scratch folder if it were not refused.
   const std::string scratch = tempDir.path().substr(tempDir.path().rfind('/') + 1);
   // In turn: out of the folder and back in, the same from inside shots, an absolute path, and a
   // name with no folder.
   const std::string names[] = {"../" + scratch + "/up.png", "shots/../../" + scratch + "/up.png",
                                tempDir / "absolute.png", "bare.png"};
   for (const std::string& name : names)
   {
      capture.clear();
      Con::evaluate(("screenShot(\"" + name + "\", \"PNG\");").c_str());
      EXPECT_TRUE(capture.contains("Failed to open file '" + name + "'.")) << name;
   }
   for (const char* written : {"up.png", "absolute.png", "bare.png"})
      EXPECT_EQ(tempDir.readFile(written), "") << written;

   // Without a frame an earlier shot of the same name is left as it was.
   tempDir.writeFile("shots/kept.png", "earlier shot");
   Platform::setWindowSize(0, 0);
   capture.clear();
   Con::evaluate("screenShot(\"shots/kept.png\", \"PNG\");");
   EXPECT_TRUE(capture.contains("screenShot - there is no frame to capture."));
   // The old content shows that the file was not emptied before the frame size was checked.
   EXPECT_EQ(tempDir.readFile("shots/kept.png"), "earlier shot");
}
