// The class drop-down of the GUI editor: every creatable control class, sorted, found
// from the class records without building instances.
#include "gui/editor/guiControlListPopUp.h"
#include "gui/harness/guiTest.h"

#include <algorithm>

using namespace morvel::test;

namespace
{
class ControlListTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12;");
   }
};
} // namespace

TEST_F(ControlListTest, ListsCreatableChildControlClassesSortedUnderItsLabel)
{
   GuiControlListPopUp* list = makeControl<GuiControlListPopUp>(nullptr, "Classes", "text = \"New control...\";");
   ASSERT_NE(list, nullptr);
   EXPECT_STREQ(list->getText(), "New control...");
   std::vector<std::string> names;
   for (S32 i = 0; i < list->getEntryCount(); i++)
      names.push_back(list->getEntry(i).text);
   for (const char* wanted : {"GuiControl", "GuiButtonCtrl", "GuiEditCtrl", "GuiMenuBar", "GuiPopUpMenuCtrl",
                              "GuiControlListPopUp"})
      EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
   for (const char* unwanted : {"SimObject", "SimGroup", "GuiControlProfile", "GuiCursor", "ScriptObject", "GuiCanvas"})
      EXPECT_EQ(std::find(names.begin(), names.end(), unwanted), names.end()) << unwanted;
   EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return Platform::stricmp(a.c_str(), b.c_str()) < 0;
   }));
   // Nothing was built to find them: the one canvas is still the canvas.
   EXPECT_EQ(GuiCanvas::get(), canvas);
}
