// FileObject through script: line endings, truncating and appending writes, empty
// files, reads and writes that do not mix, and names that may not be written.
#include "console/objects/simBase.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "harness/zipBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Runs FileObject from script against files in the fixture's temporary folder. A test writes a
// file, `run` evaluates a script and returns what it printed, and the contents are then checked
// through the script or from disk. The script object lives in the global $file, which is how one
// run can continue where the last one stopped.
class FileObjectScript : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      ResourceManager::create();
   }
   void TearDown() override
   {
      // The script global outlives the C++ test body, so the object is deleted while the resource
      // manager and the object system still exist. The isObject test covers tests that never made
      // one or have deleted it already.
      Con::evaluate("if (isObject($file)) $file.delete();");
      // Tears down in the reverse order of SetUp.
      ResourceManager::destroy();
      Sim::shutdown();
   }

   /// What the script prints.
   Lines run(const std::string& script)
   {
      // Drops earlier output, so the result holds this script's lines alone. `capture` keeps them
      // afterwards, which lets a test search them again with contains().
      capture.clear();
      Con::evaluate(script.c_str());
      return capture.texts();
   }

   /// Every line of the file as the script reads it, after whether it opened.
   Lines readAll(const std::string& name)
   {
      // Prints the result of opening, then each line in brackets so that empty lines can be seen,
      // then one more read past the end. A file that failed to open counts as being at its end, so
      // the loop is skipped and the result is "0", "end 1 []".
      return run("$file = new FileObject();"
                 "echo($file.openForRead(\"" + name + "\"));"
                 "while (!$file.isEOF()) echo(\"[\" @ $file.readLine() @ \"]\");"
                 "echo(\"end \" @ $file.isEOF() @ \" [\" @ $file.readLine() @ \"]\");");
   }
};

TEST_F(FileObjectScript, LinesEndInCrLfLfOrCr)
{
   // A CR followed by LF is one ending, while either alone is an ending too: "\n\r\r\n" splits
   // into \n, \r and \r\n, hence three empty lines. An ending after the last line adds no further
   // line, and an empty file has none.
   const struct
   {
      const char* contents;
      Lines lines;
   } cases[] = {
      {"a\r\nb\rc\nd", {"1", "[a]", "[b]", "[c]", "[d]", "end 1 []"}},
      {"", {"1", "end 1 []"}},
      {"last\r\n", {"1", "[last]", "end 1 []"}},
      {"\n\r\r\n", {"1", "[]", "[]", "[]", "end 1 []"}},
   };
   for (const auto& c : cases)
   {
      tempDir.writeFile("game/text.txt", c.contents);
      EXPECT_EQ(readAll("game/text.txt"), c.lines) << c.contents;
   }
   EXPECT_EQ(readAll("game/missing.txt"), (Lines{"0", "end 1 []"}));
}

TEST_F(FileObjectScript, ReadsMembersOfModArchives)
{
   // The two members are built with different methods, 8 and 0, and must read alike through the
   // script.
   tempDir.writeFile("pack.zip", buildZip({ZipMember("notes.txt", "zipped\r\nlines\n", 8),
                                           ZipMember("stored.txt", "plain", 0)}));
   // Naming the mod makes its archive readable as a folder: notes.txt in pack.zip is opened as
   // pack/notes.txt.
   Con::evaluate("setModPaths(\"pack\");");
   EXPECT_EQ(readAll("pack/notes.txt"), (Lines{"1", "[zipped]", "[lines]", "end 1 []"}));
   EXPECT_EQ(readAll("pack/stored.txt"), (Lines{"1", "[plain]", "end 1 []"}));
}

TEST_F(FileObjectScript, MembersClaimingMoreThanTheyHoldReadWhatArrives)
{
   // Claims must stay within what deflating could give, or the archive is refused.
   std::string huge = buildZip({ZipMember("notes.txt", morvel::test::noise(140000), 8)});
   // 128 << 20 is 134217728, twice the limit of 67108864. The noise in the member hardly
   // compresses, and deflate can expand about a thousandfold, so 140000 bytes are enough to make
   // such a claim possible.
   claimUncompressedSize(huge, 128u << 20);
   std::string longer = buildZip({ZipMember("notes.txt", "only\nthis", 8)});
   // The member really holds 9 bytes. The claim is below the limit, so the file opens, and reading
   // must end after the two real lines without filling up to 5000.
   claimUncompressedSize(longer, 5000);
   tempDir.writeFile("huge.zip", huge);
   tempDir.writeFile("longer.zip", longer);
   Con::evaluate("setModPaths(\"huge;longer\");");
   // The oversized member is refused when it is opened, before any line is read: the message comes
   // first, then the "0" from openForRead.
   EXPECT_EQ(readAll("huge/notes.txt"),
             (Lines{"huge/notes.txt: 134217728 bytes is more than the 67108864 a whole file may hold.", "0",
                    "end 1 []"}));
   EXPECT_EQ(readAll("longer/notes.txt"), (Lines{"1", "[only]", "[this]", "end 1 []"}));
}

TEST_F(FileObjectScript, WriteTruncatesAndAppendWritesAfterTheLastByte)
{
   // Longer than what is written next, so a write that failed to truncate would leave a visible
   // tail.
   tempDir.writeFile("game/out.txt", "old contents that are longer\r\n");
   run("$file = new FileObject();"
       "$file.openForWrite(\"game/out.txt\"); $file.writeLine(\"one\"); $file.writeLine(\"two\"); $file.close();");
   // writeLine ends each line with CR LF on every platform, so the expected bytes are spelled out.
   EXPECT_EQ(tempDir.readFile("game/out.txt"), "one\r\ntwo\r\n");

   // Continues with the same $file object: after close it can be opened again in another mode.
   run("$file.openForAppend(\"game/out.txt\"); $file.writeLine(\"three\"); $file.close();");
   EXPECT_EQ(tempDir.readFile("game/out.txt"), "one\r\ntwo\r\nthree\r\n");

   // Appending to a file that does not exist yet creates it and its folders.
   EXPECT_EQ(run("echo($file.openForAppend(\"game/logs/new.txt\")); $file.writeLine(\"x\"); $file.close();"),
             Lines{"1"});
   EXPECT_EQ(tempDir.readFile("game/logs/new.txt"), "x\r\n");
}

TEST_F(FileObjectScript, WritingWhileOpenForReadingChangesNothing)
{
   tempDir.writeFile("game/in.txt", "first\nsecond");
   // The write sits between two reads on purpose. It must neither reach the file nor move the read
   // position, so the second read still gives "second".
   EXPECT_EQ(run("$file = new FileObject(); $file.openForRead(\"game/in.txt\");"
                 "echo($file.readLine()); $file.writeLine(\"intruder\"); echo($file.readLine());"),
             (Lines{"first", "second"}));
   EXPECT_EQ(tempDir.readFile("game/in.txt"), "first\nsecond");

   // Opening for writing drops what was read; closing leaves nothing to read.
   EXPECT_EQ(run("$file.openForRead(\"game/in.txt\"); $file.openForWrite(\"game/other.txt\");"
                 "echo($file.isEOF() @ \"[\" @ $file.readLine() @ \"]\");"),
             Lines{"1[]"});
}

TEST_F(FileObjectScript, NamesOutsideTheGameTreeAreRefused)
{
   // Kept in a variable because the table below stores only the pointer from c_str(), which must
   // stay valid through the loop.
   const std::string absolute = tempDir / "absolute.txt";
   // Unsafe names are reported as refused; a name without a folder (once "." and empty
   // components are dropped) is simply not writable.
   const struct
   {
      const char* name;
      const char* message;
   } cases[] = {
      {absolute.c_str(), "refusing to write"},
      {"game/../escape.txt", "refusing to write"},
      {"../escape.txt", "refusing to write"},
      {"c:/drive.txt", "refusing to write"},
      {"~/tilde.txt", "a '~' folder is not allowed"},
      {"top.txt", "written files go inside a folder"},
      {"./defaults.cs", "written files go inside a folder"},
      {".//./top.txt", "written files go inside a folder"},
   };
   for (const auto& c : cases)
   {
      // Both ways of opening for writing must apply the same rules to a name.
      for (const char* method : {"openForWrite", "openForAppend"})
      {
         // Goes on to write and close after the refusal, to show that these calls then do nothing.
         // The object is deleted within the script because each round makes a new one.
         Lines printed = run(std::string("$file = new FileObject(); echo($file.") + method + "(\"" + c.name + "\"));"
                             "$file.writeLine(\"x\"); $file.close(); $file.delete();");
         ASSERT_FALSE(printed.empty());
         // The message is printed inside the open call and so comes before the echo. Being last,
         // the "0" also shows that writeLine and close printed nothing.
         EXPECT_EQ(printed.back(), "0") << method << " " << c.name;
         EXPECT_TRUE(capture.contains(c.message)) << method << " " << c.name;
      }
   }
   // A result of 0 is not proof enough, so the disk is checked as well: no refused name may have
   // left a file behind.
   EXPECT_FALSE(std::filesystem::exists(absolute));
   EXPECT_FALSE(std::filesystem::exists(tempDir / "escape.txt"));
   // This path is relative to the process's working directory, in case that is what the name was
   // resolved against.
   EXPECT_FALSE(std::filesystem::exists("../escape.txt"));
   // "~" is in the list because a tilde taken literally would have created a folder of that name.
   for (const char* beside : {"top.txt", "defaults.cs", "~"})
      EXPECT_FALSE(std::filesystem::exists(tempDir / beside)) << beside;
   // A folder named through "." components is a folder still.
   EXPECT_EQ(run("$file = new FileObject(); echo($file.openForWrite(\"./game/./dotted.txt\"));"), Lines{"1"});
}

TEST_F(FileObjectScript, IsWriteableFileNameIsAQuietTest)
{
   // The whole output is compared, so the single "0" means that no refusal was printed, unlike
   // when a file is opened under the same name.
   EXPECT_EQ(run("echo(isWriteableFileName(\"../escape.txt\"));"), Lines{"0"});
   EXPECT_EQ(run("echo(isWriteableFileName(\"game/fine.txt\"));"), Lines{"1"});
}

TEST_F(FileObjectScript, WrongArgumentCountsPrintTheUsage)
{
   // One call has too few arguments and the other too many. Neither may run, and each prints the
   // usage of its own method.
   run("$file = new FileObject(); $file.writeLine(); $file.openForRead(\"a\", \"b\");");
   EXPECT_TRUE(capture.contains("usage: (string text)Write a line to the file, if it was opened for writing."));
   EXPECT_TRUE(capture.contains("usage: (string filename)"));
}
} // namespace
