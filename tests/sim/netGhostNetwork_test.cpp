// Ghosting over the tests' virtual network, which loses a fifth of the datagrams, holds
// back a quarter (so later ones overtake them) and repeats one in a hundred: a thousand
// SimpleNetObjects changing under it converge on their ghosts once the changes stop.
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "harness/virtualNetwork.h"
#include "sim/netGhostRecords.h"
#include "sim/netInterface.h"
#include "sim/simpleNetClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using morvel::test::Impairment;
using morvel::test::VirtualNetwork;

class NetGhostNetworkTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      network = std::make_unique<VirtualNetwork>(Impairment{0.2, 0.25, 0.01, 10, 60}, 84);
   }
   void TearDown() override
   {
      if (initiator)
         initiator->deleteObject();
      network.reset();
      NetObject::collapseDirtyList();
      Sim::shutdown();
   }

   /// The ghost of an object on the initiator, or null.
   SimpleNetObject* ghostOf(SimpleNetObject* object)
   {
      return dynamic_cast<SimpleNetObject*>(initiator->resolveGhost(acceptor->getGhostIndex(object)));
   }
   /// Every object's ghost holds its message, and nothing is left to send.
   bool converged(const std::vector<SimObjectPtr<SimpleNetObject>>& objects)
   {
      if (acceptor->getGhostRecords()->getUpdateCount() != 0)
         return false;
      for (SimpleNetObject* object : objects)
      {
         const SimpleNetObject* ghost = ghostOf(object);
         if (!ghost || std::strcmp(ghost->getMessage(), object->getMessage()) != 0)
            return false;
      }
      return true;
   }

   NetInterface net;
   std::unique_ptr<VirtualNetwork> network;
   SimObjectPtr<TestNetConnection> initiator;
   SimObjectPtr<TestNetConnection> acceptor;
};

TEST_F(NetGhostNetworkTest, AThousandChangingObjectsConvergeAndDeletingHalfLeavesTheOtherHalf)
{
   constexpr U32 ObjectCount = 1000;
   std::vector<SimObjectPtr<SimpleNetObject>> objects;
   for (U32 i = 0; i < ObjectCount; i++)
   {
      auto* object = new SimpleNetObject;
      ASSERT_TRUE(object->registerObject());
      objects.emplace_back(object);
   }
   initiator = new TestNetConnection;
   ASSERT_TRUE(initiator->registerObject());
   initiator->connect(VirtualNetwork::peerBText());
   ASSERT_TRUE(network->runUntil([&] { return initiator->isEstablishedConnection(); }, 60000));
   acceptor = dynamic_cast<TestNetConnection*>(NetConnection::findByAddress(VirtualNetwork::peerA()));
   ASSERT_TRUE(acceptor);
   acceptor->activateGhosting();
   ASSERT_TRUE(network->runUntil([&] { return acceptor->isGhosting(); }, 120000));
   EXPECT_EQ(initiator->getGhostsActive(), ObjectCount);

   // A random tenth changes every frame for 300 frames.
   std::mt19937 random(84);
   std::uniform_int_distribution<U32> pick(0, ObjectCount - 1);
   for (U32 frame = 0; frame < 300; frame++)
   {
      for (U32 change = 0; change < ObjectCount / 10; change++)
      {
         const U32 which = pick(random);
         objects[which]->setMessage(("object " + std::to_string(which) + " frame " + std::to_string(frame)).c_str());
      }
      network->runFrame();
   }
   ASSERT_TRUE(network->runUntil([&] { return converged(objects); }, 300000));
   EXPECT_TRUE(acceptor->isGhosting());
   EXPECT_EQ(initiator->getGhostsActive(), ObjectCount);
   EXPECT_EQ(initiator->calls.size(), 1u);   // established, no packet error

   std::vector<SimObjectPtr<SimpleNetObject>> kept;
   for (U32 i = 0; i < ObjectCount; i++)
   {
      if (i % 2)
         kept.push_back(objects[i]);
      else
         objects[i]->deleteObject();
   }
   ASSERT_TRUE(network->runUntil(
      [&] { return acceptor->getGhostRecords()->getActiveCount() == kept.size() && converged(kept); }, 300000));
   EXPECT_EQ(initiator->getGhostsActive(), kept.size());
   EXPECT_EQ(initiator->size(), kept.size());
}
} // namespace
