/*
 * Runs the global resource manager over real files and zip archives written into a scratch
 * directory. A test writes its files first and then sets the mod paths, because setting them is
 * what scans the folders and archives into the dictionary. Content is checked through streams,
 * while loading goes through a create function whose live-object counter shows when a purge frees
 * an instance. Further tests cover name lookup, the log of missing files, the limits on writing,
 * checksums and pattern searches.
 */
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/resManager.h"
#include "core/safePath.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "harness/scratchDir.h"
#include "harness/zipBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <zlib.h>

namespace
{
// Goes up in the constructor and down in the destructor, so a test can tell a freed instance from
// one that is merely unlocked.
S32 gLiveTexts = 0;

/// A loaded text file: the whole content of its stream.
struct TextResource : ResourceInstance
{
   TextResource() { ++gLiveTexts; }
   ~TextResource() override { --gLiveTexts; }
   std::string text;
};

// Create function for text files. The new instance passes to the caller; a failed read deletes it
// first and gives null, so the counter stays balanced.
ResourceInstance* createText(Stream* stream)
{
   TextResource* resource = new TextResource();
   U32 size = stream->getStreamSize();
   resource->text.resize(size);
   // An empty stream skips the read, so an empty file loads as an empty text instead of failing.
   if (size && !stream->read(size, resource->text.data()))
   {
      delete resource;
      return nullptr;
   }
   return resource;
}

// Gives each test a new manager in its own scratch directory. The string table is not destroyed
// afterwards; creating it again keeps the one already there.
class ResManager : public testing::Test
{
protected:
   void SetUp() override
   {
      StringTableClass::create();
      // The directory is entered before the manager exists, since the tests name their mods and
      // files by relative paths.
      dir.enter();
      ResourceManager::create();
      // Registered by a sample name: "any.txt" stands for its extension, which is why game/a.txt
      // loads later and game/b.unknown does not.
      gResourceManager->registerExtension("any.txt", &createText);
   }
   void TearDown() override { ResourceManager::destroy(); }

   // Uses the array form of setModPaths; the form taking one semicolon-separated string is called
   // directly where a test needs it.
   void setMods(std::initializer_list<const char*> mods)
   {
      std::vector<const char*> paths(mods);
      gResourceManager->setModPaths((U32)paths.size(), paths.data());
   }

   /// Whole content of a resource through its stream ("<none>" when it does not open).
   std::string contents(const char* name)
   {
      Stream* stream = gResourceManager->openStream(name);
      if (!stream)
         return "<none>";
      std::string text(stream->getStreamSize(), '\0');
      if (!text.empty())
      {
         // A failed expectation is recorded without leaving the function, so the stream below is
         // still closed.
         EXPECT_TRUE(stream->read((U32)text.size(), text.data()));
      }
      gResourceManager->closeStream(stream);
      return text;
   }

   ScratchDir dir;
};
}

TEST_F(ResManager, ModPathsScanDirectoriesInOrder)
{
   dir.writeFile("game/main.txt", "game main");
   dir.writeFile("game/.svn/entries.txt", "svn");
   dir.writeFile("common/ui/button.txt", "button");
   // Before any paths are set the result is null, not an empty string.
   EXPECT_EQ(gResourceManager->getModPaths(), nullptr);
   setMods({ "game", "common" });
   EXPECT_STREQ(gResourceManager->getModPaths(), "game;common");
   EXPECT_EQ(contents("game/main.txt"), "game main");
   EXPECT_EQ(contents("common/ui/button.txt"), "button");
   EXPECT_EQ(gResourceManager->find("common/ui/button.txt")->flags, (U32)ResourceObject::File);

   // Excluded folders are not scanned (a direct lookup still finds the file on disk).
   const char* name;
   // The search covers registered entries alone, so it shows what the scan skipped, which find()
   // would hide by looking on disk.
   EXPECT_EQ(gResourceManager->findMatch("*entries*", &name), nullptr);

   // Unknown mods are refused and change nothing.
   setMods({ "nosuchdir" });
   EXPECT_STREQ(gResourceManager->getModPaths(), "game;common");
   // Empty parts between semicolons are dropped, leaving "common" as the one mod.
   gResourceManager->setModPaths(";common;;");
   EXPECT_STREQ(gResourceManager->getModPaths(), "common");
   EXPECT_EQ(gResourceManager->findMatch("game/*", &name), nullptr); // dropped by the rescan
}

TEST_F(ResManager, LooseFilesWinOverArchiveMembers)
{
   dir.writeFile("game/data/x.txt", "loose");
   // The archive next to the mod folder shares its name, so its members appear under game/. Both
   // sources then offer game/data/x.txt, and y.txt exists in the archive alone.
   dir.writeFile("game.zip", buildZip({ { "data/x.txt", "zipped" }, { "data/y.txt", "only zipped", 0 },
                                        { "data/empty.txt", "", 0 } }));
   // An archive inside the mod adds its own name as a folder: tex/b.txt becomes
   // game/art/tex/b.txt. The loose file written next collides with the other member.
   dir.writeFile("game/art.zip", buildZip({ { "tex/a.txt", "member a" }, { "tex/b.txt", "member b" } }));
   dir.writeFile("game/art/tex/a.txt", "loose a");
   setMods({ "game" });

   EXPECT_EQ(gResourceManager->find("game/data/x.txt")->flags, (U32)ResourceObject::File);
   EXPECT_EQ(contents("game/data/x.txt"), "loose");
   EXPECT_EQ(gResourceManager->find("game/data/y.txt")->flags, (U32)ResourceObject::VolumeBlock);
   EXPECT_EQ(contents("game/data/y.txt"), "only zipped");
   EXPECT_EQ(contents("game/data/empty.txt"), "");
   EXPECT_EQ(contents("game/art/tex/a.txt"), "loose a");
   EXPECT_EQ(contents("game/art/tex/b.txt"), "member b");
   // The size is that of the member's content: "member b" has 8 characters.
   EXPECT_EQ(gResourceManager->getSize("game/art/tex/b.txt"), 8u);
   EXPECT_EQ(contents("game/game.zip"), "<none>");

   // A rescan keeps the same answers.
   setMods({ "game" });
   EXPECT_EQ(contents("game/data/x.txt"), "loose");
   EXPECT_EQ(contents("game/art/tex/b.txt"), "member b");
}

TEST_F(ResManager, ArchivesAreNamedAfterThemselves)
{
   // Both archives hold the same member name; the archive's name in the path keeps the two apart.
   dir.writeFile("a/one.zip", buildZip({ { "same.txt", "one" } }));
   dir.writeFile("a/two.zip", buildZip({ { "same.txt", "two" } }));
   dir.writeFile("a/bad.zip", "not an archive at all, just text");
   dir.writeFile("a/keep.txt", "kept");
   setMods({ "a" });
   EXPECT_EQ(contents("a/one/same.txt"), "one");
   EXPECT_EQ(contents("a/two/same.txt"), "two");
   EXPECT_EQ(contents("a/keep.txt"), "kept"); // a bad archive spoils nothing else
}

TEST_F(ResManager, ModArchiveWithoutDirectory)
{
   // No folder named pack exists here, so the archive alone has to make the mod valid.
   dir.writeFile("pack.zip", buildZip({ { "scripts/init.txt", "from the pack" } }));
   setMods({ "pack" });
   EXPECT_STREQ(gResourceManager->getModPaths(), "pack");
   EXPECT_EQ(contents("pack/scripts/init.txt"), "from the pack");
   EXPECT_EQ(contents("PACK/Scripts/INIT.TXT"), "from the pack");

   // Archives are opened by their bare name: one deeper down is no mod, and leaves no entry.
   dir.writeFile("sub/hidden.zip", buildZip({ { "h.txt", "hidden" } }));
   setMods({ "hidden" });
   // The refused mod leaves the earlier paths in force, as an unknown directory does.
   EXPECT_STREQ(gResourceManager->getModPaths(), "pack");
   EXPECT_EQ(gResourceManager->find("hidden.zip"), nullptr);
}

TEST_F(ResManager, EmptyMemberAtTheArchiveEndReadsAsEmpty)
{
   // The local header's extra field runs to the archive's last byte, so the empty
   // member's data would start just past the end.
   std::string bytes = buildZip({ { "empty.txt", "", 0 } });
   // A zip local header has 30 fixed bytes, followed here by the 9 characters of "empty.txt". All
   // bytes after those 39 are declared to be the extra field.
   const size_t extra = bytes.size() - 30 - 9;
   // The extra field's length sits at offsets 28 and 29 of the local header, low byte first.
   bytes[28] = (char)(extra & 0xFF);
   bytes[29] = (char)(extra >> 8);
   dir.writeFile("game/end.zip", bytes);
   setMods({ "game" });
   // Asserted apart from the content, so a member dropped by the scan is not mistaken for one that
   // fails to open.
   ASSERT_NE(gResourceManager->find("game/end/empty.txt"), nullptr);
   EXPECT_EQ(contents("game/end/empty.txt"), "");
}

TEST_F(ResManager, LookupsIgnoreCaseAndKeepTheSpellingOnDisk)
{
   dir.writeFile("game/Data/Wood.TXT", "wood");
   dir.writeFile("loose/Readme.Txt", "read me");
   setMods({ "game" });
   ResourceObject* object = gResourceManager->find("GAME/DATA/WOOD.txt");
   ASSERT_NE(object, nullptr);
   // Different spellings must give the same object, not two entries for one file.
   EXPECT_EQ(object, gResourceManager->find("game/data/wood.txt"));
   EXPECT_STREQ(object->getFullPath(), "game/Data/Wood.TXT");

   // Not in a mod: found on disk, registered as spelled there.
   EXPECT_EQ(contents("LOOSE/readme.txt"), "read me");
   EXPECT_STREQ(gResourceManager->find("loose/README.TXT")->getFullPath(), "loose/Readme.Txt");
   const char* name = nullptr;
   // This search finds the file because the lookups above registered it; no mod scan covered the
   // loose folder.
   EXPECT_NE(gResourceManager->findMatch("*readme*", &name), nullptr);
   EXPECT_STREQ(name, "loose/Readme.Txt");
}

TEST_F(ResManager, LockingAndPurging)
{
   dir.writeFile("game/a.txt", "alpha");
   dir.writeFile("game/b.unknown", "?");
   setMods({ "game" });

   ResourceObject* first = gResourceManager->load("game/a.txt");
   ASSERT_NE(first, nullptr);
   // Each load adds a lock to the same object, so two loads need two unlocks before a purge may
   // free the instance.
   EXPECT_EQ(gResourceManager->load("game/A.TXT"), first);
   EXPECT_EQ(first->lockCount, 2);
   EXPECT_EQ(static_cast<TextResource*>(first->mInstance)->text, "alpha");
   EXPECT_EQ(gLiveTexts, 1);

   gResourceManager->unlock(first);
   gResourceManager->purge();
   EXPECT_EQ(gLiveTexts, 1); // still locked once
   gResourceManager->unlock(first);
   gResourceManager->unlock(first); // one unlock too many changes nothing
   EXPECT_EQ(first->lockCount, 0);
   gResourceManager->purge();
   EXPECT_EQ(gLiveTexts, 0);
   // The purge frees the instance but keeps the entry, so the pointer still compares equal and can
   // be loaded again.
   EXPECT_EQ(gResourceManager->find("game/a.txt"), first); // a loose file's entry stays

   {
      // The handle takes over the lock that load() made, and the copy adds its own: two in total.
      // Leaving the scope releases both.
      Resource<TextResource> handle = gResourceManager->load("game/a.txt");
      Resource<TextResource> copy = handle;
      EXPECT_EQ(copy->text, "alpha");
      EXPECT_EQ(first->lockCount, 2);
   }
   EXPECT_EQ(first->lockCount, 0);

   EXPECT_EQ(gResourceManager->load("game/b.unknown"), nullptr); // no create function
   // The failed load must not leave a lock behind on the entry.
   EXPECT_EQ(gResourceManager->find("game/b.unknown")->lockCount, 0);

   // An instance made in memory lives until the purge, and its entry with it.
   TextResource* made = new TextResource();
   // The manager owns the instance from here and holds it without a lock, so the purge below
   // deletes it.
   EXPECT_TRUE(gResourceManager->add("made/in/memory.txt", made));
   // Lives on the stack, which works because the refused add does not take ownership.
   ResourceInstance second;
   EXPECT_FALSE(gResourceManager->add("made/in/memory.txt", &second)); // already holds one
   // The caller owns this instance and deletes it; it is separate from the one the manager keeps
   // for the entry.
   ResourceInstance* fresh = gResourceManager->loadInstance("game/a.txt");
   ASSERT_NE(fresh, nullptr);
   delete fresh;
   gResourceManager->purge();
   EXPECT_EQ(gLiveTexts, 0);
   EXPECT_EQ(gResourceManager->find("made/in/memory.txt"), nullptr);
}

TEST_F(ResManager, MissingFileList)
{
   // Misses are recorded only while logging is on.
   gResourceManager->setMissingFileLogging(true);
   EXPECT_EQ(gResourceManager->find("nope/a.txt"), nullptr);
   EXPECT_EQ(gResourceManager->find("nope/b.txt"), nullptr);
   EXPECT_EQ(gResourceManager->find("nope/a.txt"), nullptr);
   Vector<char*> missing;
   // Allocated the same way as the names the manager adds, since the loop below frees them all
   // alike.
   missing.push_back(Platform::strdup("nope/b.txt"));
   EXPECT_TRUE(gResourceManager->getMissingFileList(missing));
   std::set<std::string> names;
   for (char* name : missing)
   {
      names.insert(name);
      Platform::free(name);
   }
   // Three misses and one name already in the list give two names: the repeated a.txt counts once
   // and b.txt is not added again.
   EXPECT_EQ(missing.size(), 2u);
   EXPECT_EQ(names, (std::set<std::string>{ "nope/a.txt", "nope/b.txt" }));
   Vector<char*> none;
   // The first call emptied the log, so there is nothing more to report.
   EXPECT_FALSE(gResourceManager->getMissingFileList(none));

   gResourceManager->find("nope/c.txt");
   gResourceManager->setMissingFileLogging(false);
   gResourceManager->find("nope/d.txt");
   // Switching logging off also discarded the pending c.txt, and d.txt was not recorded.
   EXPECT_FALSE(gResourceManager->getMissingFileList(none));
}

TEST_F(ResManager, WritesStayInsideTheGameTree)
{
   FileStream stream;
   // A bare file name is refused because it lies in no folder.
   EXPECT_FALSE(gResourceManager->openFileForWrite(stream, "prefs.txt"));
   // Covers steps to a parent, an absolute path, a drive letter, backslashes as separators, and a
   // tilde as a component in first or later place.
   const char* refused[] = { "../x.txt", "game/../../x.txt", "/abs.txt", "c:/x.txt", "game\\..\\x.txt",
                             "~/x.txt", "game/~/x.txt" };
   for (const char* name : refused)
   {
      EXPECT_FALSE(gResourceManager->isValidWriteFileName(name)) << name;
      EXPECT_FALSE(gResourceManager->openFileForWrite(stream, name)) << name;
   }
   // "." and empty components name no folder: these would lie beside the entry script.
   for (const char* beside : { "./prefs.txt", ".//prefs.txt", "./.\\prefs.txt" })
      EXPECT_FALSE(gResourceManager->openFileForWrite(stream, beside)) << beside;
   // A refusal must also leave nothing on disk, neither the file nor a folder made on the way to
   // it.
   EXPECT_FALSE(Platform::isFile("prefs.txt"));
   EXPECT_FALSE(Platform::isFile("~"));
   // 5 characters of "game/" and 1019 more make a name of 1024 characters.
   std::string tooLong = "game/" + std::string(1019, 'x');
   EXPECT_FALSE(gResourceManager->openFileForWrite(stream, tooLong.c_str()));
   EXPECT_FALSE(Platform::isFile("../x.txt"));
   EXPECT_NE(getUnsafePathReason("a/../b"), nullptr);
   // Two dots are unsafe as a whole component; at the start of a longer name such as "..b" they
   // are ordinary characters.
   EXPECT_EQ(getUnsafePathReason("a/..b/c.txt"), nullptr);

   // Neither folder exists yet and no mod is set: opening creates the folders, and the file can be
   // found afterwards without a rescan.
   ASSERT_TRUE(gResourceManager->openFileForWrite(stream, "game/prefs/prefs.txt"));
   EXPECT_TRUE(stream.write(5, "prefs"));
   stream.close();
   EXPECT_EQ(dir.readFile("game/prefs/prefs.txt"), "prefs");
   EXPECT_EQ(gResourceManager->find("game/prefs/prefs.txt")->flags, (U32)ResourceObject::File);
   EXPECT_EQ(contents("game/prefs/prefs.txt"), "prefs");
}

TEST_F(ResManager, CrcOfLooseFilesAndMembers)
{
   const std::string text(5000, 'q');
   dir.writeFile("game/q.txt", text);
   dir.writeFile("game/pack.zip", buildZip({ { "q.txt", text } }));
   setMods({ "game" });
   // zlib inverts its result at the end. The complement undoes that, because the manager reports
   // the checksum without the final inversion.
   const U32 expected = ~(U32)crc32(0, (const Bytef*)text.data(), (uInt)text.size());
   U32 crc = 0;
   ASSERT_TRUE(gResourceManager->getCrc("game/q.txt", &crc));
   EXPECT_EQ(crc, expected);
   ASSERT_TRUE(gResourceManager->getCrc("game/pack/q.txt", &crc));
   EXPECT_EQ(crc, expected);
   EXPECT_FALSE(gResourceManager->getCrc("game/none.txt", &crc));

   // With true as second argument the load also stores the checksum in the object.
   ResourceObject* locked = gResourceManager->load("game/q.txt", true);
   ASSERT_NE(locked, nullptr);
   EXPECT_EQ(locked->crc, expected);
   // The same file gave its checksum above; while it is loaded and locked the request fails.
   EXPECT_FALSE(gResourceManager->getCrc("game/q.txt", &crc));
   gResourceManager->unlock(locked);
}

TEST_F(ResManager, MatchesInListOrder)
{
   dir.writeFile("game/a.txt", "");
   dir.writeFile("game/b.TXT", "");
   dir.writeFile("game/c.cs", "");
   setMods({ "game" });
   std::set<std::string> found;
   const char* name;
   // Passing the last object resumes the search behind it; without it each call would return the
   // first match again.
   for (ResourceObject* object = gResourceManager->findMatch("*.txt", &name); object;
        object = gResourceManager->findMatch("*.txt", &name, object))
      found.insert(name);
   // Compared as sets, so the test does not depend on the dictionary's order.
   EXPECT_EQ(found, (std::set<std::string>{ "game/a.txt", "game/b.TXT" }));

   PatternMatchList list("GAME/*", 2);
   // All three files match, but the list's maximum of 2 limits the count returned.
   EXPECT_EQ(gResourceManager->findMatches(&list), 2);
   EXPECT_EQ(list.getMatches().size(), 2u);
}

TEST_F(ResManager, ManyFilesGrowTheDictionary)
{
   for (int i = 0; i < 1100; ++i)
      dir.writeFile("big/f" + std::to_string(i) + ".txt", std::to_string(i));
   setMods({ "big" });
   // Samples twelve files, 0 to 1089 in steps of 99. Each file holds its own number, so an entry
   // mixed up while growing would show the wrong content.
   for (int i = 0; i < 1100; i += 99)
      EXPECT_EQ(contents(("big/f" + std::to_string(i) + ".txt").c_str()), std::to_string(i));
}
