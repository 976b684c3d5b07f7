// File download for ghost-always objects on an in-process connection pair and over the
// impairing virtual network: the ghost of a TestSoundNetObject misses its sound files,
// the client downloads them from the server and the ghost registers (DownloadServerDisk
// keeps the server's files off the disk they share but while the server opens them).
// Then the names each end refuses and the bad input the client refuses.
#include "audio/audioBuffer.h"
#include "console/objects/simBase.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "harness/downloadServerDisk.h"
#include "harness/testNetConnection.h"
#include "harness/testSoundNetObject.h"
#include "harness/virtualNetwork.h"
#include "sim/netFileDownload.h"
#include "sim/netInterface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using morvel::test::LocalConnectionPair;

// The pattern repeats every 251 bytes, which shares no factor with the chunk size of 63. Two
// chunks swapped or one left out therefore change the contents, unless they lie 251 chunks apart.
// A size of 10 gives 10, 17, 24 and so on.
std::string bytesOfSize(size_t size)
{
   std::string bytes(size, '\0');
   for (size_t i = 0; i < size; i++)
      bytes[i] = char((i * 7 + size) % 251);
   return bytes;
}

class NetFileDownloadTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      ResourceManager::create();
      AudioBuffer::registerResourceTypes();
      // Both preferences are set for every test because some tests change them: one widens the
      // types, another lowers the limit from these 64 MiB to 100 bytes.
      Con::setVariable("$pref::Net::DownloadTypes", ".wav .ogg .png .jpg .jpeg .jng .mng .bmp");
      Con::setVariable("$pref::Net::MaxDownloadBytes", "67108864");
      // Turns the script callback into lines such as "progress sounds/a64.ogg 63 64", which
      // progressOf reads back from the captured output.
      Con::evaluate("function onFileChunkReceived(%file, %received, %size)"
                    "{ echo(\"progress\" SPC %file SPC %received SPC %size); }");
   }
   // Takes things down in the reverse order of SetUp, so objects that may hold resources go before
   // the resource manager does.
   void TearDown() override
   {
      Sim::shutdown();
      ResourceManager::destroy();
      EXPECT_EQ(NetEventNote::getLiveCount(), 0u);
   }

   /// A ghost-always object on the server whose ghost needs these sound files.
   static TestSoundNetObject* makeSoundObject(const std::string& files)
   {
      // The object is registered with the simulation, so a test that does not delete it leaves it
      // to Sim::shutdown.
      auto* object = new TestSoundNetObject;
      object->soundFiles = StringTable->insert(files.c_str());
      EXPECT_TRUE(object->registerObject());
      return object;
   }

   /// Exchanges packets until `done` holds or the rounds run out.
   static bool runPair(LocalConnectionPair& pair, const std::function<bool()>& done, int rounds = 3000)
   {
      // The condition is tested before each exchange, so nothing is sent if it already holds. The
      // loop also ends when either connection is deleted. A condition that is always false is the
      // way to run a fixed number of rounds.
      for (int round = 0; round < rounds && !done() && pair.client && pair.server; round++)
         pair.exchange();
      return done();
   }

   // Compares whole lines, so text that is only part of a longer line does not count.
   bool printed(const std::string& text) const
   {
      for (const std::string& message : capture.texts())
         if (message == text)
            return true;
      return false;
   }

   /// The bytes received that onFileChunkReceived reported for a file, in order.
   std::vector<U32> progressOf(const std::string& name) const
   {
      std::vector<U32> received;
      // The space after the name keeps a longer name with the same start from matching. The number
      // conversion stops at the next space, so the total size behind it is ignored.
      const std::string prefix = "progress " + name + " ";
      for (const std::string& message : capture.texts())
         if (message.rfind(prefix, 0) == 0)
            received.push_back(U32(std::stoul(message.substr(prefix.size()))));
      return received;
   }

   /// The lines of the download, in order, from the lines starting with these prefixes.
   std::vector<std::string> linesStartingWith(const std::vector<std::string>& prefixes) const
   {
      std::vector<std::string> lines;
      // Going through the messages on the outside keeps the order of printing. A line that fits
      // two prefixes would be added twice, so the prefixes of one call must not overlap.
      for (const std::string& message : capture.texts())
         for (const std::string& prefix : prefixes)
            if (message.rfind(prefix, 0) == 0)
               lines.push_back(message);
      return lines;
   }

   // As a member it outlives the connection pairs that the tests make.
   morvel::test::DownloadServerDisk serverDisk;
};

//------------------------------------------------------------------------------
// Transfers

TEST_F(NetFileDownloadTest, FilesComeInChunksOf63AndTheGhostRegistersWithThem)
{
   struct File
   {
      std::string name;
      size_t size;
      // With 2 the file is missing for the client's first request and is there for the second.
      unsigned onRequest;   // the server has it from the client's nth request on
   };
   struct Case
   {
      std::vector<File> files;
      bool holdAcknowledgements;   // check what may be in flight
   };
   const Case cases[] = {
      {{{"sounds/a126.ogg", 126, 1}}, false},   // 63 + 63
      {{{"sounds/a64.ogg", 64, 1}}, false},     // 63 + 1
      // Asked for again once the empty file is saved.
      {{{"sounds/empty.ogg", 0, 1}, {"sounds/afterEmpty.ogg", 10, 2}}, false},
      {{{"sounds/big.ogg", 100 * 1024, 1}}, true},
   };
   for (const Case& c : cases)
   {
      std::string names;
      for (const File& file : c.files)
      {
         serverDisk.add(file.name, bytesOfSize(file.size), file.onRequest);
         names += (names.empty() ? "" : " ") + file.name;
      }
      SCOPED_TRACE(names);
      // Made outside the inner block and deleted after it, so the pair goes first and the next
      // case's server has a single object to ghost.
      TestSoundNetObject* object = makeSoundObject(names);
      {
         LocalConnectionPair pair;
         pair.server->activateGhosting();
         if (c.holdAcknowledgements)
         {
            // Without acknowledgements the server sends 32 chunks and no more, though
            // its packets would hold more.
            pair.server->currentRate().packetSize = 1000;
            // Waiting for this line stops the run as soon as the server opens the file, before an
            // acknowledgement of any chunk can reach it.
            const std::string opened = "Sending file '" + c.files[0].name + "'.";
            ASSERT_TRUE(runPair(pair, [&] { return printed(opened); }));
            // Drops the client's next ten packets, which would carry the acknowledgements. If this
            // began later, some chunks would already be acknowledged and the total below would be
            // higher.
            pair.client->dropPackets = 10;
            runPair(pair, [] { return false; }, 10);
            ASSERT_FALSE(progressOf(c.files[0].name).empty());
            // 32 chunks of 63 bytes are 2016. The check before it keeps back() from being called
            // on an empty list.
            EXPECT_EQ(progressOf(c.files[0].name).back(), 32u * 63u);
         }
         ASSERT_TRUE(runPair(pair, [&] { return pair.server->isGhosting(); }));
         EXPECT_TRUE(printed("Sound object registered with " + names));
         EXPECT_TRUE(printed("Ghost Always objects received."));
         EXPECT_EQ(pair.client->getGhostsActive(), 1u);
         for (const File& file : c.files)
         {
            EXPECT_EQ(tempDir.readFile(file.name), serverDisk.bytes(file.name)) << file.name;
            // The download is collected under this name beside the target, and nothing of it may
            // stay once the file is saved.
            EXPECT_FALSE(std::filesystem::exists(file.name + ".part"));
            std::vector<U32> expected;
            // The chunk that completes a file is not reported. For 126 bytes the list is just 63,
            // since 126 is not below the size; for 64 it is 63 as well, and for 0 or 10 it is
            // empty. The large file ends with a chunk of 25 bytes after 1625 reports.
            for (U32 at = 63; at < file.size; at += 63)
               expected.push_back(at);
            EXPECT_EQ(progressOf(file.name), expected) << file.name;
         }
         EXPECT_EQ(pair.client->calls.back(), "fileDownloadComplete");
      }
      object->deleteObject();
   }
   // The empty file was saved before the request for the next one.
   const std::vector<std::string> order =
      linesStartingWith({"Saving file sounds/empty", "Sending request for file sounds/afterEmpty"});
   // The first line belongs to the request that names both files. After the empty file is saved
   // the client asks again for what is left, and that second request is the one from which the
   // server has the file.
   EXPECT_EQ(order, (std::vector<std::string>{"Sending request for file sounds/afterEmpty.ogg",
                                              "Saving file sounds/empty.ogg.",
                                              "Sending request for file sounds/afterEmpty.ogg"}));
}

TEST_F(NetFileDownloadTest, OfThreeNamesOnlyTheSecondIsSavedAndTheOthersAreDroppedByEmptyChunks)
{
   // Only the second file exists on the server, so one pass covers a missing name before a good
   // one and another behind it.
   serverDisk.add("sounds/second.ogg", bytesOfSize(100));
   makeSoundObject("sounds/first.ogg sounds/second.ogg sounds/third.ogg");
   LocalConnectionPair pair;
   pair.server->activateGhosting();
   ASSERT_TRUE(runPair(pair, [&] { return pair.server->isGhosting(); }));

   // The server goes through the names only until it can send one. It therefore does not look at
   // the third until the client has saved the second and asks again, which is why that name is
   // requested twice in the first pass.
   EXPECT_EQ(linesStartingWith({"Sending request", "No such file", "Sending file", "Saving file"}),
             (std::vector<std::string>{
                "Sending request for file sounds/first.ogg", "Sending request for file sounds/second.ogg",
                "Sending request for file sounds/third.ogg", "No such file 'sounds/first.ogg'.",
                "Sending file 'sounds/second.ogg'.", "Saving file sounds/second.ogg.",
                "Sending request for file sounds/third.ogg", "No such file 'sounds/third.ogg'.",
                // With one file new the object is tried again and misses the other two again;
                "Sending request for file sounds/first.ogg", "Sending request for file sounds/third.ogg",
                "No such file 'sounds/first.ogg'.", "No such file 'sounds/third.ogg'."}));
   EXPECT_EQ(tempDir.readFile("sounds/second.ogg"), serverDisk.bytes("sounds/second.ogg"));
   // with nothing new the last try does not check files, and the object registers.
   EXPECT_EQ(pair.client->calls,
             (std::vector<std::string>{"onConnectionEstablished 1", "fileDownloadComplete", "fileDownloadComplete"}));
   // The ghost is active although two of its sounds never came: missing files delay an object but
   // do not keep it out for good.
   EXPECT_EQ(pair.client->getGhostsActive(), 1u);
}

TEST_F(NetFileDownloadTest, OverTheImpairedNetworkTheGhostGetsItsFileAndRegisters)
{
   using morvel::test::VirtualNetwork;
   // Here packets go through the interface and the virtual network instead of straight from one
   // connection to the other, so the handshake and the transfer both have to get through the
   // impairments.
   NetInterface net;
   VirtualNetwork network({0.2, 0.25, 0.01, 10, 60}, 85);
   serverDisk.add("sounds/impaired.wav", bytesOfSize(5000));
   makeSoundObject("sounds/impaired.wav");
   SimObjectPtr<TestNetConnection> initiator = new TestNetConnection;
   ASSERT_TRUE(initiator->registerObject());
   initiator->connect(VirtualNetwork::peerBText());
   ASSERT_TRUE(network.runUntil([&] { return initiator->isEstablishedConnection(); }, 60000));
   // The accepting connection is not made by the test, so it can only be looked up once the
   // handshake is done. It is found under the address of its peer.
   auto* acceptor = dynamic_cast<TestNetConnection*>(NetConnection::findByAddress(VirtualNetwork::peerA()));
   ASSERT_TRUE(acceptor);
   acceptor->activateGhosting();
   ASSERT_TRUE(network.runUntil([&] { return acceptor->isGhosting(); }, 300000));
   EXPECT_EQ(tempDir.readFile("sounds/impaired.wav"), serverDisk.bytes("sounds/impaired.wav"));
   EXPECT_TRUE(printed("Sound object registered with sounds/impaired.wav"));
   // The .ogg twin the sound lookup also tried is skipped as missing.
   EXPECT_TRUE(printed("No such file 'sounds/impaired.ogg'."));
   EXPECT_EQ(initiator->getGhostsActive(), 1u);
   EXPECT_EQ(initiator->calls, (std::vector<std::string>{"onConnectionEstablished 1", "fileDownloadComplete"}));
   // Deletes the connection while the network and the interface, both locals of this test, still
   // exist.
   initiator->deleteObject();
}

//------------------------------------------------------------------------------
// Refusals

TEST_F(NetFileDownloadTest, TheServerAnswersNamesItMustNotServeAsMissing)
{
   // These files really exist, so a "No such file" answer for one of them comes from a rule about
   // the name and not from the disk.
   for (const char* name : {"sounds/x.wav", "main.cs", "scripts/x.cs", "scripts/x.cs.pbc", "prefs/prefs.cs",
                            "prefs/look.png", "console.log", "sounds/x.log"})
      tempDir.writeFile(name, "secret");
   // Widens the list to scripts and logs, so that the extension list is not what turns them down.
   Con::setVariable("$pref::Net::DownloadTypes", ".wav .cs .pbc .png .log");
   const std::string absolute = tempDir / "sounds/x.wav";
   // The last name is plainly missing and gets the same line as the rest, so the answer does not
   // tell a refused name from an absent file. "./prefs/look.png" has a listed type and checks that
   // a leading "./" does not hide the folder.
   const char* refused[] = {"../x.wav", absolute.c_str(), "main.cs", "scripts/x.cs", "scripts/x.cs.pbc",
                            "prefs/prefs.cs", "./prefs/look.png", "sounds/x.log", "c:/sounds/x.wav",
                            "sounds/x.wav:stream", "sounds/x.ogg"};
   LocalConnectionPair pair;
   for (const char* name : refused)
   {
      SCOPED_TRACE(name);
      // Clears the earlier lines, so the match below can only come from this name.
      capture.clear();
      EXPECT_FALSE(pair.server->sendFile(name));
      EXPECT_FALSE(pair.server->isSendingFile());
      EXPECT_TRUE(printed(std::string("No such file '") + name + "'."));
   }
   // The same file is served under its plain relative name, which shows that the absolute path and
   // the ":stream" form were turned down for how they are written.
   EXPECT_TRUE(pair.server->sendFile("sounds/x.wav"));
   runPair(pair, [] { return false; }, 4);
   // The client asked for nothing: the chunks are ignored, the connection stays.
   EXPECT_EQ(pair.client->calls, std::vector<std::string>{"onConnectionEstablished 1"});
   EXPECT_EQ(pair.client->size(), 0u);
}

TEST_F(NetFileDownloadTest, TheClientRefusesBadNamesSizesAndChunks)
{
   struct Case
   {
      const char* name;
      std::string files;   // the ghost's sound files
      // Null where the client must refuse the name by itself, before it sends any request.
      std::function<void(LocalConnectionPair&)> serve;   // once the client asked, instead of the server
      const char* clientLine;
      const char* error;
   };
   const auto post = [](LocalConnectionPair& pair, NetEvent* event) { pair.server->queueEvent(event); };
   const U8 bytes[40] = {};
   // The numbers sit close to the limits: 101 bytes against a cap of 100, two chunks of 40 against
   // a size of 50, and one byte where the size is still 0. In the second case the first chunk fits
   // and is taken, so there is something to clean up.
   const Case cases[] = {
      {"a size above the cap", "sounds/capped.ogg",
       [](LocalConnectionPair& pair) {
          pair.server->postControlMessage(NetConnection::FileDownloadSizeMessage, 101, 0);
       },
       "NetConnection: refusing the download of 'sounds/capped.ogg': 101 bytes is above $pref::Net::MaxDownloadBytes.",
       "onPacketError Invalid file chunk from server."},
      {"a chunk past the size", "sounds/past.ogg",
       [&](LocalConnectionPair& pair) {
          pair.server->postControlMessage(NetConnection::FileDownloadSizeMessage, 50, 0);
          post(pair, new FileChunkEvent(bytes, 40));
          post(pair, new FileChunkEvent(bytes, 40));
       },
       "NetConnection: a chunk of 'sounds/past.ogg' goes past its size of 50 bytes.",
       "onPacketError Invalid file chunk from server."},
      {"a chunk before any size", "sounds/sizeless.ogg",
       [&](LocalConnectionPair& pair) { post(pair, new FileChunkEvent(bytes, 1)); },
       "NetConnection: a chunk of 'sounds/sizeless.ogg' goes past its size of 0 bytes.",
       "onPacketError Invalid file chunk from server."},
      {"a name the file cannot take", "sounds/blocked.ogg",
       [&](LocalConnectionPair& pair) {
          // A folder with something in it occupies the target name, so the finished download
          // cannot be moved there. The folder stays on disk, which is why the last check looks
          // only for its ".part" file.
          std::filesystem::create_directories("sounds/blocked.ogg/inside");
          pair.server->postControlMessage(NetConnection::FileDownloadSizeMessage, 5, 0);
          post(pair, new FileChunkEvent(bytes, 5));
       },
       "NetConnection: could not save 'sounds/blocked.ogg'.", "onPacketError Couldn't open file downloaded by server."},
      {"a name with '..'", "../up.ogg", nullptr, "NetConnection: refusing to download '../up.ogg'",
       "onPacketError Invalid packet."},
      {"a name without a folder", "beside.ogg", nullptr, "NetConnection: refusing to download 'beside.ogg'",
       "onPacketError Invalid packet."},
      {"a script", "scripts/run.cs", nullptr, "NetConnection: refusing to download 'scripts/run.cs'",
       "onPacketError Invalid packet."},
   };
   // Replaces the value from SetUp; the sizes of 50 and 5 in the other cases stay below it.
   Con::setVariable("$pref::Net::MaxDownloadBytes", "100");
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      capture.clear();
      TestSoundNetObject* object = makeSoundObject(c.files);
      {
         LocalConnectionPair pair;
         pair.server->activateGhosting();
         // The client gets the object and asks; its request never leaves it, and the
         // crafted input stands in for the answer.
         pair.exchange();
         if (c.serve)
         {
            // Makes sure the client is really waiting for this file. Without a pending download
            // the crafted messages would be ignored and the case would test nothing.
            ASSERT_TRUE(printed("Sending request for file " + c.files));
            c.serve(pair);
            pair.server->trySendPacket(true);
         }
         bool sawLine = false;
         // Compares only the start of each line, because some of the expected texts leave off the
         // end of the message.
         for (const std::string& text : capture.texts())
            sawLine = sawLine || text.rfind(c.clientLine, 0) == 0;
         EXPECT_TRUE(sawLine);
         EXPECT_EQ(pair.client->calls.back(), c.error);
         // The error ends the download and not the connection: it is still registered, but the
         // ghost has not become active.
         EXPECT_TRUE(pair.client->isProperlyAdded());
         EXPECT_EQ(pair.client->getGhostsActive(), 0u);
      }
      object->deleteObject();
      // Nothing was written, under its name or beside it.
      for (const char* left : {"sounds/capped.ogg", "sounds/past.ogg", "sounds/sizeless.ogg", "beside.ogg",
                               "scripts/run.cs", "sounds/capped.ogg.part", "sounds/blocked.ogg.part"})
         EXPECT_FALSE(std::filesystem::exists(left)) << left;
      // Joined to the temporary folder because this name would land one level above it.
      EXPECT_FALSE(std::filesystem::exists(tempDir / "../up.ogg"));
   }
}

TEST_F(NetFileDownloadTest, ARequestWhileSendingAndAChunkNobodyAskedForAreIgnoredAndACutDownloadLeavesNothing)
{
   // 20000 bytes make 318 chunks. The test stops after 41 or more progress reports, about 2583
   // bytes, so the transfer is still well under way when the connection ends.
   serverDisk.add("sounds/cut.ogg", bytesOfSize(20000));
   makeSoundObject("sounds/cut.ogg");
   {
      LocalConnectionPair pair;
      pair.server->activateGhosting();
      ASSERT_TRUE(runPair(pair, [&] { return printed("Sending file 'sounds/cut.ogg'."); }));
      // A second request while the file goes out changes nothing.
      pair.client->queueEvent(new FileDownloadRequestEvent({"sounds/cut.ogg"}));
      ASSERT_TRUE(runPair(pair, [&] { return progressOf("sounds/cut.ogg").size() > 40; }));
      EXPECT_TRUE(printed("NetConnection: ignoring a file request while a file is being sent."));
      // The one call was recorded when the connection was established, so the extra request caused
      // neither an error nor an early completion.
      EXPECT_EQ(pair.client->calls.size(), 1u);
      // Cut short by the end of the connection.
   }
   // The pair was destroyed at the end of the block above, and that has to remove the partial file
   // too.
   EXPECT_FALSE(std::filesystem::exists("sounds/cut.ogg"));
   EXPECT_FALSE(std::filesystem::exists("sounds/cut.ogg.part"));

   LocalConnectionPair pair;
   const U8 bytes[10] = {};
   // Ghosting is not activated on this pair, so the client misses no files. A chunk with no size
   // before it is an error while a download is pending, but here it is dropped without one.
   pair.server->queueEvent(new FileChunkEvent(bytes, 10));
   pair.server->postControlMessage(NetConnection::FileDownloadSizeMessage, 10, 0);
   runPair(pair, [] { return false; }, 3);
   EXPECT_EQ(pair.client->calls.size(), 1u);
   EXPECT_TRUE(pair.client->getMissingFiles().empty());
}
} // namespace
