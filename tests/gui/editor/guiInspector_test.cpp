// The object inspector: the form's groups and rows, refreshing against rebuilding,
// applying edits element by element, drop-downs of profiles and datablocks, escapes,
// remembered collapse states, delete-button commands, and objects or editors that
// script deletes while apply runs.
#include "audio/audioProfile.h"
#include "console/consoleTypes.h"
#include "gui/containers/guiPaneCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiPopUpCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/harness/guiTest.h"

#include <algorithm>

using namespace morvel::test;

/// A control with a three-element field and a sound field outside any group, and a
/// group of its own.
class InspectTestCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   // Registration order decides the panes: "values" and "sound" are added while no group is open
   // and land in "General", while "caption" sits between addGroup and endGroup and lands in
   // "Extra".
   static void initPersistFields()
   {
      Parent::initPersistFields();
      addField("values", TypeS32, Offset(mValues, InspectTestCtrl), 3);
      addField("sound", TypeAudioProfilePtr, Offset(mSound, InspectTestCtrl));
      addGroup("Extra");
      addField("caption", TypeCaseString, Offset(mCaption, InspectTestCtrl));
      endGroup("Extra");
   }
   DECLARE_CONOBJECT(InspectTestCtrl);

   // Three different defaults let a test tell which element an editor shows and which one an apply
   // changed.
   S32 mValues[3] = {1, 2, 3};
   SimObjectPtr<AudioProfile> mSound;
   const char* mCaption = "";
};
IMPLEMENT_CONOBJECT(InspectTestCtrl);

namespace
{
// Puts an inspector and a target control side by side under an awake root. The helpers look up
// editors, panes and labels anew on each call, because an inspect may rebuild the form and replace
// its controls.
class InspectorTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12;");
      makeProfile("Beta");
      // The lower-case name tests the sorting: descending without regard to case it comes last,
      // after Beta, while a comparison by character code would put it first.
      makeProfile("alpha");
      root = makeControl(nullptr, "Root", "extent = \"800 600\";");
      canvas->setContentControl(root);
      inspector = makeControl<GuiInspector>(root, "Insp", "extent = \"300 600\";");
      target = makeControl<InspectTestCtrl>(root, "Target", "profile = Beta;");
      ASSERT_TRUE(inspector && target);
   }

   /// The editor of a field element, by the name the inspector gives it.
   GuiControl* editorOf(const char* field, S32 type, S32 element = 0, SimObject* object = nullptr)
   {
      // Must match the inspector's own naming: object id, field, type number and element. For an
      // object with id 1500 and a type number of 4, values[2] would be "Inspector1500_values4_2".
      const std::string name = "Inspector" + std::to_string((object ? object : target)->getId()) + "_" + field +
                               std::to_string(type) + "_" + std::to_string(element);
      GuiControl* editor = nullptr;
      Sim::findObject(name.c_str(), editor);
      return editor;
   }
   // Looks at the inspector's direct children and skips those that are not panes, such as the
   // header with its buttons.
   std::vector<std::string> paneCaptions()
   {
      std::vector<std::string> captions;
      for (SimObject* child : *inspector)
      {
         if (dynamic_cast<GuiPaneControl*>(child))
            captions.push_back(child->getDataField("caption", nullptr));
      }
      return captions;
   }
   // Returns null when no pane has the caption. The tests use the result unchecked, so a caption
   // must be one the current form has.
   GuiPaneControl* pane(const char* caption)
   {
      for (SimObject* child : *inspector)
      {
         if (GuiPaneControl* found = dynamic_cast<GuiPaneControl*>(child);
             found && std::string(found->getDataField("caption", nullptr)) == caption)
            return found;
      }
      return nullptr;
   }
   /// The texts of a pane's grid cells, in order.
   static std::vector<std::string> labels(GuiPaneControl* pane)
   {
      std::vector<std::string> texts;
      // The pane's first child is its grid, whose cells alternate between label and editor;
      // stepping by two visits the labels only.
      GuiControl* grid = static_cast<GuiControl*>(pane->first());
      for (U32 i = 0; i < grid->size(); i += 2)
      {
         // A control may have no script value, and a std::string must not be built from null.
         const char* text = static_cast<GuiControl*>(grid->at(i))->getScriptValue();
         texts.push_back(text ? text : "");
      }
      return texts;
   }

   GuiControl* root = nullptr;
   GuiInspector* inspector = nullptr;
   InspectTestCtrl* target = nullptr;
};
} // namespace

TEST_F(InspectorTest, GroupsRowsAndTheGeneralPane)
{
   // The class does not declare "bonus", so the assignment makes it a dynamic field.
   script("Target.bonus = 5; Insp.inspect(Target);");
   EXPECT_EQ(paneCaptions(), (std::vector<std::string>{"Parent", "General", "Extra", "Dynamic Fields"}));
   EXPECT_EQ(labels(pane("General")), (std::vector<std::string>{" values[0]", " values[1]", " values[2]", " sound"}));
   EXPECT_EQ(labels(pane("Extra")), (std::vector<std::string>{" caption"}));
   // The empty second label belongs to the "Add..." row that ends this pane, so a form with n
   // dynamic fields has n + 1 labels here.
   EXPECT_EQ(labels(pane("Dynamic Fields")), (std::vector<std::string>{"bonus", ""}));
   EXPECT_STREQ(editorOf("values", TypeS32, 2)->getScriptValue(), "3");
   // The header's buttons and the "Add..." row call script on the inspector.
   EXPECT_STREQ(static_cast<GuiControl*>(static_cast<GuiControl*>(inspector->first())->first())->getCommand(),
                (std::to_string(inspector->getId()) + ".expandAll();").c_str());
}

TEST_F(InspectorTest, OneElementOfThreeIsAppliedAlone)
{
   script("Insp.inspect(Target);");
   // This changes only the editor's text; the target keeps its 2 until the apply.
   editorOf("values", TypeS32, 1)->setScriptValue("9");
   script("Insp.apply(\"\");");
   EXPECT_EQ(std::vector<S32>(target->mValues, target->mValues + 3), (std::vector<S32>{1, 9, 3}));
   EXPECT_STREQ(target->getName(), "Target");
   // The argument of apply is the object's new name. The empty one above left the name alone.
   script("Insp.apply(Renamed);");
   EXPECT_STREQ(target->getName(), "Renamed");
}

TEST_F(InspectorTest, RefreshKeepsTheFormUntilDynamicFieldsChange)
{
   script("Target.note = a; Insp.inspect(Target);");
   GuiControl* before = editorOf("caption", TypeCaseString);
   // The id is kept rather than relying on the pointer, because a rebuild deletes the old editor
   // and a new control could reuse its address.
   const SimObjectId beforeId = before->getId();
   script("Target.caption = \"new text\"; Insp.inspect(Target);");
   GuiControl* refreshed = editorOf("caption", TypeCaseString);
   EXPECT_EQ(refreshed->getId(), beforeId);
   EXPECT_STREQ(refreshed->getScriptValue(), "new text");
   // A second dynamic field changes the set of rows, so new values alone are not enough and the
   // form is built again with new controls.
   script("Target.other = b; Insp.inspect(Target);");
   EXPECT_NE(editorOf("caption", TypeCaseString)->getId(), beforeId);
   EXPECT_EQ(labels(pane("Dynamic Fields")).size(), 3u);
}

TEST_F(InspectorTest, NullEntriesAndSortedNameLists)
{
   // The names are created in neither sorted order and differ in case, so the expected list can
   // come only from sorting. Quiet is of another class and must not appear among the sounds.
   script("datablock AudioProfile(SoundB) { n = 1; }; datablock AudioProfile(soundA) { n = 1; };"
          "datablock AudioProfile(SoundC) { n = 1; }; datablock AudioDescription(Quiet) { n = 1; };"
          "Target.sound = SoundB; Insp.inspect(Target);");
   auto entries = [](GuiPopUpMenuCtrl* menu) {
      std::vector<std::string> texts;
      for (S32 i = 0; i < menu->getEntryCount(); i++)
         texts.push_back(menu->getEntry(i).text);
      return texts;
   };
   // Named objects of the field's class only, descending, letter case ignored.
   GuiPopUpMenuCtrl* sound = dynamic_cast<GuiPopUpMenuCtrl*>(editorOf("sound", TypeAudioProfilePtr));
   // The cast gives null if the editor is missing or is not a drop-down, and the lines below would
   // then dereference it.
   ASSERT_NE(sound, nullptr);
   EXPECT_EQ(entries(sound), (std::vector<std::string>{"<NULL>", "SoundC", "SoundB", "soundA"}));
   EXPECT_STREQ(sound->getScriptValue(), "SoundB");
   GuiPopUpMenuCtrl* profile = dynamic_cast<GuiPopUpMenuCtrl*>(editorOf("profile", TypeGuiProfile));
   ASSERT_NE(profile, nullptr);
   EXPECT_EQ(entries(profile), (std::vector<std::string>{"<NULL>", "GuiDefaultProfile", "Beta", "alpha"}));
   EXPECT_STREQ(profile->getScriptValue(), "Beta");
   // Choosing "<NULL>" empties the field; an empty field shows "<NULL>".
   sound->setSelectedById(-1);
   script("Insp.apply(\"\");");
   EXPECT_EQ(target->mSound, nullptr);
   // The same menu pointer is used after the apply, so this also depends on the apply keeping the
   // form's controls.
   EXPECT_STREQ(sound->getScriptValue(), "<NULL>");
}

TEST_F(InspectorTest, EscapesSurviveAnApplyWithoutEdits)
{
   // The stored text holds a real backslash followed by t, not a tab, and then two backslashes.
   // Inspecting and applying must neither turn them into the characters they stand for nor double
   // them. One field is dynamic and the other declared, so both kinds are covered.
   target->setDataField("note", nullptr, "a\\tb\\\\c");
   target->setDataField("caption", nullptr, "x\\ny");
   script("Insp.inspect(Target); Insp.apply(\"\");");
   EXPECT_STREQ(target->getDataField("note", nullptr), "a\\tb\\\\c");
   EXPECT_STREQ(target->getDataField("caption", nullptr), "x\\ny");
}

TEST_F(InspectorTest, CollapseStatesAreRememberedPerClass)
{
   script("Insp.inspect(Target);");
   pane("Extra")->setCollapsed(true);
   pane("Dynamic Fields")->setCollapsed(true);
   pane("General")->setCollapsed(true);
   GuiControl* plain = makeControl(root, "Plain");
   script("Insp.inspect(Plain);");
   // Another class keeps its own states.
   EXPECT_FALSE(pane("Parent")->isCollapsed());
   // This pane has the same caption as the one collapsed above, so the state must be kept by class
   // and not by caption alone.
   EXPECT_FALSE(pane("Dynamic Fields")->isCollapsed());
   InspectTestCtrl* second = makeControl<InspectTestCtrl>(root, "Second");
   script("Insp.inspect(Second);");
   EXPECT_TRUE(pane("Extra")->isCollapsed());
   EXPECT_TRUE(pane("Dynamic Fields")->isCollapsed());
   // The general pane was collapsed too, but its state is not carried over to the next object.
   EXPECT_FALSE(pane("General")->isCollapsed());
   EXPECT_FALSE(pane("Parent")->isCollapsed());
   // Put back for the other tests: class records outlive a test.
   pane("Extra")->setCollapsed(false);
   pane("Dynamic Fields")->setCollapsed(false);
   script("Insp.inspect(Plain);");
   (void)plain;
   (void)second;
}

TEST_F(InspectorTest, DeleteButtonsGetCommandsOnlyForPlainNames)
{
   target->setDataField("plain_1", nullptr, "v");
   // Pasted into a button's script command, this name would end the string early and add a
   // statement of its own, so its button must have an empty command.
   target->setDataField("odd\";quit();//", nullptr, "w");
   script("Insp.inspect(Target);");
   std::vector<std::string> commands;
   GuiControl* grid = static_cast<GuiControl*>(pane("Dynamic Fields")->first());
   // Starts at the first editor cell and stops before the "Add..." row: with three rows the grid
   // has 6 cells, and i takes the values 1 and 3.
   for (U32 i = 1; i + 2 < grid->size(); i += 2)
   {
      GuiControl* holder = static_cast<GuiControl*>(grid->at(i));
      commands.push_back(static_cast<GuiControl*>(holder->first())->getCommand());
   }
   // Sorting makes the comparison independent of the order in which dynamic fields are listed; the
   // empty command comes first.
   std::sort(commands.begin(), commands.end());
   const std::string id = std::to_string(target->getId()), insp = std::to_string(inspector->getId());
   EXPECT_EQ(commands, (std::vector<std::string>{"", id + ".plain_1 = \"\";" + insp + ".inspect(" + id + ");"}));
}

TEST_F(InspectorTest, ApplyStopsWhenScriptDeletesTheObject)
{
   // The control's wake runs during apply and deletes it.
   InspectTestCtrl* victim = makeControl<InspectTestCtrl>(root, "Victim");
   // The flag is set only after the inspect, so that the victim lives until the apply wakes it.
   script("function Victim::onWake(%this) { if ($deleteOnWake) %this.delete(); }"
          "Insp.inspect(Victim); $deleteOnWake = true;");
   editorOf("caption", TypeCaseString, 0, victim)->setScriptValue("changed");
   script("Insp.apply(\"\"); $deleteOnWake = false;");
   EXPECT_EQ(Sim::findObject("Victim"), nullptr);
   // The inspector has to let go of the deleted object; the victim pointer must not be used from
   // here on.
   EXPECT_EQ(inspector->getInspectedObject(), nullptr);
   // The next apply only tears the form down.
   script("Insp.apply(\"\");");
   EXPECT_EQ(inspector->size(), 0u);
}

TEST_F(InspectorTest, ApplyWarnsForDeletedEditorsAndSurvivesAFailedWake)
{
   script("Insp.inspect(Target);");
   // Deletes one editor behind the inspector's back, so the apply finds no control for "caption"
   // and has to warn instead of using it.
   editorOf("caption", TypeCaseString)->deleteObject();
   // A profile that cannot wake the control: its wake fails during apply.
   editorOf("profile", TypeGuiProfile)->setScriptValue("NoSuchProfile");
   script("GuiDefaultProfile.delete(); Insp.apply(\"\");");
   EXPECT_TRUE(capture.contains("Lost edit control!"));
   EXPECT_NE(Sim::findObject("Target"), nullptr);
}

TEST_F(InspectorTest, CallbacksOfTheFormsControlsCannotRebuildOrDeleteItUnderConstruction)
{
   // Every label's creation asks for another form, and at last deletes the inspector.
   makeControl(root, "Other");
   // The global works as a switch and a counter: the hook runs only while it is not zero, and once
   // it has passed 5 a label's creation deletes the inspector. It is set back to 0 afterwards so
   // that labels made later do nothing.
   script("function GuiTextCtrl::onAdd(%this) { if ($formHook) { Insp.inspect(Other); Insp.apply(x);"
          " if ($formHook++ > 5) Insp.delete(); } }"
          "$formHook = 1; Insp.inspect(Target); $formHook = 0;");
   EXPECT_EQ(Sim::findObject("Insp"), nullptr);
   // The nested apply(x) would have renamed the target, so the unchanged name shows that it was
   // refused while the form was being built.
   EXPECT_STREQ(target->getName(), "Target");
}
