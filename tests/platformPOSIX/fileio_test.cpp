/*
 * Exercises the file layer on a real file system, with each test working inside its own
 * ScratchDir. File objects are checked for their open modes, positions and end-of-stream status;
 * the Platform functions for queries, path creation, listing and deletion. Much of it concerns
 * names: a path written in another letter case must still find the existing file, which the layer
 * does by reading directories and keeping their listings. The last test checks that a kept listing
 * does not hide files made later.
 */
#include "harness/scratchDir.h"
#include "platform/platformFile.h"

#include <gtest/gtest.h>

#include <string>
#include <fcntl.h>
#include <sys/stat.h>

TEST(PosixFile, OpenModes)
{
   ScratchDir dir;
   File f;
   EXPECT_EQ(f.getStatus(), File::Closed);
   EXPECT_EQ(f.open((dir / "missing").c_str(), File::Read), File::IOError);
   EXPECT_EQ(f.open((dir / "made").c_str(), File::ReadWrite), File::Ok);
   EXPECT_TRUE(f.hasCapability(File::FileRead) && f.hasCapability(File::FileWrite));
   EXPECT_EQ(f.write(3, "abc"), File::Ok);
   EXPECT_EQ(f.close(), File::Closed);
   EXPECT_EQ(dir.readFile("made"), "abc");

   // Write-append keeps the contents and starts at 0.
   EXPECT_EQ(f.open((dir / "made").c_str(), File::WriteAppend), File::Ok);
   // Appending is up to the caller, who has to move to the end before writing.
   EXPECT_EQ(f.getPosition(), 0u);
   EXPECT_EQ(f.getSize(), 3u);
   // The File is still open from the line before; open must let go of that file itself. Write mode
   // then empties the file, so its size drops from 3 to 0.
   EXPECT_EQ(f.open((dir / "made").c_str(), File::Write), File::Ok);
   EXPECT_EQ(f.getSize(), 0u);
   // POSIX lets a directory be opened for reading, so the layer has to turn it down itself.
   EXPECT_EQ(f.open(dir.path().c_str(), File::Read), File::IOError);
}

TEST(PosixFile, ReadingPastTheEnd)
{
   ScratchDir dir;
   dir.writeFile("eight", "12345678");
   File f;
   ASSERT_EQ(f.open((dir / "eight").c_str(), File::Read), File::Ok);
   char out[10];
   U32 got = 99;
   // Asking for 10 of 8 bytes delivers the 8 and reports EOS, so a caller must look at the count
   // and not just at the status.
   EXPECT_EQ(f.read(10, out, &got), File::EOS);
   EXPECT_EQ(got, 8u);
   EXPECT_EQ(f.read(1, out, &got), File::EOS);
   EXPECT_EQ(got, 0u);
   // Moving back inside the file clears the end-of-stream status, and reading works again.
   EXPECT_EQ(f.setPosition(2), File::Ok);
   EXPECT_EQ(f.read(2, out, &got), File::Ok);
   EXPECT_EQ(std::string(out, 2), "34");
   // Position 8 equals the size: the status is EOS, yet the move takes place, as the relative step
   // of -2 below lands on 6.
   EXPECT_EQ(f.setPosition(8), File::EOS);
   EXPECT_EQ(f.setPosition(-2, false), File::Ok);
   EXPECT_EQ(f.getPosition(), 6u);
}

TEST(PosixFiles, FileQueries)
{
   ScratchDir dir;
   dir.writeFile("sub/file.txt", "hello");
   const std::string file = dir / "sub/file.txt";
   EXPECT_TRUE(Platform::isFile(file.c_str()));
   EXPECT_FALSE(Platform::isFile((dir / "sub").c_str()));
   EXPECT_FALSE(Platform::isFile(""));
   EXPECT_FALSE(Platform::isFile(nullptr));
   EXPECT_TRUE(Platform::isDirectory((dir / "sub").c_str()));
   EXPECT_EQ(Platform::getFileSize(file.c_str()), 5);
   EXPECT_EQ(Platform::getFileSize((dir / "sub").c_str()), -1);
   EXPECT_TRUE(Platform::isSubDirectory(dir.path().c_str(), "sub"));
   EXPECT_FALSE(Platform::isSubDirectory(dir.path().c_str(), "SUB")); // names compare exactly
   EXPECT_FALSE(Platform::isSubDirectory(dir.path().c_str(), ""));

   // The largest high word with a low word of 0 must still compare as later, which shows that the
   // high word is compared first.
   FileTime created, modified, later{ 0, 0xFFFFFFFF };
   ASSERT_TRUE(Platform::getFileTimes(file.c_str(), &created, &modified));
   EXPECT_NE(modified.high, 0u);
   EXPECT_EQ(Platform::compareFileTimes(&modified, &modified), 0);
   EXPECT_EQ(Platform::compareFileTimes(&modified, &later), -1);
   // With equal high words the low word decides.
   FileTime lowerLow{ modified.low - 1, modified.high };
   EXPECT_EQ(Platform::compareFileTimes(&modified, &lowerLow), 1);
   EXPECT_FALSE(Platform::getFileTimes((dir / "none").c_str(), &created, nullptr));

   // A single name of 260 characters is over the 255 bytes that common POSIX file systems accept,
   // so the delete has to report failure.
   std::string longPath = dir.path() + "/" + std::string(260, 'a');
   EXPECT_FALSE(Platform::fileDelete(longPath.c_str()));
   EXPECT_TRUE(Platform::fileDelete(file.c_str()));
   EXPECT_FALSE(Platform::isFile(file.c_str()));
}

TEST(PosixFiles, CreatePathMakesTheDirectoriesOnly)
{
   ScratchDir dir;
   // The last component is taken as a file name and is not created.
   EXPECT_TRUE(Platform::createPath((dir / "a/b/c.txt").c_str()));
   EXPECT_TRUE(Platform::isDirectory((dir / "a/b").c_str()));
   EXPECT_FALSE(Platform::isFile((dir / "a/b/c.txt").c_str()));
   EXPECT_FALSE(Platform::isDirectory((dir / "a/b/c.txt").c_str()));
   EXPECT_TRUE(Platform::createPath((dir / "a/b/c.txt").c_str())); // existing is fine
}

TEST(PosixFiles, PathsResolveIgnoringCase)
{
   ScratchDir dir;
   dir.writeFile("Game/Data/Wood.PNG", "wood");
   char resolved[1024];
   // The backslash counts as a separator, and each component is matched against the names on disk.
   ASSERT_TRUE(Platform::resolvePath((dir.path() + "\\game\\DATA/wood.png").c_str(), resolved, sizeof(resolved)));
   EXPECT_EQ(std::string(resolved), dir / "Game/Data/Wood.PNG");

   // Missing components keep their spelling, so files can be created there.
   ASSERT_TRUE(Platform::resolvePath((dir / "GAME/new/x.txt").c_str(), resolved, sizeof(resolved)));
   EXPECT_EQ(std::string(resolved), dir / "Game/new/x.txt");
   // The new directory must land in the existing Game, not in a second directory spelled GAME.
   EXPECT_TRUE(Platform::createPath((dir / "GAME/new/x.txt").c_str()));
   EXPECT_TRUE(Platform::isDirectory((dir / "Game/new").c_str()));

   // The exact spelling wins when both exist.
   dir.writeFile("Game/data/other.txt", "other");
   EXPECT_TRUE(Platform::isFile((dir / "Game/data/other.txt").c_str()));
   // Data and data now both exist. The exact directory is chosen first, and the file name is then
   // matched ignoring case inside it.
   EXPECT_TRUE(Platform::isFile((dir / "Game/Data/wood.png").c_str()));

   File f;
   ASSERT_EQ(f.open((dir / "GAME/DATA/WOOD.png").c_str(), File::Read), File::Ok);
   char out[4];
   EXPECT_EQ(f.read(4, out), File::Ok);
   EXPECT_EQ(std::string(out, 4), "wood");
   EXPECT_EQ(Platform::getFileSize((dir / "game/data/wood.png").c_str()), 4);
   EXPECT_FALSE(Platform::resolvePath(std::string(5000, 'a').c_str(), resolved, sizeof(resolved)));
}

TEST(PosixFiles, ListingAndExcludedDirectories)
{
   ScratchDir dir;
   dir.writeFile("b.txt", "");
   dir.writeFile("A.txt", "");
   dir.makeDir("CVS");
   std::vector<DirectoryEntry> entries;
   ASSERT_TRUE(Platform::listDirectory(dir.path().c_str(), nullptr, entries));
   ASSERT_EQ(entries.size(), 3u);
   // Plain byte order would put CVS before b.txt, because capitals sort below small letters.
   EXPECT_EQ(entries[0].name, "A.txt");
   EXPECT_EQ(entries[1].name, "b.txt");
   EXPECT_TRUE(entries[2].isDirectory);
   entries.clear();
   // A pattern that matches nothing makes the call return false.
   EXPECT_FALSE(Platform::listDirectory(dir.path().c_str(), "*.png", entries));
   EXPECT_TRUE(Platform::listDirectory(dir.path().c_str(), "*.TXT", entries));
   EXPECT_EQ(entries.size(), 2u);

   EXPECT_TRUE(Platform::hasSubDirectory(dir.path().c_str()));
   // The loader is run by the query itself, which is why the exclusion list can be empty again
   // afterwards.
   Platform::setExcludedDirectoryLoader([] { Platform::clearExcludedDirectories(); Platform::addExcludedDirectory("CVS"); });
   EXPECT_FALSE(Platform::hasSubDirectory(dir.path().c_str()));
   EXPECT_FALSE(Platform::isExcludedDirectory("CVS")); // cleared after the query
   // The loader is shared by the whole process, so it must not stay set for later tests.
   Platform::setExcludedDirectoryLoader(nullptr);
}

TEST(PosixFiles, LookupsInAnotherCaseSeeFilesMadeAfterTheDirectoryWasRead)
{
   ScratchDir dir;
   dir.writeFile("Data/a.txt", "a");
   // The directory last changed long ago: its listing, read by a lookup that misses, is kept.
   const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
   // An old directory time makes the listing eligible to be kept; a recent one might be read again
   // anyway and prove nothing.
   ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "Data").c_str(), longAgo, 0), 0);
   EXPECT_FALSE(Platform::isFile((dir / "data/B.txt").c_str()));

   // Made by another program: the directory's time changed, so it is read again.
   dir.writeFile("Data/B.txt", "b");
   EXPECT_TRUE(Platform::isFile((dir / "data/b.TXT").c_str()));
   // Made through the file layer: seen at once.
   File made;
   // Two changes close together can leave the same directory time, so a check of the time alone
   // might miss this file.
   ASSERT_EQ(made.open((dir / "DATA/C.txt").c_str(), File::Write), File::Ok);
   made.close();
   EXPECT_TRUE(Platform::isFile((dir / "data/c.txt").c_str()));
   EXPECT_EQ(Platform::getFileSize((dir / "Data/C.txt").c_str()), 0);
}
