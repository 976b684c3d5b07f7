// Bitmap buttons: the image per state with its stand-ins, loading only while awake,
// the text button's drawing without images, and the caption of the text variant.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
class GuiBitmapButtonTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true; border = 1; fontType = Fixture; fontSize = 12;"
                                       "textOffset = \"5 3\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   /// The GL name of the texture an image file gives.
   U32 textureOf(const std::string& path) { return TextureHandle(path.c_str(), BitmapTexture, true).getGLName(); }
   /// The texture the button is drawn with now; 0 when it draws no image.
   U32 drawnTexture(GuiControl* control)
   {
      draw.clear();
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
      const std::vector<TexturedQuad> quads = texturedQuads(draw.gl, 16, 16);
      return quads.empty() ? 0 : quads[0].texture;
   }
   GuiBitmapButtonCtrl* button(const std::string& base)
   {
      return makeControl<GuiBitmapButtonCtrl>(
         root, nullptr, "position = \"100 100\"; extent = \"40 20\"; bitmap = \"" + base + "\";");
   }
   void pressAndHold()
   {
      moveTo(110, 110);
      InputEvent down = GuiInput::button(0, InputEvent::Make);
      canvas->processInputEvent(&down);
   }
   void release()
   {
      InputEvent up = GuiInput::button(0, InputEvent::Break);
      canvas->processInputEvent(&up);
      moveTo(400, 400);
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiBitmapButtonTest, StateImagesAndTheirStandIns)
{
   writePlainImage(scratch, "only_n", 16, 16);
   writePlainImage(scratch, "two_n", 16, 16);
   writePlainImage(scratch, "two_h", 16, 16);
   // Textures are shared by name while the buttons hold them.
   GuiBitmapButtonCtrl* only = button("only");
   GuiBitmapButtonCtrl* two = button("two");
   const U32 onlyNormal = textureOf("only_n");
   const U32 twoNormal = textureOf("two_n");
   const U32 twoHilight = textureOf("two_h");

   EXPECT_EQ(drawnTexture(only), onlyNormal);
   moveTo(110, 110);
   EXPECT_EQ(drawnTexture(only), onlyNormal);
   pressAndHold();
   EXPECT_EQ(drawnTexture(only), onlyNormal);
   release();
   only->setActive(false);
   EXPECT_EQ(drawnTexture(only), onlyNormal);
   only->setVisible(false);

   EXPECT_EQ(drawnTexture(two), twoNormal);
   pressAndHold();
   EXPECT_EQ(drawnTexture(two), twoHilight); // the depressed image stands in as highlighted
   release();
}

TEST_F(GuiBitmapButtonTest, ImagesLoadOnlyWhileAwake)
{
   writePlainImage(scratch, "late_n", 16, 16);
   GuiBitmapButtonCtrl* b =
      makeControl<GuiBitmapButtonCtrl>(nullptr, nullptr, "position = \"100 100\"; profile = GuiDefaultProfile;");
   b->setBitmap("late");
   EXPECT_EQ(drawnTexture(b), 0u); // asleep: the name is only stored
   root->addObject(b);
   EXPECT_EQ(drawnTexture(b), textureOf("late_n"));
}

TEST_F(GuiBitmapButtonTest, WithoutImagesItDrawsAsTheTextButton)
{
   GuiBitmapButtonCtrl* b = button("missing");
   EXPECT_EQ(drawnTexture(b), 0u);
   const std::vector<std::string> ops = draw.drawing();
   ASSERT_FALSE(ops.empty());
   EXPECT_EQ(ops[0].rfind("fill 100,100 40x20", 0), 0u) << ops[0]; // the raised box
   EXPECT_NE(ops.back().find("text"), std::string::npos);          // and the caption
}

TEST_F(GuiBitmapButtonTest, TextVariantDrawsItsCaptionAtTheTextOffset)
{
   writePlainImage(scratch, "caption_n", 16, 16);
   GuiBitmapButtonTextCtrl* b = makeControl<GuiBitmapButtonTextCtrl>(
      root, nullptr,
      "position = \"100 100\"; extent = \"40 20\"; text = \"ab\"; bitmap = \"caption\";");
   GuiBitmapButtonCtrl* plain = button("caption");
   plain->resize(Point2I(300, 300), Point2I(40, 20));

   auto textOp = [&](GuiControl* control) {
      drawnTexture(control);
      for (const std::string& op : draw.drawing())
         if (op.rfind("text", 0) == 0)
            return op;
      return std::string();
   };
   EXPECT_EQ(textOp(plain), ""); // the image alone
   const std::string resting = textOp(b);
   ASSERT_NE(resting, "");
   pressAndHold();
   const std::string pressed = textOp(b);
   release();
   // The caption moves one pixel right and down while pressed.
   int x0, y0, x1, y1;
   ASSERT_EQ(std::sscanf(resting.c_str(), "text %d,%d", &x0, &y0), 2);
   ASSERT_EQ(std::sscanf(pressed.c_str(), "text %d,%d", &x1, &y1), 2);
   EXPECT_EQ(x1 - x0, 1);
   EXPECT_EQ(y1 - y0, 1);
}
