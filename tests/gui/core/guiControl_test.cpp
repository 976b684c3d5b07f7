// The base control without drawing: sizing rules, profile choice at wake, namespace
// chains, hit tests, tab order, focus and the action.
#include "gui/harness/guiTest.h"

#include "console/core/consoleInternal.h"

using namespace morvel::test;

/// A control class named like the toolkit's ("Gui...Ctrl").
class GuiSampleCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiSampleCtrl);
};
IMPLEMENT_CONOBJECT(GuiSampleCtrl);

/// A class whose name starts with "Ctrl": it derives no profile name.
class CtrlSample : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(CtrlSample);
};
IMPLEMENT_CONOBJECT(CtrlSample);

namespace
{
// The default profile made here has neither the modal nor the tab flag. A test that wants a
// control to be hit by the mouse or reached by Tab must name ModalProfile or TabProfile.
class GuiControlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      makeProfile("TabProfile", "tab = true; canKeyFocus = true;");
      makeProfile("ModalProfile", "modal = true;");
   }

   /// A content control of the canvas that children can be added to.
   GuiControl* content(const std::string& fields = "extent = \"800 600\";")
   {
      GuiControl* root = makeControl(nullptr, nullptr, fields);
      // Becoming the content wakes the root, and children added to it later wake as they are
      // added. That is why the tests can check a child's profile right after makeControl.
      canvas->setContentControl(root);
      return root;
   }
};
} // namespace

TEST_F(GuiControlTest, ParentResizeAppliesEachSizingRule)
{
   struct Case
   {
      const char* horiz;
      S32 x, width;
      S32 oldParent, newParent;
      S32 wantX, wantWidth;
   };
   // For a parent growing from 100 to 150, "width" adds 50 to the size, "left" adds 50 to the
   // position, and "relative" scales both by 1.5. "center" ignores the old position: (151 - 50) /
   // 2 is cut to 50, and (20 - 50) / 2 gives -15. An old parent size of 0 leaves "relative"
   // unchanged, as there is nothing to divide by. In the last row 20 - 50 would be negative, so
   // the minimum width of 8 applies.
   const Case cases[] = {
      {"right", 10, 20, 100, 150, 10, 20},    {"width", 10, 20, 100, 150, 10, 70},
      {"left", 10, 20, 100, 150, 60, 20},     {"center", 0, 50, 100, 151, 50, 50},
      {"relative", 10, 20, 100, 150, 15, 30}, {"relative", 10, 20, 0, 150, 10, 20},
      {"center", 0, 50, 100, 20, -15, 50},    {"width", 10, 20, 100, 50, 10, 8},
   };
   for (const Case& c : cases)
   {
      GuiControl* control = makeControl(nullptr, nullptr,
                                        std::string("horizSizing = ") + c.horiz + "; vertSizing = " + c.horiz +
                                           "; position = \"" + std::to_string(c.x) + " " + std::to_string(c.x) +
                                           "\"; extent = \"" + std::to_string(c.width) + " " +
                                           std::to_string(c.width) + "\";");
      // parentResized is called directly, so no parent control is needed and an old size of 0 can
      // be tried.
      control->parentResized(Point2I(c.oldParent, c.oldParent), Point2I(c.newParent, c.newParent));
      // The vertical names differ from the horizontal ones; "center" and "relative"
      // are shared, the others fall back to 0 on the vertical axis.
      EXPECT_EQ(control->getPosition().x, c.wantX) << c.horiz << " " << c.oldParent << "->" << c.newParent;
      EXPECT_EQ(control->getExtent().x, c.wantWidth) << c.horiz << " " << c.oldParent << "->" << c.newParent;
      control->deleteObject();
   }
}

TEST_F(GuiControlTest, VerticalRulesUseTheirOwnNames)
{
   GuiControl* control = makeControl(nullptr, nullptr, "vertSizing = top; position = \"0 10\"; extent = \"20 20\";");
   // The parent grows by 30 in height only. "top" moves the control by that much, from 10 to 40,
   // and the horizontal position stays 0.
   control->parentResized(Point2I(100, 100), Point2I(100, 130));
   EXPECT_EQ(control->getPosition(), Point2I(0, 40));
   // The rule is written in capitals on purpose: names are matched without regard to case. The
   // height becomes 20 + 30 = 50.
   GuiControl* height = makeControl(nullptr, nullptr, "vertSizing = HEIGHT; extent = \"20 20\";");
   height->parentResized(Point2I(100, 100), Point2I(100, 130));
   EXPECT_EQ(height->getExtent(), Point2I(20, 50));
}

TEST_F(GuiControlTest, ResizeKeepsTheMinimumExtentAndPassesItToChildren)
{
   GuiControl* parent = makeControl(nullptr, nullptr, "extent = \"100 100\";");
   GuiControl* child = makeControl(parent, nullptr, "horizSizing = width; vertSizing = height; extent = \"100 100\";");
   // The requested 4 by 1 is below the default minimum of 8 by 2, so the size is raised to the
   // minimum while the position is taken as given.
   parent->resize(Point2I(5, 6), Point2I(4, 1));
   EXPECT_EQ(parent->getPosition(), Point2I(5, 6));
   EXPECT_EQ(parent->getExtent(), Point2I(8, 2));
   // The child grew by 8 - 100 and 2 - 100, then met its own minimum.
   EXPECT_EQ(child->getExtent(), Point2I(8, 2));
}

TEST_F(GuiControlTest, WakeDerivesTheProfileFromTheClassName)
{
   // The profile has to exist before the control wakes, because that is when the name is looked
   // up.
   makeProfile("GuiSampleProfile");
   GuiControl* root = content();
   GuiSampleCtrl* sample = makeControl<GuiSampleCtrl>(root);
   // The name comes from the class name with "Ctrl" replaced by "Profile", so GuiSampleCtrl looks
   // for GuiSampleProfile.
   EXPECT_STREQ(sample->getControlProfile()->getName(), "GuiSampleProfile");

   // A class starting with "Ctrl" and a plain control (its derived name is
   // "GuiControlProfile", which is a class, not an object) take the default.
   CtrlSample* ctrl = makeControl<CtrlSample>(root);
   EXPECT_STREQ(ctrl->getControlProfile()->getName(), "GuiDefaultProfile");
   GuiControl* plain = makeControl(root);
   EXPECT_STREQ(plain->getControlProfile()->getName(), "GuiDefaultProfile");

   // An object with the derived name that is not a profile is passed over.
   Sim::findObject("GuiSampleProfile")->deleteObject();
   // The lookup by name now finds an object of another class. The type has to be checked before it
   // is used, or a ScriptObject would be read as a profile.
   script("new ScriptObject(GuiSampleProfile);");
   GuiSampleCtrl* second = makeControl<GuiSampleCtrl>(root);
   EXPECT_STREQ(second->getControlProfile()->getName(), "GuiDefaultProfile");
}

TEST_F(GuiControlTest, WakeWithoutAnyProfileFailsAndRemovesTheControl)
{
   // The default profile is the last fallback at wake. With it gone, a plain control has nothing
   // to take.
   Sim::findObject("GuiDefaultProfile")->deleteObject();
   // The failed wake deletes the control, so it is held by a SimObjectPtr, which becomes null
   // then. A raw pointer would dangle at the check below.
   SimObjectPtr<GuiControl> root = makeControl(nullptr);
   canvas->setContentControl(root);
   EXPECT_TRUE(root.isNull());
   EXPECT_EQ(canvas->size(), 0u);
   EXPECT_TRUE(capture.contains("GuiControl::awaken: failed onWake for obj:"));
   // The canvas goes on working.
   EXPECT_FALSE(press(2));
}

TEST_F(GuiControlTest, NamespaceChainSkipsALinkThatFails)
{
   // "Shared" is linked below GuiControl first, so linking it below "Base" fails.
   GuiControl* first = makeControl(nullptr, nullptr, "class = Shared;");
   // A namespace keeps the parent it was first linked to. Shared already hangs below GuiControl
   // because of the first control, so it is left out here and the chain becomes NamedCtl, Base,
   // GuiControl.
   GuiControl* second = makeControl(nullptr, "NamedCtl", "superClass = Base; class = Shared;");
   script("function Base::who(%this) { return \"base\"; }"
          "function Shared::who2(%this) { return \"shared\"; }"
          "function NamedCtl::who3(%this) { return \"named\"; }");
   EXPECT_STREQ(Con::executef(first, 1, "who2"), "shared");
   EXPECT_STREQ(Con::executef(second, 1, "who"), "base");
   // Shared is not in this control's chain, so its method is not found and the call returns an
   // empty string.
   EXPECT_STREQ(Con::executef(second, 1, "who2"), "");
   EXPECT_STREQ(Con::executef(second, 1, "who3"), "named");
   // The failed link must not cut the chain short: the methods of GuiControl are still reached,
   // here returning the default extent.
   EXPECT_STREQ(Con::executef(second, 1, "getExtent"), "64 64");
}

TEST_F(GuiControlTest, HitTestsSkipNonModalInvisibleAndHigherLayers)
{
   GuiControl* root = content();
   GuiControl* modal = makeControl(root, "ModalChild", "profile = ModalProfile; position = \"10 10\"; extent = \"50 50\";");
   GuiControl* plain = makeControl(root, "PlainChild", "position = \"100 10\"; extent = \"50 50\";");
   GuiControl* hidden =
      makeControl(root, "HiddenChild", "profile = ModalProfile; position = \"200 10\"; extent = \"50 50\"; visible = false;");
   GuiControl* upper = makeControl(root, "UpperChild", "profile = ModalProfile; position = \"300 10\"; extent = \"50 50\";");
   // The other children stay on layer 0, so this one alone tells the layer limits in the table
   // apart.
   upper->setLayer(1);
   struct Case
   {
      Point2I point;
      S32 layer;
      GuiControl* want;
   };
   // ModalChild starts at 10 and is 50 wide, so 59 is its last point and 60 already misses. A
   // layer of -1 searches all layers, 0 leaves out UpperChild on layer 1, and 1 includes it. Where
   // no child qualifies the root itself is returned, although its own profile is not modal.
   const Case cases[] = {
      {{20, 20}, -1, modal}, {{9, 20}, -1, root},  {{59, 59}, -1, modal}, {{60, 20}, -1, root},
      {{120, 20}, -1, root}, {{220, 20}, -1, root}, {{320, 20}, -1, upper}, {{320, 20}, 0, root},
      {{320, 20}, 1, upper},
   };
   for (const Case& c : cases)
      EXPECT_EQ(root->findHitControl(c.point, c.layer), c.want) << c.point.x << "," << c.point.y << " layer " << c.layer;
   (void)plain;
   (void)hidden;
}

TEST_F(GuiControlTest, TabOrderRunsBothWaysAndWraps)
{
   GuiControl* root = content();
   GuiControl* a = makeControl(root, "A", "profile = TabProfile;");
   // Box is no tab stop itself, but the walk still goes into it and finds B between A and C.
   GuiControl* box = makeControl(root, "Box");
   GuiControl* b = makeControl(box, "B", "profile = TabProfile;");
   GuiControl* off = makeControl(box, "Off", "profile = TabProfile;");
   GuiControl* c = makeControl(root, "C", "profile = TabProfile;");
   for (GuiControl* control : {a, b, off, c})
      control->setActive(true);
   // Off has the right profile and would come after B. Being inactive is the only reason it is
   // passed over.
   off->setActive(false);

   canvas->setFirstResponder(a);
   // Starting on A, Tab goes to B inside Box, skips Off, goes on to C, wraps to A and reaches B
   // again.
   const GuiControl* forward[] = {b, c, a, b};
   for (const GuiControl* want : forward)
   {
      EXPECT_TRUE(press(2));
      EXPECT_EQ(canvas->getFirstResponder(), want) << want->getName();
   }
   // Shift-Tab goes back; from the first it wraps to the last tab stop in tree order.
   const GuiControl* backward[] = {a, c, b};
   // This loop starts on B, where the forward one ended, so the first step back is A.
   for (const GuiControl* want : backward)
   {
      EXPECT_TRUE(press(2, 0x02));
      EXPECT_EQ(canvas->getFirstResponder(), want) << want->getName();
   }
}

TEST_F(GuiControlTest, DeactivatingTheFocusedControlClearsEveryAncestor)
{
   GuiControl* root = content();
   GuiControl* box = makeControl(root, "Box");
   GuiControl* field = makeControl(box, "Field", "profile = TabProfile;");
   field->setActive(true);
   // Focus is recorded in the canvas and also in each ancestor of the field, as the three checks
   // below show.
   field->becomeFirstResponder();
   ASSERT_EQ(canvas->getFirstResponder(), field);
   ASSERT_EQ(root->getFirstResponder(), field);
   ASSERT_EQ(box->getFirstResponder(), field);
   // An inactive control may not hold the keyboard. Each recorded pointer has to be cleared,
   // because one left in Box or the root would still name the field.
   field->setActive(false);
   EXPECT_EQ(canvas->getFirstResponder(), nullptr);
   EXPECT_EQ(root->getFirstResponder(), nullptr);
   EXPECT_EQ(box->getFirstResponder(), nullptr);
}

TEST_F(GuiControlTest, CommandRunsInsteadOfOnActionWithThisControlSet)
{
   GuiControl* root = content();
   // $ThisControl is set for the time the command runs. Copying it to $ran lets the test compare
   // it with the control's id afterwards.
   GuiControl* withCommand = makeControl(root, "WithCommand", "command = \"$ran = $ThisControl;\";");
   GuiControl* withoutCommand = makeControl(root, "WithoutCommand");
   // The callback is recorded for both controls, so its absence for WithCommand below shows that
   // the command replaced it.
   recordMethod("WithCommand", "onAction");
   recordMethod("WithoutCommand", "onAction");

   withCommand->onAction();
   EXPECT_TRUE(takeCalls().empty()) << "inactive controls take no action";
   withCommand->setActive(true);
   withoutCommand->setActive(true);
   withCommand->onAction();
   withoutCommand->onAction();
   EXPECT_EQ(Con::getIntVariable("$ran"), S32(withCommand->getId()));
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"WithoutCommand.onAction()"});
}

TEST_F(GuiControlTest, ScriptMethodsReadAndSetTheControl)
{
   GuiControl* root = content();
   GuiControl* control = makeControl(root, "Probe", "minExtent = \"3 4\";");
   // The call with the unknown profile name comes before the valid one, so the check for
   // ModalProfile also shows that a failed setProfile does not block the next.
   script("Probe.resize(1, 2, 30, 40); Probe.setVisible(false);"
          "$pos = Probe.getPosition(); $ext = Probe.getExtent(); $min = Probe.getMinExtent();"
          "$awake = Probe.isAwake(); $visible = Probe.isVisible();"
          "Probe.setProfile(NoSuchProfile); Probe.setProfile(ModalProfile);");
   EXPECT_STREQ(Con::getVariable("$pos"), "1 2");
   EXPECT_STREQ(Con::getVariable("$ext"), "30 40");
   EXPECT_STREQ(Con::getVariable("$min"), "3 4");
   EXPECT_STREQ(Con::getVariable("$awake"), "1");
   EXPECT_STREQ(Con::getVariable("$visible"), "0");
   EXPECT_STREQ(control->getControlProfile()->getName(), "ModalProfile");
   // An unknown field and an empty field name are both refused with false, and no dynamic field is
   // created through this path.
   EXPECT_FALSE(control->setStaticField("noSuchField", "1"));
   EXPECT_FALSE(control->setStaticField("", "1"));
   // Field name and value are both matched without regard to case. The value is read back in the
   // spelling of the rule table, "relative", and not as it was written.
   EXPECT_TRUE(control->setStaticField("HORIZSIZING", "Relative"));
   EXPECT_STREQ(control->getDataField(StringTable->insert("horizSizing"), nullptr), "relative");
}
