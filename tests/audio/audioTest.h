#pragma once
// The audio tests' fixture: console, resource manager and the sound file types, a
// scratch folder for sound files, and the driver shut down after each test. OpenAL
// mixes in real time, so tests wait for what it does by bounded polls.
#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "audio/audioConsoleTypes.h"
#include "audio/openAL.h"
#include "console/objects/simBase.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "math/mathTypes.h"

#include <chrono>
#include <thread>

namespace morvel::test
{
class AudioTest : public ConsoleTest
{
protected:
   AudioTest()
   {
      ResourceManager::create();
      AudioBuffer::registerResourceTypes();
   }
   ~AudioTest() override
   {
      Audio::OpenALShutdown();
      ResourceManager::destroy();
   }

   /// Polls until the condition holds; false when it did not within the time.
   template <class Condition>
   static bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
   {
      const auto deadline = std::chrono::steady_clock::now() + limit;
      while (!condition())
      {
         if (std::chrono::steady_clock::now() > deadline)
            return false;
         std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return true;
   }

   /// A sound of the file at that volume, on channel 0 unless given; buffered unless
   /// streamed.
   static AudioSourceSlot* makeSound(const char* fileName, F32 volume, bool looping = false, S32 type = 0,
                                     bool streaming = false)
   {
      ++soundsAskedFor;
      Audio::Description description;
      description.volume = volume;
      description.isLooping = looping;
      description.type = type;
      description.isStreaming = streaming;
      return Audio::alxCreateSourceFromDescription(&description, fileName);
   }

   /// Sounds asked for in this process so far (handles count from the first).
   static inline U32 soundsAskedFor = 0;
};

/// AudioTest with the object model and the console types of sound datablocks, for
/// tests that declare descriptions and profiles and call the script functions.
class AudioScriptTest : public AudioTest
{
protected:
   AudioScriptTest()
   {
      Math::registerConsoleTypes();
      Audio::registerConsoleTypes();
      Sim::init();
   }
   ~AudioScriptTest() override { Sim::shutdown(); }

   /// Runs script text; the value it returns.
   static std::string script(const std::string& text) { return Con::evaluate(text.c_str()); }
};
} // namespace morvel::test
