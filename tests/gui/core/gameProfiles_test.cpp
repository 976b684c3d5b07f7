// The game's own profiles (game/ui/profiles.cs) as a user meets them from the console: a
// button made with the default profile on the main screen is clicked, and its label
// reads over the screen in every state.
#include "gui/controls/guiButtonCtrl.h"
#include "gui/harness/guiTest.h"

#include <cstdlib>

using namespace morvel::test;

namespace
{
class GameProfilesTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      script("exec(\"" MORVEL_SOURCE_DIR "/game/ui/profiles.cs\");"
             "exec(\"" MORVEL_SOURCE_DIR "/game/ui/mainScreen.gui\");");
      // The fixture face in place of the system's: only the colours are looked at.
      script("$GUI::fontCacheDirectory = \"" MORVEL_FIXTURES "/gui\";"
             "GuiDefaultProfile.fontType = Fixture; GuiDefaultProfile.fontSize = 12;");
      GuiControl* screen = nullptr;
      ASSERT_TRUE(Sim::findObject("MainScreen", screen));
      canvas->setContentControl(screen);
      button = makeControl<GuiButtonCtrl>(screen, "TryButton",
                                          "text = \"Try\"; position = \"300 200\"; extent = \"100 30\";"
                                          "command = \"$GuiTestPressed++;\";");
      ASSERT_NE(button, nullptr);
   }

   /// The colour the button's label, the last text of a frame, is drawn in.
   ColorI labelColour()
   {
      draw.clear();
      canvas->renderFrame(false, false);
      // Each vertex of a text is x, y, s, t, r, g, b, a.
      ColorI colour(0, 0, 0, 0);
      for (const GLCall& call : draw.gl.calls)
         if (call.name == "glDrawArrays" && call.data.size() >= 8)
            colour = ColorI(U8(call.data[4]), U8(call.data[5]), U8(call.data[6]), U8(call.data[7]));
      return colour;
   }

   GuiButtonCtrl* button = nullptr;
};
} // namespace

TEST_F(GameProfilesTest, ADefaultProfileButtonIsClickedAndReadsInEveryState)
{
   GuiControlProfile* screenProfile = nullptr;
   ASSERT_TRUE(Sim::findObject("MainScreenProfile", screenProfile));
   const ColorI screen = screenProfile->mFillColor;
   auto readable = [&](const char* state) {
      const ColorI text = labelColour();
      EXPECT_EQ(text.alpha, 255) << state;
      const int difference = std::abs(text.red - screen.red) + std::abs(text.green - screen.green) +
                             std::abs(text.blue - screen.blue);
      EXPECT_GE(difference, 200) << state << ": " << int(text.red) << " " << int(text.green) << " "
                                 << int(text.blue);
   };

   readable("normal");
   moveTo(350, 215);
   readable("under the mouse");
   InputEvent down = GuiInput::button(0, InputEvent::Make);
   canvas->processInputEvent(&down);
   readable("pressed");
   InputEvent up = GuiInput::button(0, InputEvent::Break);
   canvas->processInputEvent(&up);
   EXPECT_EQ(Con::getIntVariable("$GuiTestPressed"), 1);
   button->setActive(false);
   readable("inactive");
}
