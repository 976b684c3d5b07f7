#include "gui/controls/guiDirectoryTreeCtrl.h"
#include "gui/controls/treeViewTest.h"
#include "platformSDL/keyCodes.h"

#include "core/resManager.h"

using namespace morvel::test;

namespace
{
/// A directory tree named Dirs in a scroll view, over mod folders game (with art,
/// data, data/sounds and, unread at first, data/sounds/deep/deeper) and bare (no
/// subdirectories).
class DirectoryTree : public TreeViewTest
{
protected:
   void SetUp() override
   {
      TreeViewTest::SetUp();
      for (const char* file : {"game/art/a.png", "game/data/sounds/deep/deeper/x.wav", "bare/main.cs", "lone/x.cs"})
         scratch.writeFile(file, "x");
      gResourceManager->setModPaths("game;bare");
      GuiControl* root = canvas->getContentControl();
      GuiScrollCtrl* dirView = makeControl<GuiScrollCtrl>(root, nullptr, "position = \"400 0\"; extent = \"300 300\";");
      dirs = makeControl<GuiDirectoryTreeCtrl>(dirView, "Dirs", "profile = TreeProfile;");
      ASSERT_TRUE(dirs && dirs->isAwake());
      for (const char* callback : {"onSelectPath", "onSelect", "onInspect"})
         recordMethod("Dirs", callback);
   }

   /// Every item's value, depth first, with "+" for an expanded item and "*" for one
   /// whose subdirectories are not read yet.
   std::string values() const
   {
      std::string text;
      appendValues(dirs->getRootItem(), text);
      return text;
   }

   void appendValues(const Item* item, std::string& text) const
   {
      for (; item; item = item->next)
      {
         text += (text.empty() ? "" : "|") + item->value + (dirs->isExpanded(item) ? "+" : "") +
                 (item->has(Item::VirtualParent) ? "*" : "");
         appendValues(item->child, text);
      }
   }

   S32 idOf(const char* value) const
   {
      for (S32 id = 1; id <= dirs->getItemCount(); ++id)
         if (const Item* item = dirs->getItem(id); item && item->value == value)
            return id;
      return 0;
   }

   GuiDirectoryTreeCtrl* dirs = nullptr;
};
} // namespace

TEST_F(DirectoryTree, ModFoldersTwoLevelsDeep)
{
   EXPECT_EQ(values(), "game|game/art|game/data|game/data/sounds*|bare");
   EXPECT_EQ(dirs->getItem(idOf("game/data/sounds"))->text, "sounds");
   EXPECT_EQ(eval("Dirs.getSelectedPath()"), "");
}

TEST_F(DirectoryTree, AddingAKnownPathAddsNothingAndCollapses)
{
   dirs->setExpanded(dirs->getItem(idOf("game/data")), true);
   const S32 count = dirs->getItemCount();
   dirs->addPathToTree("game/data");
   dirs->addPathToTree("game/DATA");
   EXPECT_EQ(dirs->getItemCount(), count);
   // Named last, data is collapsed again and waits to be read (it has subdirectories).
   EXPECT_EQ(values(), "game|game/art|game/data*|game/data/sounds*|bare");
}

TEST_F(DirectoryTree, SelectingAPathTellsTheScript)
{
   takeCalls();
   EXPECT_EQ(eval("Dirs.setSelectedPath(\"game/data\")"), "0");
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"Dirs.onSelectPath(game/data)"});
   EXPECT_EQ(eval("Dirs.getSelectedPath()"), "game/data");
   EXPECT_EQ(dirs->getSelectedItemId(), 0) << "the tree's own selection id is not recorded";
   // Shown expanded, data was read two levels down.
   EXPECT_EQ(values(), "game+|game/art|game/data+|game/data/sounds|game/data/sounds/deep*|bare");
}

TEST_F(DirectoryTree, AnUnreadDirectoryIsListedOnceWhenExpanded)
{
   script("Dirs.selectItem(" + std::to_string(idOf("game/data/sounds")) + ");");
   const S32 count = dirs->getItemCount();
   GuiEvent right;
   right.keyCode = KEY_RIGHT;
   GuiEvent left;
   left.keyCode = KEY_LEFT;
   dirs->onKeyDown(right);
   EXPECT_EQ(dirs->getItemCount(), count + 2);
   EXPECT_EQ(values(), "game+|game/art|game/data+|game/data/sounds+|game/data/sounds/deep|"
                       "game/data/sounds/deep/deeper|bare");
   dirs->onKeyDown(left);
   dirs->onKeyDown(right);
   EXPECT_EQ(dirs->getItemCount(), count + 2);
}

TEST_F(DirectoryTree, ModListsAndPathsThatAreSkipped)
{
   // A trailing ";" ends the list and empty pieces name nothing; a mod folder without
   // subdirectories is one item.
   dirs->addModPaths(";;lone;");
   EXPECT_EQ(values(), "game|game/art|game/data|game/data/sounds*|bare|lone");

   const std::string longPath = "game/" + std::string(600, 'x');
   capture.clear();
   dirs->addPathToTree(longPath.c_str());
   dirs->addModPaths(std::string(600, 'm').c_str());
   EXPECT_EQ(values(), "game|game/art|game/data|game/data/sounds*|bare|lone");
   EXPECT_EQ(capture.messages().size(), 2u);
   EXPECT_TRUE(capture.contains("too long"));
}

TEST_F(DirectoryTree, ATrailingSlashEndsThePath)
{
   const S32 count = dirs->getItemCount();
   for (const char* path : {"game/data/", "game/", "", "/"})
      dirs->addPathToTree(path);
   EXPECT_EQ(dirs->getItemCount(), count);
   dirs->addPathToTree("new/");
   EXPECT_EQ(values(), "game|game/art|game/data*|game/data/sounds*|bare|new");
}
