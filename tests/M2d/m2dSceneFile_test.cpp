// Scene files: the fixture's bytes, saving and loading a scene back to the same bytes,
// older stream versions, header, class and bin faults, cut and damaged files, saves
// that fail, and callbacks that delete objects or the scene while a file is read or
// written.
#include "M2d/scene/m2dSceneContainer.h"
#include "m2dStreamTestObject.h"
#include "m2dStreamTestSupport.h"

#include <cstring>
#include <limits>

namespace
{
using m2dTest::fixtureBytes;
using m2dTest::u32Bytes;

// The tests share three helpers: loadBytes() feeds altered bytes through the real file path,
// richScene() builds a scene whose settings differ from a plain one, and snapshot() reduces a
// graph to values that can be compared with those of another graph.
class M2dSceneFileFormatTest : public M2dSceneFileTest
{
protected:
   /// Loads the bytes through a file.
   bool loadBytes(m2dSceneGraph* graph, const std::string& bytes)
   {
      // The name is the same for each load, which is why the expected warnings can quote
      // 'game/input.scene' literally.
      dir.writeFile("game/input.scene", bytes);
      return graph->loadScene("game/input.scene");
   }
   /// A scene of every kind of setting the files carry.
   m2dSceneGraph* richScene()
   {
      m2dSceneGraph* graph = makeGraph();
      // Bin size, bin count and layer sorting are given values other than the 20, 256 and true
      // used elsewhere, so a load that dropped them would show. ASavedSceneLoadsBackToTheSameBytes
      // checks for the 64 bins and for sorting being off.
      graph->initialise(15.0f, 64, false, true);
      graph->setConstantForce(m2dVector(0.0f, 20.0f), true);
      graph->setPhysicsMaxIterations(5);
      m2dSceneObject* parent = makeObjectIn(graph, m2dVector(10.0f, 20.0f), m2dVector(30.0f, 30.0f));
      parent->setWorldLimit(m2dWorldLimitMode::Clamp, m2dVector(-100.0f, -100.0f), m2dVector(100.0f, 100.0f), true);
      parent->getPhysics().setCollisionPolyCustom(5, "0 -1 1 0 0.5 1 -0.5 1 -1 0");
      parent->getPhysics().setConstantForce(m2dVector(3.0f, 0.0f), false);
      parent->setBlending(true, 1, 1);
      parent->setBlendColour(ColorI(200, 100, 50, 25));
      parent->getPhysics().setLinearVelocity(m2dVector(100.0f, -50.0f));
      m2dSceneObject* child = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      // The mounts form a tree two levels deep: child and second hang on parent, and grandchild
      // hangs on child. A load has to restore links to objects that are themselves mounted.
      child->mount(parent, m2dVector(0.0f, 1.0f), 0.0f, true, true, true, false);
      m2dSceneObject* second = makeObjectIn(graph, m2dVector(-5.0f, 5.0f));
      second->setLayer(4);
      second->mount(parent, m2dVector(1.0f, 0.0f), 2.0f, false, false, false, true);
      m2dSceneObject* grandchild = makeObjectIn(graph, m2dVector(0.0f, 0.0f), m2dVector(4.0f, 4.0f));
      grandchild->mount(child, m2dVector(-1.0f, -1.0f), 0.0f, false, true, false, false);
      graph->setLayerDrawOrder(second, m2dSceneGraph::DrawBack);
      // One step is run before the pause, so the saved scene has been simulated and its time and
      // positions come from an update, not only from the setters above.
      graph->onUpdateScene(0.05f);
      graph->setScenePause(true);
      return graph;
   }
   // Holds what can be compared between two graphs. Objects of different graphs have different
   // addresses and ids, so a mount parent is recorded as its index in the process list.
   struct Snapshot
   {
      std::vector<m2dVector> positions;
      std::vector<S32> keys;
      std::vector<S32> mountParents;

      // Compares the three lists element by element and in order, so a changed process order
      // counts as a difference too.
      bool operator==(const Snapshot&) const = default;
   };
   static Snapshot snapshot(m2dSceneGraph* graph)
   {
      Snapshot shot;
      Vector<m2dSceneObject*> objects;
      graph->getProcessList(objects);
      for (m2dSceneObject* object : objects)
      {
         shot.positions.push_back(object->getPosition());
         shot.keys.push_back(object->getDrawOrderKey());
         // Stays -1 for an object that is not mounted, or whose parent is not in the process list.
         S32 parent = -1;
         for (U32 i = 0; i < objects.size(); ++i)
            if (objects[i] == object->getMountParent())
               parent = S32(i);
         shot.mountParents.push_back(parent);
      }
      return shot;
   }
};

// Pins the written format itself. A round trip alone would still pass if saving and loading
// changed together, while this fails as soon as one byte of the layout moves.
TEST_F(M2dSceneFileFormatTest, AOneObjectSceneMatchesTheFixture)
{
   m2dSceneGraph* graph = makeGraph();
   graph->addToScene(make<m2dSceneObject>());
   ASSERT_TRUE(graph->saveScene("game/one.scene"));
   const std::string written = dir.readFile("game/one.scene");
   // The 331 bytes are 60 before the first object and 271 for the object with its class name.
   EXPECT_EQ(written.size(), 331u);
   EXPECT_EQ(written, fixtureBytes("oneObject.scene"));
}

TEST_F(M2dSceneFileFormatTest, ASavedSceneLoadsBackToTheSameBytes)
{
   m2dSceneGraph* source = richScene();
   ASSERT_TRUE(source->saveScene("game/rich.scene"));
   m2dSceneGraph* loaded = makeGraph();
   ASSERT_TRUE(loaded->loadScene("game/rich.scene"));
   ASSERT_TRUE(loaded->saveScene("game/again.scene"));
   // Equal bytes show that the load kept what the save writes; the snapshot then checks the live
   // objects, including mounts resolved to the right parents.
   EXPECT_EQ(dir.readFile("game/again.scene"), dir.readFile("game/rich.scene"));
   EXPECT_EQ(snapshot(loaded), snapshot(source));
   // The last entry is grandchild, whose parent child has index 2. So second comes before child in
   // the process list, although it was made after it.
   EXPECT_EQ(snapshot(loaded).mountParents, (std::vector<S32>{-1, 0, 0, 2}));
   EXPECT_TRUE(loaded->getScenePause());
   EXPECT_FLOAT_EQ(loaded->getSceneTime(), source->getSceneTime());
   EXPECT_FALSE(loaded->getUseLayerSorting());
   EXPECT_EQ(loaded->getContainer().getBinCount(), 64u);
   EXPECT_EQ(loaded->getConstantForce(), m2dVector(0.0f, 20.0f));
   EXPECT_EQ(loaded->getPhysicsMaxIterations(), 5);
   // Script reaches both through the graph's methods.
   const std::string id = loaded->getIdString();
   EXPECT_EQ(Con::evaluate(("return " + id + ".saveScene(\"game/script.scene\");").c_str()), std::string("1"));
   EXPECT_EQ(Con::evaluate(("return " + id + ".loadScene(\"game/script.scene\");").c_str()), std::string("1"));
   // The script loaded the scene into the graph that already held it. The count is still 4 and not
   // 8, because a load replaces the objects held before.
   EXPECT_EQ(loaded->getSceneObjectCount(), 4u);
}

TEST_F(M2dSceneFileFormatTest, OlderStreamVersionsLoad)
{
   // Both physics stream versions are tried with object stream version 8. The old files are made
   // here by telling the object and its physics which version to write, so no old fixtures are
   // needed.
   for (U32 physicsVersion : {2u, 3u})
   {
      SCOPED_TRACE(physicsVersion);
      m2dSceneGraph* graph = makeGraph();
      m2dSceneObject* object = makeObjectIn(graph, m2dVector(6.0f, 7.0f));
      object->setStreamVersion(8);
      object->getPhysics().setStreamVersion(physicsVersion);
      object->getPhysics().setAngularVelocity(45.0f);
      ASSERT_TRUE(graph->saveScene("game/old.scene"));
      m2dSceneGraph* loaded = makeGraph();
      ASSERT_TRUE(loaded->loadScene("game/old.scene"));
      Vector<m2dSceneObject*> objects;
      loaded->getProcessList(objects);
      ASSERT_EQ(objects.size(), 1u);
      EXPECT_EQ(objects[0]->getPosition(), m2dVector(6.0f, 7.0f));
      // The position must come back exactly, the angular velocity only within a tolerance.
      EXPECT_NEAR(objects[0]->getPhysics().getAngularVelocity(), 45.0f, 1e-4f);
   }
}

// Each case changes one field of a good file. The load must return false, give its own warning,
// leave the scene empty and not loading, and leave no object behind.
TEST_F(M2dSceneFileFormatTest, FaultsEmptyTheSceneWithTheirWarning)
{
   const std::string good = fixtureBytes("oneObject.scene");
   // Offsets: file version 4, graph stream 8, bin count 20, object count 56, class name 60,
   // the first object's body stream 173.
   const std::string named = good.substr(0, 60);
   // The class name starts with a length byte at 60, followed by the 14 letters of m2dSceneObject,
   // so the object's own data begins at 60 + 1 + 14 = 75.
   const std::string rest = good.substr(75);
   // Puts another class name in place with its own length byte: FileObject is written as the byte
   // 10 and ten letters. The data after it moves but is unchanged, so the class is the only fault.
   auto className = [&](const std::string& name) { return named + char(name.size()) + name + rest; };
   struct Case
   {
      const char* what;
      std::string bytes;
      const char* message;
   } cases[] = {
      {"file type", "2DSX" + good.substr(4),
       "m2dSceneGraph::loadScene() - Incorrect File-Type - 'game/input.scene' is not a valid M2D SceneGraph File!"},
      {"version 1", good.substr(0, 4) + u32Bytes(1) + good.substr(8),
       "m2dSceneGraph::loadScene() - Incorrect File-Version - 'game/input.scene' is older v1, expected v2!"},
      {"version 3", good.substr(0, 4) + u32Bytes(3) + good.substr(8),
       "m2dSceneGraph::loadScene() - Incorrect File-Version - 'game/input.scene' is newer v3, expected v2!"},
      {"graph tag", good.substr(0, 8) + "2DSX" + good.substr(12),
       "m2dSceneGraph::loadScene() - Could not read ScenGraph Configuration from file 'game/input.scene' for Scene "
       "Load."},
      {"file objects", className("FileObject"),
       "m2dSceneGraph::loadScene() - Could not create Classname 'FileObject' in file 'game/input.scene' for Scene "
       "Load."},
      {"controls", className("GuiControl"),
       "m2dSceneGraph::loadScene() - Could not create Classname 'GuiControl' in file 'game/input.scene' for Scene "
       "Load."},
      {"no class", className("NoSuchClass"),
       "m2dSceneGraph::loadScene() - Could not create Classname 'NoSuchClass' in file 'game/input.scene' for Scene "
       "Load."},
      {"huge count", good.substr(0, 56) + u32Bytes(0xFFFFFFFF) + good.substr(60),
       "m2dSceneGraph::loadScene() - Could not Read File 'game/input.scene' for Scene Load."},
      {"65 vertices", good.substr(0, 173) + u32Bytes(65) + good.substr(177),
       "m2dSceneGraph::loadScene() - Could not Read File 'game/input.scene' for Scene Load."},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      m2dSceneGraph* graph = makeGraph();
      // Gives the scene something to lose. Even a fault in the header, found before any object is
      // read, must leave the scene empty.
      makeObjectIn(graph, m2dVector(1.0f, 1.0f));
      // Taken while the held object still counts, so the expected size afterwards is one less; an
      // object left over from the file would make it too large.
      const U32 objectsBefore = Sim::getRootGroup()->size();
      clearLines();
      EXPECT_FALSE(loadBytes(graph, c.bytes));
      EXPECT_TRUE(hasLine(c.message));
      EXPECT_EQ(graph->getSceneObjectCount(), 0u);
      EXPECT_FALSE(graph->isLoading());
      // Nothing the file named was made, and the object held before is gone.
      EXPECT_EQ(Sim::getRootGroup()->size(), objectsBefore - 1);
   }
}

// A bad bin count is not a fault of the file: the load succeeds, the container stays at 256 bins
// of size 20, and one line is logged.
TEST_F(M2dSceneFileFormatTest, BinSetUpsGoThroughTheContainersChecks)
{
   const std::string good = fixtureBytes("oneObject.scene");
   for (S32 binCount : {-1, 70000})
   {
      SCOPED_TRACE(binCount);
      m2dSceneGraph* graph = makeGraph();
      clearLines();
      // Replaces only the four bytes of the bin count at offset 20. The -1 is written as
      // 0xFFFFFFFF.
      ASSERT_TRUE(loadBytes(graph, good.substr(0, 20) + u32Bytes(U32(binCount)) + good.substr(24)));
      EXPECT_EQ(graph->getContainer().getBinCount(), 256u);
      EXPECT_FLOAT_EQ(graph->getContainer().getBinSize(), 20.0f);
      EXPECT_EQ(graph->getSceneObjectCount(), 1u);
      EXPECT_EQ(lines().size(), 1u);
   }
}

TEST_F(M2dSceneFileFormatTest, CutOrDamagedFilesFailCleanly)
{
   const std::string good = fixtureBytes("oneObject.scene");
   ASSERT_EQ(good.size(), 331u);
   m2dSceneGraph* graph = makeGraph();
   // Tries each proper prefix, from the empty file to 330 of the 331 bytes. One graph serves for
   // all of them, so a failed load must also leave it fit for the next.
   for (size_t cut = 0; cut < good.size(); ++cut)
   {
      clearLines();
      EXPECT_FALSE(loadBytes(graph, good.substr(0, cut))) << cut;
      EXPECT_FALSE(lines().empty()) << cut;
      EXPECT_EQ(graph->getSceneObjectCount(), 0u) << cut;
   }
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   std::string nanBytes(4, '\0');
   std::memcpy(nanBytes.data(), &nan, 4);
   // The first object's body: position at 207, modes at 288 and 292; the graph's scene time at 30.
   for (const auto& [offset, value] : std::vector<std::pair<U32, std::string>>{
           {207, nanBytes}, {30, nanBytes}, {288, u32Bytes(99)}, {292, u32Bytes(99)}})
   {
      SCOPED_TRACE(offset);
      std::string bytes = good;
      // The replacement has the same length, so the file is still whole and only the value can
      // make the load fail. Not-a-number is refused for the position and the scene time, and 99
      // for either mode.
      bytes.replace(offset, 4, value);
      EXPECT_FALSE(loadBytes(graph, bytes));
      EXPECT_EQ(graph->getSceneObjectCount(), 0u);
   }
}

TEST_F(M2dSceneFileFormatTest, SavesWriteEveryObjectTheCountPromises)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* kept = makeObjectIn(graph, m2dVector(1.0f, 1.0f));
   m2dSceneObject* leaving = makeObjectIn(graph, m2dVector(2.0f, 2.0f));
   const SimObjectId leavingId = leaving->getId();
   // The object is still in the scene when the save starts, with its deletion pending. Were it
   // counted but not written, the count in the file would promise more objects than follow.
   leaving->safeDelete();
   // A clone's save run does not make the next scene save skip its source.
   ASSERT_NE(kept->clone(), nullptr);
   ASSERT_TRUE(graph->saveScene("game/two.scene"));
   EXPECT_EQ(Sim::findObject(leavingId), nullptr);
   const std::string file = dir.readFile("game/two.scene");
   // The two objects are kept and its clone; leaving was deleted by the save and is in neither the
   // count nor the data.
   EXPECT_EQ(file.substr(56, 4), u32Bytes(2));
   // That is 60 + 542 = 602 bytes: both objects are written in full.
   EXPECT_EQ(file.size(), 60u + 2 * 271u);
   // Saving again must give the same bytes, so a save may not leave marks that make the next one
   // skip objects.
   ASSERT_TRUE(graph->saveScene("game/two.scene"));
   EXPECT_EQ(dir.readFile("game/two.scene"), file);
}

TEST_F(M2dSceneFileFormatTest, FailedSavesLeaveThePreviousFile)
{
   m2dSceneGraph* graph = makeGraph();
   m2dStreamTestObject* object = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(1.0f, 1.0f));
   ASSERT_TRUE(graph->saveScene("game/kept.scene"));
   const std::string before = dir.readFile("game/kept.scene");
   // This version makes the object's write fail after the save has begun, which is the case where
   // a half-written file could replace a good one.
   object->level.version = 99;
   clearLines();
   EXPECT_FALSE(graph->saveScene("game/kept.scene"));
   EXPECT_TRUE(hasLine("m2dSceneGraph::saveScene() - Could not Write to File 'game/kept.scene' for Scene Save."));
   EXPECT_EQ(dir.readFile("game/kept.scene"), before);
   // The file with the added ".saving" must not be left behind when a save fails.
   EXPECT_FALSE(exists("game/kept.scene.saving"));
   // The next save is whole again.
   object->level.version = 2;
   // The new position tells the two saves apart: a load that finds (9, 9) has read the new file,
   // not the one kept from before.
   object->setPosition(m2dVector(9.0f, 9.0f));
   ASSERT_TRUE(graph->saveScene("game/kept.scene"));
   m2dSceneGraph* loaded = makeGraph();
   ASSERT_TRUE(loaded->loadScene("game/kept.scene"));
   Vector<m2dSceneObject*> objects;
   loaded->getProcessList(objects);
   ASSERT_EQ(objects.size(), 1u);
   EXPECT_EQ(objects[0]->getPosition(), m2dVector(9.0f, 9.0f));

   // A scene of children only has nothing to save and makes no file.
   m2dSceneGraph* empty = makeGraph();
   clearLines();
   EXPECT_FALSE(empty->saveScene("game/none.scene"));
   EXPECT_TRUE(hasLine("m2dSceneGraph::saveScene() - No Objects to Save to 'game/none.scene'!"));
   EXPECT_FALSE(exists("game/none.scene"));

   // A scene never replaces the entry script beside which "./" names lie.
   dir.writeFile("main.cs", "// entry");
   // Both spellings name the same file, so the check has to hold for the doubled slash as well.
   for (const char* beside : {"./main.cs", ".//main.cs"})
   {
      clearLines();
      EXPECT_FALSE(graph->saveScene(beside)) << beside;
      EXPECT_TRUE(hasLine(std::string("ResourceManager: cannot write '") + beside +
                          "': written files go inside a folder of the game."))
         << beside;
   }
   EXPECT_EQ(dir.readFile("main.cs"), "// entry");
}

// Each script deletes something the load or save is still working with. There is no expectation on
// the outcome: the test passes if the calls return and the clean-up can run.
TEST_F(M2dSceneFileFormatTest, CallbacksMayDeleteObjectsOrTheSceneDuringLoadsAndSaves)
{
   const std::string good = fixtureBytes("oneObject.scene");
   struct Case
   {
      const char* what;
      const char* script;
      bool save;
   } cases[] = {
      {"onAdd deletes the scene", "function m2dSceneObject::onAdd(%this) { Scene.delete(); }", false},
      {"onAdd deletes itself", "function m2dSceneObject::onAdd(%this) { %this.delete(); }", false},
      {"onRemove of a replaced object deletes the scene",
       "function m2dSceneObject::onRemove(%this) { if (isObject(Scene)) Scene.delete(); }", false},
      {"onSafeDelete deletes the scene", "function m2dSceneGraph::onSafeDelete(%this, %id) { %this.delete(); }", true},
      {"onSafeDelete deletes the other objects",
       "function m2dSceneGraph::onSafeDelete(%this, %id) { Other.delete(); }", true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // The scripts find their targets by the names Scene and Other, so both must be given here.
      m2dSceneGraph* graph = makeGraph("Scene");
      makeObjectIn(graph, m2dVector(1.0f, 1.0f), m2dVector(10.0f, 10.0f), "Other");
      m2dSceneObject* leaving = makeObjectIn(graph, m2dVector(2.0f, 2.0f));
      // The pending deletion is what makes a save call onSafeDelete.
      leaving->safeDelete();
      Con::evaluate(c.script);
      if (c.save)
         graph->saveScene("game/out.scene");
      else
         loadBytes(graph, good);
      // Empties the callbacks before the clean-up. Otherwise the onRemove case would run once more
      // while the scene is deleted, and the functions would carry over into the next case.
      Con::evaluate("function m2dSceneObject::onAdd(%this) {} function m2dSceneObject::onRemove(%this) {}"
                    "function m2dSceneGraph::onSafeDelete(%this, %id) {}");
      // The scene is looked up by name because a callback may have deleted it already, and then
      // graph no longer points to a live object.
      if (SimObject* scene = Sim::findObject("Scene"))
         scene->deleteObject();
   }
}
} // namespace
