// The resource manager's script functions and its excluded-directory preference.
#include "core/resManager.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Live instances made by createCounted, used to see what the script's purge frees.
S32 gLiveInstances = 0;

struct CountedInstance : ResourceInstance
{
   CountedInstance() { ++gLiveInstances; }
   ~CountedInstance() override { --gLiveInstances; }
};

// Ignores the stream, so the empty script files of the fixture can be loaded too.
ResourceInstance* createCounted(Stream*)
{
   return new CountedInstance();
}

// Sets up two mods, with one folder that the default preference excludes and one that it does not.
// No mod paths are set here; each test does that from script.
class ResourceFunctions : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      ResourceManager::create();
      tempDir.writeFile("game/main.cs", "");
      tempDir.writeFile("common/ui.cs", "");
      tempDir.writeFile("common/skipme/hidden.cs", "");
      tempDir.writeFile("common/CVS/entries.cs", "");
   }
   void TearDown() override { ResourceManager::destroy(); }

   std::string eval(const char* script) { return Con::evaluate(script); }
   // Asks the dictionary by pattern instead of using find(), which could pick up an unscanned file
   // directly from disk.
   bool known(const char* pattern)
   {
      const char* fullName = nullptr;
      return gResourceManager->findMatch(pattern, &fullName) != nullptr;
   }
};

TEST_F(ResourceFunctions, ModPathsFromScript)
{
   // The empty parts vanish, so reading the paths back gives them in normal form.
   eval("setModPaths(\"game;;common;\");");
   EXPECT_EQ(eval("return getModPaths();"), "game;common");
   EXPECT_NE(gResourceManager->find("common/ui.cs"), nullptr);

   // A refused name keeps the mod paths as they were.
   capture.clear();
   eval("setModPaths(\"nosuchdir\");");
   EXPECT_TRUE(capture.contains("setModPaths: invalid mod path directory name: 'nosuchdir'"));
   EXPECT_EQ(eval("return getModPaths();"), "game;common");

   // At most 511 characters of the argument are taken.
   capture.clear();
   eval(("setModPaths(\"game;" + std::string(600, 'a') + "\");").c_str());
   // "game;" uses 5 of the 511 characters, which leaves 506 for the second name. The quotes prove
   // its exact length in the message.
   EXPECT_TRUE(capture.contains("'" + std::string(511 - 5, 'a') + "'"));
   EXPECT_FALSE(capture.contains(std::string(511 - 4, 'a')));
   // One bad name among several is left out, while the valid one still replaces the earlier paths.
   EXPECT_EQ(eval("return getModPaths();"), "game");
}

TEST_F(ResourceFunctions, ExcludedDirectoriesPreference)
{
   EXPECT_EQ(eval("return $Pref::ResourceManager::excludedDirectories;"), ".svn;CVS");
   eval("setModPaths(\"common\");");
   // Only the default names are excluded, so skipme is scanned at first.
   EXPECT_TRUE(known("common/skipme/*"));
   EXPECT_FALSE(known("common/CVS/*"));

   eval("$Pref::ResourceManager::excludedDirectories = \"skipme\";");
   // The assignment reaches the manager at once, but entries change with the next setModPaths,
   // which scans again.
   EXPECT_STREQ(gResourceManager->getExcludedDirectories(), "skipme");
   eval("setModPaths(\"common\");");
   EXPECT_FALSE(known("common/skipme/*"));
   // The new value replaces the default list instead of adding to it.
   EXPECT_TRUE(known("common/CVS/*"));

   // A new manager starts from the default again.
   ResourceManager::destroy();
   ResourceManager::create();
   EXPECT_EQ(eval("return $Pref::ResourceManager::excludedDirectories;"), ".svn;CVS");
}

TEST_F(ResourceFunctions, PurgeResourcesFreesUnlockedInstances)
{
   // Registered before the load, which needs a create function for the .cs extension.
   gResourceManager->registerExtension("x.cs", &createCounted);
   eval("setModPaths(\"game\");");
   ResourceObject* held = gResourceManager->load("game/main.cs");
   ASSERT_NE(held, nullptr);
   EXPECT_EQ(gLiveInstances, 1);
   eval("purgeResources();");
   EXPECT_EQ(gLiveInstances, 1); // still locked
   gResourceManager->unlock(held);
   eval("purgeResources();");
   EXPECT_EQ(gLiveInstances, 0);
   // The purge removed the instance, not the file's entry.
   EXPECT_NE(gResourceManager->find("game/main.cs"), nullptr);
}

TEST_F(ResourceFunctions, UsageTexts)
{
   // Each call has a wrong number of arguments, which prints the usage text instead of running the
   // function.
   eval("setModPaths(); getModPaths(1); purgeResources(1);");
   EXPECT_TRUE(capture.contains(
      "usage: (string paths)Set the mod paths the resource manager is using. These are semicolon delimited."));
   EXPECT_TRUE(capture.contains("usage: Return the mod paths the resource manager is using."));
   EXPECT_TRUE(capture.contains("usage: Purge resources from the resource manager."));
}
} // namespace
