// The pool's dialog frame, quest frame and fade picture: the cells they need, where
// the pieces go, the blend colour over them and their children, the fade's tiles.
#include "gui/controls/controlDrawing.h"
#include "pool/gui/guiPoolDialogCtrl.h"
#include "pool/gui/guiPoolFadeCtrl.h"
#include "gui/game/guiQuestFrameCtrl.h"
#include "pool/poolFixtures.h"
#include "vgx/vgx.h"

using namespace morvel::test;

namespace
{
// Works on recorded drawing calls instead of pixels, so the tests can check the exact rectangle,
// source and colour of each piece. Controls added to the root wake up, which is when the frames
// examine their sheets.
class PoolFrames : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      copyPoolFixtures(scratch);
      makeProfile("GuiDefaultProfile", "modal = true; borderColor = \"9 9 9 255\";");
      makeProfile("DialogProfile", "bitmap = \"dialog9.png\";");
      makeProfile("QuestProfile", "bitmap = \"quest15.png\";");
      makeProfile("ChildProfile", "opaque = true; fillColor = \"1 1 1 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   void render(GuiControl* control)
   {
      // Starts from an empty record, so the result holds this one rendering alone. The clip is
      // opened to the whole canvas to keep it from cutting any piece.
      draw.clear();
      vgxSetClipRect(RectI(0, 0, 800, 600));
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
   }

   /// Where each textured piece went and where it came from, as "x,y wxh <- x,y wxh".
   std::vector<std::string> pieces(const TextureHandle& texture) const
   {
      std::vector<std::string> result;
      // The texture's own size is needed to turn the recorded texture coordinates back into pixels
      // of the sheet.
      for (const TexturedQuad& quad : texturedQuads(draw.gl, texture.getWidth(), texture.getHeight()))
         result.push_back(quad.destination + " <- " + quad.source);
      return result;
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(PoolFrames, DialogNeedsNineCellsAndDrawsItsFrameUnderItsChildren)
{
   // A sheet of eight cells, one fewer than the dialog's corners, edges and centre require.
   makeProfile("EightCells", "bitmap = \"" + writeCellSheet(scratch, "eight", 8, 1, 6, 5, 64, 8) + "\";");
   GuiPoolDialogCtrl* eight = makeControl<GuiPoolDialogCtrl>(nullptr, nullptr, "profile = EightCells;");
   // The id is saved first, because the pointer must not be used once the failed wake has removed
   // the control.
   const SimObjectId eightId = eight->getId();
   root->addObject(eight);
   EXPECT_EQ(Sim::findObject(eightId), nullptr); // a failed wake removes the control

   GuiPoolDialogCtrl* dialog = makeControl<GuiPoolDialogCtrl>(nullptr);
   EXPECT_EQ(dialog->getExtent(), Point2I(300, 256));
   // The control has no name, so the script reaches it by id. The profile has to be set before the
   // control is added, since the wake checks its cells.
   script("$d = " + std::to_string(dialog->getId()) +
          "; $d.profile = DialogProfile; $d.position = \"10 20\"; $d.extent = \"100 50\";");
   root->addObject(dialog);
   ASSERT_TRUE(dialog->isAwake());
   // Added after the dialog is awake, with no position, so it covers the frame's top-left corner
   // and shows which is drawn last.
   makeControl(dialog, nullptr, "profile = ChildProfile; extent = \"20 20\";");
   render(dialog);
   // Cell (column c, band b) of the sheet is 6 x 6 at (7c, 1 + 7b).
   EXPECT_EQ(pieces(dialog->getControlProfile()->getTexture()), (std::vector<std::string>{
                                                                   "10,20 6x6 <- 0,1 6x6",    // corners
                                                                   "104,20 6x6 <- 14,1 6x6",
                                                                   "10,64 6x6 <- 0,15 6x6",
                                                                   "104,64 6x6 <- 14,15 6x6",
                                                                   "16,20 88x6 <- 8,1 4x6",   // top, bottom
                                                                   "16,64 88x6 <- 8,15 4x6",
                                                                   "10,26 6x38 <- 0,9 6x4",   // sides
                                                                   "104,26 6x38 <- 14,9 6x4",
                                                                   "16,26 88x38 <- 8,9 4x4",  // centre
                                                                }));
   EXPECT_EQ(draw.drawing().back(), "fill 10,20 20x20 1 1 1 255"); // the child over the frame

   // Without its texture the dialog draws nothing, children included.
   root->removeObject(dialog);
   render(dialog);
   EXPECT_TRUE(draw.drawing().empty());
}

TEST_F(PoolFrames, BlendColourKeepsLowBytesAndMissingComponentsAndTintsTheFrame)
{
   GuiPoolDialogCtrl* dialog = makeControl<GuiPoolDialogCtrl>(
      root, "Dialog", "profile = DialogProfile; position = \"10 20\"; extent = \"100 50\";");
   makeControl<GuiQuestFrameCtrl>(root, "Quest", "profile = QuestProfile;");
   makeControl<GuiPoolFadeCtrl>(root, "Fade");
   // A null set marks the first step, which only reads the starting colour.
   struct Step
   {
      const char* set;
      const char* get;
   };
   // The two frames start opaque white; the fade starts with alpha 0, so it stays invisible until
   // a script gives it a colour.
   const std::pair<const char*, const char*> controls[] = {
      {"Dialog", "255 255 255 255"}, {"Quest", "255 255 255 255"}, {"Fade", "255 255 255 0"}};
   for (const auto& [name, start] : controls)
   {
      // The steps build on each other. 300 keeps its low byte, 300 - 256 = 44; "10 20" then
      // replaces two components and leaves the 0 and 128 of the step before; a fifth number is
      // ignored.
      const Step steps[] = {
         {nullptr, start},
         {"300 0 0 128", "44 0 0 128"}, // the low byte of each number
         {"10 20", "10 20 0 128"},      // the missing ones kept
         {"1 2 3 4 5", "1 2 3 4"},
      };
      for (const Step& s : steps)
      {
         if (s.set)
            script(std::string(name) + ".setBlendColour(\"" + s.set + "\");");
         script(std::string("$colour = ") + name + ".getBlendColour();");
         EXPECT_STREQ(Con::getVariable("$colour"), s.get) << name << " " << (s.set ? s.set : "(start)");
      }
   }
   // The dialog still has the colour of the last step, so each of its nine pieces must be drawn
   // with 1 2 3 4.
   render(dialog);
   const std::vector<std::string> ops = draw.drawing();
   EXPECT_EQ(ops.size(), 9u);
   for (const std::string& op : ops)
      EXPECT_TRUE(op.ends_with(" 1 2 3 4")) << op;
}

TEST_F(PoolFrames, QuestFramePiecesFollowTheTab)
{
   GuiQuestFrameCtrl* quest = makeControl<GuiQuestFrameCtrl>(nullptr, "Quest");
   EXPECT_EQ(quest->getExtent(), Point2I(400, 256));
   script("Quest.profile = QuestProfile; Quest.position = \"10 20\"; Quest.extent = \"300 60\";");
   root->addObject(quest);
   // The width is read on both sides of the call, which checks the default of 200 as well as the
   // change to 120.
   script("$tab = Quest.getTabWidth(); Quest.adjustTab(120); $adjusted = Quest.getTabWidth();");
   EXPECT_EQ(Con::getIntVariable("$tab"), 200);
   EXPECT_EQ(Con::getIntVariable("$adjusted"), 120);
   render(quest);
   // Cell i of the sheet is 6 x 6 at (7 (i mod 5), 1 + 7 (i / 5)).
   EXPECT_EQ(pieces(quest->getControlProfile()->getTexture()), (std::vector<std::string>{
                                                                  "10,20 6x6 <- 0,1 6x6",
                                                                  "16,20 120x6 <- 8,1 4x6",
                                                                  "136,20 6x6 <- 15,1 4x6",
                                                                  "142,20 162x6 <- 22,1 4x6",
                                                                  "304,20 6x6 <- 28,1 6x6",
                                                                  "10,26 6x48 <- 0,9 6x4",
                                                                  "16,26 120x48 <- 8,9 4x4",
                                                                  "136,26 6x48 <- 15,9 4x4",
                                                                  "142,26 162x48 <- 22,9 4x4",
                                                                  "304,26 6x48 <- 28,9 6x4",
                                                                  "10,74 6x6 <- 0,15 6x6",
                                                                  "16,74 120x6 <- 8,15 4x6",
                                                                  "136,74 6x6 <- 15,15 4x6",
                                                                  "142,74 162x6 <- 22,15 4x6",
                                                                  "304,74 6x6 <- 28,15 6x6",
                                                               }));

   // Fourteen cells are too few.
   GuiQuestFrameCtrl* short14 = makeControl<GuiQuestFrameCtrl>(nullptr, nullptr, "profile = DialogProfile;");
   // As with the dialog, the id must be taken before the failed wake removes the control.
   const SimObjectId shortId = short14->getId();
   root->addObject(short14);
   EXPECT_EQ(Sim::findObject(shortId), nullptr);
}

TEST_F(PoolFrames, FadeStartsTransparentAndTiles)
{
   const std::string square = writePlainImage(scratch, "square", 64, 64);
   GuiPoolFadeCtrl* fade = makeControl<GuiPoolFadeCtrl>(
      root, "Fade", "position = \"10 20\"; extent = \"100 60\"; bitmap = \"" + square + "\";");
   render(fade);
   // Without wrap the 64 x 64 picture is stretched over the whole 100 x 60 extent. It is drawn
   // even though its alpha is 0.
   EXPECT_EQ(draw.drawing(), std::vector<std::string>{"bitmap 10,20 100x60 255 255 255 0"});

   script("Fade.wrap = true; Fade.setBlendColour(\"255 255 255 255\");");
   render(fade);
   const std::string white = " 255 255 255 255";
   // Tiles keep the picture's own size and start at the control's corner: columns at 10, 74 and
   // 138, rows at 20 and 84. That is one column and one row more than 100 x 60 needs, so the tiles
   // reach past the extent.
   EXPECT_EQ(draw.drawing(), (std::vector<std::string>{"bitmap 10,20 64x64" + white, "bitmap 74,20 64x64" + white,
                                                       "bitmap 138,20 64x64" + white, "bitmap 10,84 64x64" + white,
                                                       "bitmap 74,84 64x64" + white, "bitmap 138,84 64x64" + white}));

   GuiPoolFadeCtrl* bare = makeControl<GuiPoolFadeCtrl>(nullptr, "Bare");
   // A negative start wraps round: -10 + 256 = 246, while 20 is kept. The control has no bitmap
   // and is not awake, and neither is needed for this.
   script("Bare.setValue(-10, 20);");
   EXPECT_EQ(bare->getStartPoint(), Point2I(246, 20));
}
