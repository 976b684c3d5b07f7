// Mounting: the checks made before anything changes, shared link points, the pull of
// the mount force, what a mounted object takes from its parent, and the release of
// mounted objects when their parent leaves the scene.
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"

using m2dTest::expectNear;

namespace
{
// Each test starts with a single empty graph, which at() fills with objects. A test that needs a
// second graph makes it itself.
class M2dMountTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      graph = makeGraph();
   }
   m2dSceneObject* at(F32 x, F32 y) { return makeObjectIn(graph, m2dVector(x, y)); }
   // Mounts at the parent's centre with force 0, which makes the mount rigid. The result is the
   // index of the link point used, or -1 when the mount is refused. The fifth argument sends the
   // child to the node at once; the sixth hands it to the parent, so that it goes when the parent
   // goes.
   S32 mountRigid(m2dSceneObject* child, m2dSceneObject* parent, bool owned = false)
   {
      return child->mount(parent, m2dVector(0.0f, 0.0f), 0.0f, true, true, owned, true);
   }
   // Copies the engine's Vector into a std::vector, so that EXPECT_EQ can compare it with a braced
   // list and print both on a mismatch.
   std::vector<m2dSceneObject*> processList()
   {
      Vector<m2dSceneObject*> list;
      graph->getProcessList(list);
      return std::vector<m2dSceneObject*>(list.begin(), list.end());
   }

   m2dSceneGraph* graph = nullptr;
};

TEST_F(M2dMountTest, ARefusedMountChangesNothing)
{
   m2dSceneObject* a = at(0.0f, 0.0f);
   m2dSceneObject* b = at(20.0f, 0.0f);
   m2dSceneObject* c = at(40.0f, 0.0f);
   // Builds the chain b on a on c, so mounting a on b would close a loop.
   EXPECT_EQ(mountRigid(a, c), 0);
   EXPECT_EQ(mountRigid(b, a), 0);
   clearLines();
   EXPECT_EQ(mountRigid(a, b), -1);
   // The refusal has to come before the old mount is let go: a still hangs on c, and c's link
   // point still counts one mount.
   EXPECT_EQ(a->getMountParent(), c);
   EXPECT_EQ(c->getMountNode(0)->references, 1u);
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneObject::mount - Cannot mount to object that's mounted to "
                                               "me! ('" + std::string(a->getIdString()) + "')"});

   m2dSceneGraph* other = makeGraph();
   m2dSceneObject* stranger = makeObjectIn(other, m2dVector(0.0f, 0.0f));
   // Belongs to no graph, so it can be refused both as the parent and as the child; the message
   // names it either way.
   m2dSceneObject* loose = make<m2dSceneObject>();
   struct Case
   {
      m2dSceneObject* child;
      m2dSceneObject* parent;
      std::string message;
   } cases[] = {
      {c, a, "m2dSceneObject::mount - Cannot mount to object that's mounted to me! ('" + std::string(c->getIdString()) + "')"},
      {b, b, "m2dSceneObject::mount - Cannot mount to myself! ('" + std::string(b->getIdString()) + "')"},
      {b, loose, "m2dSceneObject::mount - Object '" + std::string(loose->getIdString()) + "' is not in a SceneGraph!"},
      {loose, b, "m2dSceneObject::mount - Object '" + std::string(loose->getIdString()) + "' is not in a SceneGraph!"},
      {b, stranger, "m2dSceneObject::mount - Object '" + std::string(stranger->getIdString()) +
                       "' is not in the same SceneGraph!"},
   };
   for (const Case& k : cases)
   {
      // The comparison covers the whole log, so lines left by the row before would fail this one.
      // It also shows that each refusal writes exactly one line.
      clearLines();
      EXPECT_EQ(mountRigid(k.child, k.parent), -1);
      EXPECT_EQ(lines(), std::vector<std::string>{k.message});
   }
   // Three rows tried to move b elsewhere, and its first mount outlived them.
   EXPECT_EQ(b->getMountParent(), a);
}

TEST_F(M2dMountTest, MountsShareLinkPointsByCount)
{
   m2dSceneObject* parent = at(0.0f, 0.0f);
   m2dSceneObject* first = at(50.0f, 0.0f);
   m2dSceneObject* second = at(90.0f, 0.0f);
   const m2dVector corner(1.0f, 1.0f);
   EXPECT_EQ(first->mount(parent, corner, 0.0f, false, true, false, false), 0);
   EXPECT_EQ(second->mount(parent, corner, 0.0f, false, false, false, false), 0);
   // Equal offsets on one parent share a link point: there is one point with two references, not
   // two points.
   EXPECT_EQ(parent->getLinkCount(), 1u);
   EXPECT_EQ(parent->getMountNode(0)->references, 2u);
   // Offsets are in units of the parent's half size: (1, 1) is a corner, and 5 units from the
   // centre on both axes here.
   expectNear(parent->getMountNode(0)->world, m2dVector(5.0f, 5.0f));
   expectNear(first->getPosition(), m2dVector(5.0f, 5.0f));   // sent to the mount
   expectNear(second->getPosition(), m2dVector(90.0f, 0.0f)); // stays until its update

   EXPECT_TRUE(first->dismount());
   EXPECT_TRUE(second->dismount());
   // A link point without references stays in the list. That is why the next new offset gets index
   // 1 and the old corner is found again at index 0.
   EXPECT_EQ(parent->getMountNode(0)->references, 0u);
   clearLines();
   // Dismounting an object that isn't mounted returns false and logs nothing.
   EXPECT_FALSE(second->dismount());
   EXPECT_TRUE(lines().empty());
   EXPECT_EQ(second->mount(parent, m2dVector(0.0f, 0.0f), 0.0f, false, false, false, false), 1);
   EXPECT_EQ(first->mount(parent, corner, 0.0f, false, false, false, false), 0);

   EXPECT_EQ(parent->getMountNode(2), nullptr);
   EXPECT_EQ(lines().back(), "m2dSceneObject::getMountNode - Invalid Mount Node (2)!");
}

TEST_F(M2dMountTest, AMountForceDrawsTheObjectTowardsItsNode)
{
   // One update covers force * dt of the remaining distance. Force 2 moves 2 * 0.016 * 100 = 3.2
   // units, from 100 to 96.8. Force 100 would cover 1.6 times the distance and land at -60, so the
   // pull must end at the node. Force 0 means rigid and puts the child there directly.
   struct Case
   {
      F32 force;
      F32 x; // after one 0.016 s update, from 100 units away
   } cases[] = {{2.0f, 96.8f}, {100.0f, 0.0f}, {0.0f, 0.0f}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.force);
      m2dSceneObject* parent = at(0.0f, 0.0f);
      m2dSceneObject* child = at(100.0f, 0.0f);
      child->mount(parent, m2dVector(0.0f, 0.0f), c.force, false, false, false, false);
      child->updateMount(0.016f);
      EXPECT_NEAR(child->getPosition().x, c.x, 1e-4f);
      EXPECT_EQ(child->isRigidlyMounted(), c.force == 0.0f);
   }
}

TEST_F(M2dMountTest, AMountedObjectFollowsItsParentsTurnsAndAttributes)
{
   // Width and height differ, so the 5 in the expected position can only be half the width.
   m2dSceneObject* parent = makeObjectIn(graph, m2dVector(0.0f, 0.0f), m2dVector(10.0f, 20.0f));
   m2dSceneObject* child = at(40.0f, 0.0f);
   // Not sent to the mount here, so the child stays at x = 40 until updateMount; being rigid, it
   // then covers the whole way in one update.
   child->mount(parent, m2dVector(1.0f, 0.0f), 0.0f, true, false, false, true);
   parent->getPhysics().setRotation(90.0f);
   parent->setEnabled(false);
   parent->setFlip(true, false);
   parent->setRenderScale(0.5f);
   // Brings the node up to the parent's new rotation before the child is moved to it.
   parent->updateLinkPoints();
   child->updateMount(0.016f);
   // The node at the parent's right edge, turned a quarter and mirrored.
   expectNear(parent->getMountNode(0)->world, m2dVector(0.0f, 5.0f));
   expectNear(child->getPosition(), m2dVector(0.0f, 5.0f));
   EXPECT_FLOAT_EQ(child->getPhysics().getRotation(), 90.0f);
   EXPECT_FALSE(child->isEnabled());
   EXPECT_TRUE(child->getFlipX());
   EXPECT_FLOAT_EQ(child->getRenderScale(), 0.5f);
}

TEST_F(M2dMountTest, AMountedObjectIsUpdatedRightAfterItsParent)
{
   m2dSceneObject* child = at(0.0f, 0.0f);
   m2dSceneObject* other = at(0.0f, 0.0f);
   m2dSceneObject* parent = at(0.0f, 0.0f);
   mountRigid(child, parent);
   // The child was made first, yet it comes after its parent, so it is updated from the parent's
   // new position and not from that of the last frame.
   EXPECT_EQ(processList(), (std::vector<m2dSceneObject*>{other, parent, child}));
   EXPECT_EQ(graph->getSceneObjectCount(), 3u);
}

TEST_F(M2dMountTest, AParentLeavingTheSceneReleasesItsChildren)
{
   m2dSceneObject* parent = at(0.0f, 0.0f);
   m2dSceneObject* owned = at(10.0f, 0.0f);
   m2dSceneObject* free = at(20.0f, 0.0f);
   mountRigid(owned, parent, true);
   mountRigid(free, parent, false);
   // Deletion of the owned child is requested, not carried out on the spot, so both children can
   // still be read below.
   graph->removeFromScene(parent);
   EXPECT_FALSE(owned->isMounted());
   EXPECT_FALSE(free->isMounted());
   EXPECT_TRUE(owned->isDeleteRequested());
   EXPECT_FALSE(free->isDeleteRequested());

   // A child's own removal from the scene lets its mount go too.
   m2dSceneObject* child = at(30.0f, 0.0f);
   graph->addToScene(parent);
   mountRigid(child, parent);
   // Leaving the process list is enough to end a mount; the second round does the same through
   // removeFromScene.
   graph->removeFromProcessList(child);
   EXPECT_FALSE(child->isMounted());
   mountRigid(child, parent);
   graph->removeFromScene(child);
   EXPECT_FALSE(child->isMounted());
   EXPECT_EQ(parent->getMountNode(0)->references, 0u);
}
} // namespace
