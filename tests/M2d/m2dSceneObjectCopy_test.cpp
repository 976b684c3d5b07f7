// Clones, copies and copy files: what they duplicate and what they leave, their
// refusals, damaged and cut copy files, failed saves, and callbacks that delete objects
// or the scene while a clone or copy runs.
#include "m2dStreamTestObject.h"
#include "m2dStreamTestSupport.h"

#include <functional>

namespace
{
using m2dTest::fixtureBytes;

using M2dSceneObjectCopyTest = M2dSceneFileTest;

// The object joins a scene first because saveCopy refuses one that is in none. The byte comparison
// pins the file layout: changing the order, width or default of a streamed value fails here.
TEST_F(M2dSceneObjectCopyTest, ADefaultObjectsCopyFileMatchesTheFixture)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* object = make<m2dSceneObject>();
   graph->addToScene(object);
   ASSERT_TRUE(object->saveCopy("game/default.copy"));
   const std::string written = dir.readFile("game/default.copy");
   EXPECT_EQ(written.size(), 256u);
   EXPECT_EQ(written, fixtureBytes("defaultObject.copy"));
   // No save may leave this sibling file behind, whether it succeeds or not.
   // AFailedSaveLeavesThePreviousFile checks the other outcome.
   EXPECT_FALSE(exists("game/default.copy.saving"));
}

TEST_F(M2dSceneObjectCopyTest, ACopyFileCarriesTheStreamedSettingsOnly)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* source = makeObjectIn(graph, m2dVector(4.0f, 5.0f));
   source->setLayer(3);
   // Three points replace the default four-sided polygon, so a basis of size 3 in the target can
   // only have come from the file.
   source->getPhysics().setCollisionPolyCustom(3, "-1 -1 1 -1 0 1");
   source->setDataField(StringTable->insert("mood"), nullptr, "sunny");
   ASSERT_TRUE(source->saveCopy("game/objects/one.copy"));

   m2dSceneObject* target = makeObjectIn(graph, m2dVector(0.0f, 0.0f), m2dVector(10.0f, 10.0f), "Target");
   // Both objects hold the same dynamic field with different values. If the target still reads
   // "rainy" after the load, the field was neither overwritten nor cleared.
   target->setDataField(StringTable->insert("mood"), nullptr, "rainy");
   ASSERT_TRUE(target->loadCopy("game/objects/one.copy"));
   EXPECT_EQ(target->getPosition(), m2dVector(4.0f, 5.0f));
   EXPECT_EQ(target->getLayer(), 3u);
   EXPECT_EQ(target->getPhysics().getCollisionPolyBasis().size(), 3u);
   EXPECT_STREQ(target->getName(), "Target");
   EXPECT_STREQ(target->getDataField(StringTable->insert("mood"), nullptr), "rainy");
}

TEST_F(M2dSceneObjectCopyTest, CopyFileRefusals)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* inScene = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* loose = make<m2dSceneObject>();
   // The first 8 bytes, a U32 and four letters, are replaced and the rest of the fixture is kept.
   // The length therefore stays right and the load has to be refused for its header, not for
   // missing data.
   dir.writeFile("game/foreign.copy", m2dTest::u32Bytes(1) + "2DTS" + fixtureBytes("defaultObject.copy").substr(8));
   struct Case
   {
      // The calls are wrapped so that they run inside the loop, after the log is cleared. They
      // return true on success; clone() is turned into a bool by comparing its pointer with null.
      std::function<bool()> run;
      std::vector<std::string> messages;
   } cases[] = {
      {[&] { return loose->saveCopy("game/a.copy"); }, {"m2dSceneObject::saveCopy() - Cannot Save a Copy; not in a scene!"}},
      {[&] { return loose->loadCopy("game/a.copy"); }, {"m2dSceneObject::loadCopy() - Cannot Load a copy; not in a scene!"}},
      {[&] { return inScene->loadCopy("game/missing.copy"); },
       {"m2dSceneObject::loadCopy() - Could not Open File 'game/missing.copy' for Copy."}},
      {[&] { return inScene->saveCopy("game/../escape.copy"); },
       {"m2dSceneObject::saveCopy() - Could not open File 'game/../escape.copy' for Copy."}},
      {[&] { return inScene->loadCopy("game/foreign.copy"); },
       {"m2dSceneObject::loadStream() - Invalid Stream Header ID!", "m2dSceneObject::loadCopy() - Error Loading Copy!"}},
      {[&] { return loose->clone() != nullptr; },
       {"m2dSceneObject::clone() - Cannot Clone Object (" + std::string(loose->getIdString()) + "); not in a scene!"}},
   };
   for (const Case& c : cases)
   {
      // The last message differs from case to case, so it serves as the case's name in a failure.
      SCOPED_TRACE(c.messages.back());
      clearLines();
      EXPECT_FALSE(c.run());
      for (const std::string& message : c.messages)
         EXPECT_TRUE(hasLine(message));
   }
   // "game/../escape.copy" resolves to the folder above game, so this shows that the refused save
   // wrote nothing there.
   EXPECT_FALSE(exists("escape.copy"));
}

TEST_F(M2dSceneObjectCopyTest, ACloneIsAnUnmountedDuplicateInTheSameScene)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* parent = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* source = makeObjectIn(graph, m2dVector(5.0f, 0.0f));
   source->setLayer(9);
   ASSERT_EQ(source->mount(parent, m2dVector(0.5f, 0.0f), 0.0f, true, false, false, false), 0);
   // Counted before cloning: parent and source make 2, so the clone is expected to get draw order
   // key 2 and bring the count to 3.
   const U32 objects = graph->getSceneObjectCount();

   m2dSceneObject* clone = source->clone();
   ASSERT_NE(clone, nullptr);
   EXPECT_NE(clone->getId(), source->getId());
   EXPECT_EQ(clone->getSceneGraph(), graph);
   EXPECT_EQ(clone->getLayer(), 9u);
   // Compared with the source's present position, not with (5, 0), because mounting moves an
   // object to its mount point.
   EXPECT_EQ(clone->getPosition(), source->getPosition());
   EXPECT_FALSE(clone->isMounted());
   EXPECT_EQ(clone->getDrawOrderKey(), S32(objects));
   EXPECT_EQ(graph->getSceneObjectCount(), objects + 1);
   // This script call makes a second clone, so it has to come after the object count is checked.
   EXPECT_EQ(Con::evaluate(("return " + std::string(source->getIdString()) + ".clone() != 0;").c_str()),
             std::string("1"));
}

TEST_F(M2dSceneObjectCopyTest, CloningALongStreamComesOutWhole)
{
   m2dSceneGraph* graph = makeGraph();
   m2dStreamTestObject* source = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(1.0f, 1.0f));
   // The bytes run 0, 7, 14 and wrap at 256, so i = 37 gives 259 - 256 = 3. As 7 is odd, all 256
   // values occur before the pattern repeats, and a dropped or shifted stretch shows up unless it
   // is a multiple of 256 bytes.
   for (U32 i = 0; i < 1600; ++i)
      source->payload.push_back(U8(i * 7));
   // The cast gives null if the clone was created as the base class, so the class of the source is
   // checked along with the payload.
   m2dStreamTestObject* clone = dynamic_cast<m2dStreamTestObject*>(source->clone());
   ASSERT_NE(clone, nullptr);
   EXPECT_EQ(clone->payload, source->payload);
}

TEST_F(M2dSceneObjectCopyTest, CopyCases)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneGraph* other = makeGraph();
   m2dSceneObject* source = makeObjectIn(graph, m2dVector(3.0f, 3.0f));
   m2dStreamTestObject* derived = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* loose = make<m2dSceneObject>();

   clearLines();
   // The classes must match exactly. A base source is refused for a derived target, and the
   // message names the source's class first.
   EXPECT_FALSE(derived->copy(source));
   EXPECT_TRUE(hasLine("m2dSceneObject::copy() - Cannot Copy; Objects are not the same type! "
                       "(m2dSceneObject)->(m2dStreamTestObject)"));
   EXPECT_FALSE(source->copy(loose));
   EXPECT_TRUE(hasLine("m2dSceneObject::copy() - Cannot Copy Source Object (" + std::string(loose->getIdString()) +
                       "); not in a scene!"));
   EXPECT_EQ(Con::evaluate(("return " + std::string(source->getIdString()) + ".copy(NoSuchObject);").c_str()),
             std::string("0"));
   EXPECT_TRUE(hasLine("m2dSceneObject::copy() - Couldn't find/Invalid object 'NoSuchObject'."));

   // A target in another scene moves to the source's.
   m2dSceneObject* target = makeObjectIn(other, m2dVector(0.0f, 0.0f));
   EXPECT_TRUE(target->copy(source));
   EXPECT_EQ(target->getSceneGraph(), graph);
   EXPECT_EQ(target->getPosition(), m2dVector(3.0f, 3.0f));
   // Only the source has to be in a scene: a loose target is accepted and joins the source's.
   EXPECT_TRUE(loose->copy(source));
   EXPECT_EQ(loose->getSceneGraph(), graph);
}

TEST_F(M2dSceneObjectCopyTest, DamagedAndCutCopyFilesFailCleanly)
{
   m2dSceneGraph* graph = makeGraph();
   const std::string good = fixtureBytes("defaultObject.copy");
   // An empty or missing fixture would let the loop below run zero times and pass, so its size is
   // required first.
   ASSERT_EQ(good.size(), 256u);
   // The cuts run from 0 to 255 bytes, so the whole file is never tried and no length in the loop
   // may load. A fresh target is used for each cut, as a failed load may already have changed some
   // settings.
   for (size_t cut = 0; cut < good.size(); ++cut)
   {
      dir.writeFile("game/cut.copy", good.substr(0, cut));
      m2dSceneObject* target = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      clearLines();
      EXPECT_FALSE(target->loadCopy("game/cut.copy")) << cut;
      EXPECT_TRUE(hasLine("m2dSceneObject::loadCopy() - Error Loading Copy!")) << cut;
      target->deleteObject();
   }
}

TEST_F(M2dSceneObjectCopyTest, AFailedSaveLeavesThePreviousFile)
{
   m2dSceneGraph* graph = makeGraph();
   m2dStreamTestObject* object = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(0.0f, 0.0f));
   ASSERT_TRUE(object->saveCopy("game/kept.copy"));
   const std::string before = dir.readFile("game/kept.copy");
   // The test level has no handler for this version: the save fails after the levels before it.
   object->level.version = 99;
   // The position is part of the copy file, so after this move a save that did replace the file
   // would differ from the bytes kept in "before".
   object->setPosition(m2dVector(50.0f, 50.0f));
   clearLines();
   EXPECT_FALSE(object->saveCopy("game/kept.copy"));
   EXPECT_TRUE(hasLine("m2dSceneObject::saveCopy() - Error Saving Copy!"));
   EXPECT_EQ(dir.readFile("game/kept.copy"), before);
   EXPECT_FALSE(exists("game/kept.copy.saving"));
}

TEST_F(M2dSceneObjectCopyTest, CallbacksMayDeleteTheSourceOrSceneDuringAClone)
{
   for (const char* victim : {"source", "graph", "self"})
   {
      SCOPED_TRACE(victim);
      m2dSceneGraph* graph = makeGraph("Scene");
      m2dStreamTestObject* source = makeObjectIn<m2dStreamTestObject>(graph, m2dVector(0.0f, 0.0f), {10, 10}, "Source");
      const std::string deleted = std::string(victim) == "source" ? "Source" : victim == std::string("graph") ? "Scene" : "%this";
      // The handler runs as the clone is registered, in the middle of clone(). The test against
      // Source's id leaves the source itself alone, and isObject keeps Source.getId() from being
      // called once the source is gone.
      Con::evaluate(("function m2dStreamTestObject::onAdd(%this) { if (isObject(Source) && %this != Source.getId()) " +
                     deleted + ".delete(); }")
                       .c_str());
      EXPECT_EQ(source->clone(), nullptr);
      // The script function outlives this pass, so it is emptied before the clean-up and the next
      // victim.
      Con::evaluate("function m2dStreamTestObject::onAdd(%this) {}");
      // The survivors are looked up by name because the graph and source pointers may refer to
      // deleted objects by now. They are used only after the lookup has found their object.
      if (Sim::findObject("Scene"))
         graph->deleteObject();
      else if (Sim::findObject("Source"))
         source->deleteObject();
   }
}
} // namespace
