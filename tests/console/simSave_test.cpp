// Saving objects into script files between the object-write markers.
#include "console/objects/scriptObjects.h"
#include "core/resManager.h"
#include "harness/scratchDir.h"
#include "simTestSupport.h"

#include <iterator>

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

namespace
{
/// A registered ScriptGroup (its registered fields "class" and "superClass" matter to how
/// odd field names are written), added to parent.
ScriptGroup* addGroup(SimGroup* parent, const char* name)
{
   ScriptGroup* group = new ScriptGroup;
   EXPECT_TRUE(group->registerObject(name));
   parent->addObject(group);
   return group;
}
} // namespace

TEST_F(SimSaveTest, HostileNamesComeBackAsThemselvesAndRunNothing)
{
   // Written as code, each of these would set $pwned or break the file.
   const char* const names[] = {
      "X) { $pwned = 1; }; new SimObject(Y", "$pwned = 2", "\"); $pwned = 3; //", "if", "true", "SPC",
      "a b", "Foo::bar", "tab\tand\nline", "back\\slash",
   };
   const char* const fieldNames[] = {
      "f\"); $pwned = 4; //", "g = 1; }; $pwned = 5; new SimObject() { h", "if", "class x", "superClass[1]", "x::",
   };
   ScriptGroup* root = addGroup(Sim::getRootGroup(), "hostileRoot");
   for (const char* name : names)
   {
      ScriptGroup* child = addGroup(root, name);
      for (const char* field : fieldNames)
         child->setDataField(field, nullptr, field);
   }
   // A field that starts with no identifier has no script form: left out, with a warning.
   root->setDataField("9lives", nullptr, "x");
   EXPECT_TRUE(root->save("game/hostile.cs"));
   EXPECT_TRUE(capture.contains("ScriptGroup: the field '9lives' cannot be written as script; it is left out."));
   root->deleteObject();

   clearLines();
   EXPECT_STREQ(callFunction({"exec", "game/hostile.cs"}), "1");
   EXPECT_FALSE(capture.contains("Syntax error"));
   EXPECT_STREQ(Con::getVariable("$pwned"), "");
   SimGroup* loaded = nullptr;
   ASSERT_TRUE(Sim::findObject("hostileRoot", loaded));
   ASSERT_EQ(loaded->size(), std::size(names));
   for (U32 i = 0; i < loaded->size(); i++)
   {
      SimObject* child = loaded->at(i);
      // Names are interned without regard to case: one met earlier in another case reads back so.
      EXPECT_STRCASEEQ(child->getName(), names[i]);
      EXPECT_STREQ(child->getClassName(), "ScriptGroup");
      for (const char* field : fieldNames)
         EXPECT_STREQ(child->getDataField(field, nullptr), field) << names[i];
   }
}

TEST_F(SimSaveTest, SavesNoTreeDeeperThanLoadTakesBack)
{
   // The shape that needs the most parser stack: every level holds a field and a child
   // before the nested one, and the innermost field is written with an index.
   ScriptGroup* top = addGroup(Sim::getRootGroup(), "deepTop");
   ScriptGroup* innermost = top;
   for (U32 level = 1; level < SimObject::MaxSavedNesting; level++)
   {
      innermost->setDataField("shade", nullptr, "blue");
      addGroup(innermost, nullptr);
      innermost = addGroup(innermost, nullptr);
   }
   innermost->assignName("deepest");
   innermost->setDataField("odd name", nullptr, "kept");
   ASSERT_TRUE(top->save("game/deep.cs"));
   const std::string saved = dir.readFile("game/deep.cs");
   top->deleteObject();
   EXPECT_STREQ(callFunction({"exec", "game/deep.cs"}), "1");
   SimObject* deepest = Sim::findObject("deepest");
   ASSERT_TRUE(deepest);
   EXPECT_STREQ(deepest->getDataField("odd name", nullptr), "kept");

   // One level more is refused, and the file keeps what it held.
   addGroup(static_cast<SimGroup*>(deepest), nullptr);
   clearLines();
   SimObject* loadedTop = Sim::findObject("deepTop");
   EXPECT_FALSE(loadedTop->save("game/deep.cs"));
   EXPECT_EQ(lines(), std::vector<std::string>{"SimObject::save - objects nested more than 33 deep cannot be saved: "
                                               "the file would not load."});
   EXPECT_EQ(dir.readFile("game/deep.cs"), saved);
   // Unless only the shallower part is selected.
   loadedTop->setSelected(true);
   EXPECT_TRUE(loadedTop->save("game/deep.cs", true));
}

TEST_F(SimSaveTest, DeepTreesWriteLinearlyInTheirDepth)
{
   constexpr U32 Depth = 10000;
   ScriptGroup* top = addGroup(Sim::getRootGroup(), nullptr);
   ScriptGroup* innermost = top;
   for (U32 level = 1; level < Depth; level++)
      innermost = addGroup(innermost, nullptr);
   EXPECT_TRUE(top->refuseTooDeepToSave("test", 0));
   StringSink sink;
   top->write(sink, 0);
   // Each level is a header and a closing line, indented by at most 40 tab stops.
   EXPECT_LT(sink.text.size(), Depth * 300);
   EXPECT_NE(sink.text.find(std::string(120, ' ') + "new ScriptGroup() {"), std::string::npos);
   EXPECT_EQ(sink.text.find(std::string(121, ' ') + "new"), std::string::npos);
   top->deleteObject();
}
