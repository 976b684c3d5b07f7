/*
 * Drives a directory file list through script calls and checks its rows, ids, path and filter. The
 * fixture writes a small folder tree before it adds the list to a live canvas, because waking
 * makes the list scan the working directory. The tests then call setPath and compare the rows as
 * one id:name string. A setPath that is refused or fails returns false and leaves the earlier rows
 * standing, so those tests first fill the list with a known result.
 */
#include "gui/controls/guiDirectoryFileListCtrl.h"
#include "gui/harness/guiTest.h"

#include "core/fileScan.h"

using namespace morvel::test;

namespace
{
/// A list named Files, awake, over a working directory holding pics/ with five files
/// (scanned in name order) and a subdirectory.
class DirectoryFileList : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12;");
      for (const char* name : {"a.png", "b.txt", "c.png", "d.JPG", "noext", "sub/inner.png"})
         scratch.writeFile(std::string("pics/") + name, "x");
      scratch.writeFile("top.cs", "x");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      list = makeControl<GuiDirectoryFileListCtrl>(root, "Files");
      ASSERT_TRUE(list && list->isAwake());
   }

   /// "id:name|..." of the rows.
   std::string rows() const
   {
      std::string text;
      for (S32 i = 0; i < list->getRowCount(); ++i)
         text += (i ? "|" : "") + std::to_string(list->getEntry(i).id) + ":" + list->getEntry(i).text;
      return text;
   }

   GuiControl* root = nullptr;
   GuiDirectoryFileListCtrl* list = nullptr;
};
} // namespace

TEST_F(DirectoryFileList, ListsMatchingFilesWithIdsCountingTheScan)
{
   // The scan of pics is a.png 0, b.txt 1, c.png 2, d.JPG 3, noext 4. With both patterns d.JPG
   // gets 3 + 2 matches before it = 5; with "*.*" it gets 3 + 3 = 6. Matching ignores case, "*.*"
   // needs a dot and so drops noext, and it is also the filter when none is given. Files in sub
   // are not listed from pics.
   const struct
   {
      const char* call;
      const char* rows;
      const char* directory = "pics"; // the path it keeps, below the working directory
   } cases[] = {
      // An id is the file's place in the scan plus the matching files before it.
      {"Files.setPath(\"pics\", \"*.png\")", "0:a.png|3:c.png"},
      {"Files.setPath(\"pics\", \"*.png *.jpg\")", "0:a.png|3:c.png|5:d.JPG"},
      {"Files.setPath(\"pics\", \"*.*\")", "0:a.png|2:b.txt|4:c.png|6:d.JPG"},
      {"Files.setPath(\"pics\")", "0:a.png|2:b.txt|4:c.png|6:d.JPG"},
      {"Files.setPath(\"pics/\", \"*.png\")", "0:a.png|3:c.png"},
      {"Files.setPath(\"/pics\", \"*.png\")", "0:a.png|3:c.png"},
      {"Files.setPath(\"pics/sub\", \"*.png\")", "0:inner.png", "pics/sub"},
   };
   for (const auto& c : cases)
   {
      script(std::string("$ok = ") + c.call + ";");
      EXPECT_TRUE(Con::getBoolVariable("$ok")) << c.call;
      EXPECT_EQ(rows(), c.rows) << c.call;
      // A leading or trailing slash is dropped, so "/pics" and "pics/" are kept as the same path
      // as "pics".
      EXPECT_EQ(list->getCurrentPath(), scratch / c.directory) << c.call;
   }
}

TEST_F(DirectoryFileList, PathsThatLeaveTheGameFoldersAreRefusedAndKeepTheRows)
{
   script("Files.setPath(\"pics\", \"*.png\");");
   // "pics/sub/.." would lead back to pics and is still refused, so staying inside the working
   // directory at the end is not enough. The four backslashes are escaped once for C++ and once
   // for the script, which leaves one in the path.
   for (const char* path : {"..", "../..", "/..", "pics/../..", "pics/sub/..", "pics\\\\..", "c:/pics"})
   {
      // Emptied on each pass, so the message found below belongs to this path and not to an
      // earlier one.
      capture.clear();
      script(std::string("$ok = Files.setPath(\"") + path + "\");");
      EXPECT_FALSE(Con::getBoolVariable("$ok")) << path;
      EXPECT_TRUE(capture.contains("GuiDirectoryFileListCtrl::setPath: refusing to list")) << path;
      EXPECT_EQ(rows(), "0:a.png|3:c.png") << path;
   }
}

TEST_F(DirectoryFileList, AMissingDirectoryKeepsTheRows)
{
   script("Files.setPath(\"pics\", \"*.png\"); $ok = Files.setPath(\"nowhere\");");
   EXPECT_FALSE(Con::getBoolVariable("$ok"));
   EXPECT_EQ(rows(), "0:a.png|3:c.png");
   // The failed call named no filter, yet the old one is not replaced by the default: path errors
   // are found before the filter is stored.
   EXPECT_STREQ(list->getFilter(), "*.png");
}

TEST_F(DirectoryFileList, WakingListsTheWorkingDirectoryWithEveryFile)
{
   EXPECT_STREQ(list->getCurrentPath(), Platform::getCurrentDirectory());
   EXPECT_EQ(rows(), "0:top.cs");
   script("Files.setPath(\"pics\", \"*.png\");");
   // Removing the list puts it to sleep and adding it again wakes it, which drops the path and
   // filter set by script.
   root->removeObject(list);
   root->addObject(list);
   EXPECT_STREQ(list->getFilter(), "*.*");
   EXPECT_EQ(rows(), "0:top.cs");
}

TEST_F(DirectoryFileList, SelectedFile)
{
   // Row 1 is c.png, whose id is 3: the selection goes by row index, not by id. With nothing
   // selected the name is empty.
   script("Files.setPath(\"pics\", \"*.png\"); $none = Files.getSelectedFile();"
          "Files.setSelectedRow(1); $chosen = Files.getSelectedFile();");
   EXPECT_STREQ(Con::getVariable("$none"), "");
   EXPECT_STREQ(Con::getVariable("$chosen"), "c.png");
}
