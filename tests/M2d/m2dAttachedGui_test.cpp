// GUI controls attached to scene objects: centred on the object or covering its box on
// the screen, detached by another graph's window, and refused when they hold the window.
#include "m2dSceneWindowTest.h"

using namespace morvel::test;

namespace
{
/// Board shows (-50, -37.5, 100, 75) at 8 pixels per unit.
class M2dAttachedGuiTest : public M2dSceneWindowTest
{
protected:
   void SetUp() override
   {
      M2dSceneWindowTest::SetUp();
      // The window is moved under a plain root control so that Label can start out as its sibling.
      // The view is calculated last, once the window has its place.
      root = makeControl(nullptr, "Root", "extent = \"800 600\";");
      canvas->setContentControl(root);
      root->addObject(window);
      label = makeControl(root, "Label", "position = \"5 5\"; extent = \"40 21\";");
      ship = place(m2dVector(0, 0), m2dVector(10, 10), "Ship");
      window->calculateCurrentView();
   }
   void step(F32 seconds)
   {
      graph->onUpdateScene(seconds);
   }

   GuiControl* root = nullptr;
   GuiControl* label = nullptr;
   m2dSceneObject* ship = nullptr;
};
} // namespace

TEST_F(M2dAttachedGuiTest, ACentredControlFollowsTheObject)
{
   eval("Ship.attachGui(Label, View);");
   EXPECT_EQ(label->getParent(), window);
   // The ship is at the centre of the view, which is pixel (400, 300) of 800 x 600.
   eval("Ship.updateAttachedGui();");
   // (400, 300) less half of 40 x 21 (10 for the odd 21).
   EXPECT_EQ(label->getPosition(), Point2I(380, 290));
   EXPECT_EQ(label->getExtent(), Point2I(40, 21));
   ship->getPhysics().setLinearVelocity(m2dVector(10, 0));
   step(1.0f);
   // 10 units in one second are 80 pixels, so x goes from 380 to 460. No script call is needed
   // here, as the scene update moves the control.
   EXPECT_EQ(label->getPosition(), Point2I(460, 290)) << "moved with the object by its step";
}

TEST_F(M2dAttachedGuiTest, ASizedControlCoversTheObjectsBox)
{
   // The ship has stood still through a step before: the attachment alone wakes it.
   step(0.1f);
   step(0.1f);
   eval("Ship.attachGui(Label, View, true); Ship.updateAttachedGui();");
   // The third argument makes the control take the object's size: 10 units are 80 pixels, and half
   // of that off (400, 300) gives (360, 260).
   EXPECT_EQ(label->getPosition(), Point2I(360, 260));
   EXPECT_EQ(label->getExtent(), Point2I(80, 80));
   eval("View.setCurrentCameraZoom(2);");
   // A step of no time moves nothing, so the new box comes from the zoom alone: 160 pixels wide,
   // starting at 400 - 80 = 320.
   step(0.0f);
   EXPECT_EQ(label->getPosition(), Point2I(320, 220));
   EXPECT_EQ(label->getExtent(), Point2I(160, 160));
}

TEST_F(M2dAttachedGuiTest, AnotherGraphsWindowDetaches)
{
   eval("new m2dSceneGraph(Other); Other.addToScene(new m2dSceneObject(Stray));");
   // Attaching does not compare the graphs. The mismatch is found at the first update, which
   // reports it and drops the attachment.
   eval("Stray.attachGui(Label, View);");
   capture.clear();
   eval("Stray.updateAttachedGui();");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                 "m2dSceneObject::updateAttachedGui() - m2dSceneWindow is not attached to my m2dSceneGraph!"});
   m2dSceneObject* stray = nullptr;
   ASSERT_TRUE(Sim::findObject("Stray", stray));
   EXPECT_EQ(stray->getAttachedGuiControl(), nullptr);
   EXPECT_EQ(label->getParent(), window) << "the control stays where it is";
}

TEST_F(M2dAttachedGuiTest, DeletedControlsAndWindowsLeaveNothingToUpdate)
{
   eval("Ship.attachGui(Label, View); Label.delete(); Ship.updateAttachedGui();");
   EXPECT_EQ(ship->getAttachedGuiControl(), nullptr);
   makeControl(root, "Other", "extent = \"10 10\";");
   // Here the window goes while the control is still attached, the reverse of the case above.
   eval("Ship.attachGui(Other, View); View.delete();");
   capture.clear();
   eval("Ship.updateAttachedGui();");
   // The scene's own update must cope with the lost window as well as the script call does.
   step(0.1f);
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_EQ(ship->getAttachedWindow(), nullptr);
}

TEST_F(M2dAttachedGuiTest, ControlsThatHoldTheWindowAreRefused)
{
   capture.clear();
   // Root holds the window and View is the window, so putting either inside it would close a loop
   // in the control tree.
   eval("Ship.attachGui(Root, View); Ship.attachGui(View, View);");
   EXPECT_EQ(capture.texts().size(), 2u);
   // Searching backwards from position 0 can match only at the start, so this checks how the
   // message begins.
   EXPECT_EQ(capture.texts()[0].rfind("m2dSceneObject::attachGuiControl() - GuiControl", 0), 0u);
   EXPECT_EQ(canvas->getContentControl(), root);
   EXPECT_EQ(window->getParent(), root);
   EXPECT_EQ(ship->getAttachedGuiControl(), nullptr);

   capture.clear();
   eval("Ship.attachGui(Missing, View); Ship.attachGui(Label, Missing); Ship.detachGui();");
   // Two messages for three calls: detaching with nothing attached stays silent.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "m2dSceneObject::attachGuiControl() - Couldn't find GuiControl Missing!",
                                 "m2dSceneObject::attachGuiControl() - Couldn't find m2dSceneWindow Missing!",
                              }));
   EXPECT_EQ(label->getParent(), root);
}
