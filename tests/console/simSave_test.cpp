// Saving objects into script files between the object-write markers.
#include "core/resManager.h"
#include "harness/scratchDir.h"
#include "simTestSupport.h"

namespace
{
class SimSaveTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      dir.enter();
      ResourceManager::create();
      object = make<SimObject>("savedProbe");
      object->setDataField("savedShade", nullptr, "blue");
   }
   void TearDown() override
   {
      ResourceManager::destroy();
      SimTest::TearDown();
   }

   ScratchDir dir;
   SimObject* object = nullptr;
   const std::string block = "//--- OBJECT WRITE BEGIN ---\r\nnew SimObject(savedProbe) {\r\n      savedShade = \"blue\";\r\n};\r\n"
                             "//--- OBJECT WRITE END ---\r\n";
};
} // namespace

TEST_F(SimSaveTest, ReplacesTheBlockBetweenTheMarkersAndKeepsTheRest)
{
   struct Case
   {
      const char* name;
      std::string before;
      std::string after;
   };
   const Case cases[] = {
       {"no file yet", "", block},
       {"no markers", "a\nb", "a\r\nb\r\n" + block},
       {"both markers", "a\r\n//--- OBJECT WRITE BEGIN ---\rold\n//--- OBJECT WRITE END ---\nc\n",
        "a\r\n" + block + "c\r\n"},
       {"begin marker only", "a\n//--- OBJECT WRITE BEGIN ---\nold\nlost\n", "a\r\n" + block},
   };
   for (const Case& c : cases)
   {
      if (!c.before.empty())
         dir.writeFile("game/saved.cs", c.before);
      EXPECT_TRUE(object->save("game/saved.cs")) << c.name;
      EXPECT_EQ(dir.readFile("game/saved.cs"), c.after) << c.name;
   }
   EXPECT_STREQ(Con::getVariable("$DocRoot"), "");
   EXPECT_STREQ(Con::getVariable("$ModRoot"), "");
}

TEST_F(SimSaveTest, RefusesNamesOutsideADirectoryAndKeepsTheOldFile)
{
   dir.writeFile("plain.cs", "keep");
   EXPECT_FALSE(object->save("plain.cs"));
   EXPECT_EQ(dir.readFile("plain.cs"), "keep");
   EXPECT_FALSE(object->save("../escape.cs"));
}

TEST_F(SimSaveTest, SelectedOnlyWritesSelectedObjects)
{
   EXPECT_STREQ(callMethod(object, {"save", "game/sel.cs", "true"}), "1");
   EXPECT_EQ(dir.readFile("game/sel.cs"), "//--- OBJECT WRITE BEGIN ---\r\n//--- OBJECT WRITE END ---\r\n");
}
