// File download on an in-process connection pair: the ghost of a ghost-always object
// misses a 1 MB sound file, the accepting end sends it in chunks (each built, handed to
// the peer in a packet, acknowledged and, once all arrived, saved) and the ghost
// registers. The reference reads the same file through the resource manager and writes
// it with openFileForWrite, in the same run; the counter is its time over ours.
#include "audio/audioBuffer.h"
#include "console/objects/simBase.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "harness/consoleStartup.h"
#include "harness/downloadServerDisk.h"
#include "harness/scratchDir.h"
#include "harness/testNetConnection.h"
#include "harness/testSoundNetObject.h"

#include "sameRunRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr U32 FileBytes = 1024 * 1024;
constexpr S32 PacketSize = 1000;

void BM_DownloadMegabyte(benchmark::State& state)
{
   morvel::test::startObjectModel();
   ScratchDir dir;
   ScratchDirScope inside(dir);
   ResourceManager::create();
   AudioBuffer::registerResourceTypes();
   {
      std::string bytes(FileBytes, '\0');
      for (U32 i = 0; i < FileBytes; i++)
         bytes[i] = char(i * 7 % 251);
      dir.writeFile("source/music.ogg", bytes);
      const char* const served = "sounds/music.ogg";
      const char* const stashed = "stash/music.ogg";
      morvel::test::DownloadServerDisk serverDisk;
      std::unique_ptr<morvel::test::LocalConnectionPair> pair;
      SimObjectPtr<TestSoundNetObject> object;
      std::vector<U8> buffer(FileBytes);
      bool complete = true;

      timeAgainstReference(
         state, "reference_over_download", 1,
         [&] {
            // The client has no file; the server has it, ready to be moved into place.
            pair.reset();
            if (object)
               object->deleteObject();
            // A fresh resource manager: the last saved file's entry must not outlive it.
            ResourceManager::destroy();
            ResourceManager::create();
            AudioBuffer::registerResourceTypes();
            std::remove(served);
            std::remove("copy/music.ogg");
            dir.writeFile(stashed, bytes);
            serverDisk.addStashed(served, stashed);
            object = new TestSoundNetObject;
            object->soundFiles = StringTable->insert(served);
            object->registerObject();
            pair = std::make_unique<morvel::test::LocalConnectionPair>();
            pair->server->currentRate().packetSize = PacketSize;
            pair->server->activateGhosting();
         },
         [&] {
            Stream* in = gResourceManager->openStream("source/music.ogg");
            FileStream out;
            if (in && in->read(FileBytes, buffer.data()) && gResourceManager->openFileForWrite(out, "copy/music.ogg"))
               out.write(FileBytes, buffer.data());
            gResourceManager->closeStream(in);
         },
         [&] {
            for (int round = 0; round < 100000 && !pair->server->isGhosting(); round++)
               pair->exchange();
            complete = complete && pair->client->getGhostsActive() == 1;
         });
      std::error_code noFile;
      if (!complete || std::filesystem::file_size(served, noFile) != FileBytes)
         state.SkipWithError("the file was not downloaded");
      pair.reset();
      if (object)
         object->deleteObject();
   }
   ResourceManager::destroy();
}
BENCHMARK(BM_DownloadMegabyte)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
