/*
 * Scans a small scratch tree for files and directories, checking depth limits, excluded names,
 * name patterns and symbolic links. A fixture rebuilds the tree for each test. The excluded names
 * and their loader are shared by the whole process, so they have to be cleared again before
 * another test runs.
 */
#include "core/fileScan.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "harness/scratchDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unistd.h>

namespace
{
class FileScan : public testing::Test
{
protected:
   void SetUp() override
   {
      StringTableClass::create();
      for (const char* name : { "top.cs", "art/a.png", "art/deep/b.png", ".svn/entries", "art/CVS/Root" })
         dir.writeFile(name, "x");
   }
   void TearDown() override { Platform::clearExcludedDirectories(); }

   std::set<std::string> scan(S32 depth)
   {
      Vector<FileInfo> files;
      EXPECT_TRUE(Platform::collectFiles(dir.path().c_str(), files, depth));
      std::set<std::string> names;
      // pFullPath holds only the folder. Cutting off the scratch root leaves names such as
      // "/art/a.png" that do not depend on where the tree lies.
      for (const FileInfo& info : files)
         names.insert(std::string(info.pFullPath).substr(dir.path().size()) + "/" + info.pFileName);
      return names;
   }

   ScratchDir dir;
};
}

TEST_F(FileScan, DepthAndExcludedDirectories)
{
   EXPECT_EQ(scan(0), (std::set<std::string>{ "/top.cs" }));
   // Depth counts the levels below the root: 1 enters .svn and art, but not art/deep or art/CVS.
   EXPECT_EQ(scan(1), (std::set<std::string>{ "/top.cs", "/.svn/entries", "/art/a.png" }));
   EXPECT_EQ(scan(-1).size(), 5u); // nothing excluded: every folder is entered

   Platform::addExcludedDirectory(".svn");
   Platform::addExcludedDirectory("CVS");
   EXPECT_EQ(scan(-1), (std::set<std::string>{ "/top.cs", "/art/a.png", "/art/deep/b.png" }));

   Vector<FileInfo> files;
   EXPECT_FALSE(Platform::collectFiles((dir / "none").c_str(), files, -1));
   EXPECT_TRUE(files.empty());
}

TEST_F(FileScan, PatternsAndSpellingOnDisk)
{
   Vector<FileInfo> files;
   EXPECT_TRUE(Platform::collectFilesRecursive((dir / "ART").c_str(), "*.PNG", files, -1));
   ASSERT_EQ(files.size(), 1u); // subdirectories must match the pattern to be entered
   // The root was asked for as "ART", yet the result carries the spelling found on disk.
   EXPECT_EQ(std::string(files[0].pFullPath), dir / "art");
   EXPECT_STREQ(files[0].pFileName, "a.png");
   EXPECT_EQ(files[0].fileSize, 1u);
   // Finding no match returns false, just as a missing root does.
   EXPECT_FALSE(Platform::collectFilesRecursive(dir.path().c_str(), "*.wav", files, -1));
}

TEST_F(FileScan, Directories)
{
   Platform::setExcludedDirectoryLoader([] { Platform::clearExcludedDirectories(); Platform::addExcludedDirectory("CVS"); });
   Vector<const char*> dirs;
   // The last argument leaves out the root and makes paths relative when true. Here it is false,
   // so the root comes first and paths are absolute.
   ASSERT_TRUE(Platform::collectDirectories(dir.path().c_str(), dirs, 1, false));
   ASSERT_EQ(dirs.size(), 3u);
   EXPECT_EQ(std::string(dirs[0]), dir.path());
   EXPECT_EQ(std::string(dirs[1]), dir / ".svn");
   EXPECT_EQ(std::string(dirs[2]), dir / "art");

   dirs.clear();
   ASSERT_TRUE(Platform::collectDirectories(dir.path().c_str(), dirs, -1, true));
   std::set<std::string> relative(dirs.begin(), dirs.end());
   EXPECT_EQ(relative, (std::set<std::string>{ "/.svn", "/art", "/art/deep" }));
   // The loader fills the list for the scan, and the names are gone again afterwards.
   EXPECT_FALSE(Platform::isExcludedDirectory("CVS"));

   dirs.clear();
   ASSERT_TRUE(Platform::collectDirectories((dir.path() + "/").c_str(), dirs, 0, false));
   ASSERT_EQ(dirs.size(), 1u);
   // The loader outlives the fixture, and TearDown clears only the names.
   Platform::setExcludedDirectoryLoader(nullptr);
}

TEST_F(FileScan, LinksBackUpTheTreeAreNotFollowedRound)
{
   // Link targets are relative to the link's own folder, so "up" and "top" both lead to the
   // scratch root, while "sideways" leads to art/deep.
   ASSERT_EQ(::symlink("..", (dir / "art/up").c_str()), 0);
   ASSERT_EQ(::symlink("../..", (dir / "art/deep/top").c_str()), 0);
   ASSERT_EQ(::symlink("deep", (dir / "art/sideways").c_str()), 0);
   // The link to a sibling is followed once; the links to ancestors never.
   EXPECT_EQ(scan(-1).size(), 6u);

   Vector<const char*> dirs;
   ASSERT_TRUE(Platform::collectDirectories(dir.path().c_str(), dirs, -1, true));
   std::set<std::string> relative(dirs.begin(), dirs.end());
   EXPECT_EQ(relative, (std::set<std::string>{ "/.svn", "/art", "/art/CVS", "/art/deep", "/art/sideways" }));
}
