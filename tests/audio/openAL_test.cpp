/*
 * Binds the OpenAL entry points from a fake library and checks what stands in for them while none
 * is bound. The fixture defines each name in a SymbolTableLoader and installs it; the tests remove
 * names or swap the loader before calling OpenALDLLInit. The exported function has the wrong
 * signature for real calls, so al and alc functions are called only while the stubs are in place.
 */
#include "audio/openAL.h"
#include "harness/consoleHarness.h"
#include "platformSDL/libraryLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvel::test::ConsoleCapture;

namespace
{
constexpr const char* Library = "OpenAL32.dll";

void neverCalled() {}

/// A fake OpenAL library exporting every entry point (none of them callable), installed
/// as the loader while the fixture lives.
class OpenALBinding : public ::testing::Test
{
protected:
   OpenALBinding()
   {
      morvel::test::startConsole();
      for (U32 i = 0; i < Audio::openALEntryPointCount(); ++i)
         loader.define(Library, Audio::openALEntryPointName(i), &neverCalled);
      LibraryLoading::setLoader(&loader);
   }
   ~OpenALBinding() override
   {
      // Shutdown comes before the loader is taken away, and both before the loader member is
      // destroyed, so that the next test starts unbound.
      Audio::OpenALDLLShutdown();
      LibraryLoading::setLoader(nullptr);
   }

   static bool allStubs()
   {
      for (U32 i = 0; i < Audio::openALEntryPointCount(); ++i)
         if (!Audio::isOpenALStub(i))
            return false;
      return true;
   }

   SymbolTableLoader loader;
   ConsoleCapture capture;
};
} // namespace

TEST_F(OpenALBinding, UnboundEntryPointsGiveTheirFixedResults)
{
   ASSERT_TRUE(allStubs());
   // The error queries answer nonzero, so a caller checking for AL_NO_ERROR sees a failure instead
   // of silence.
   EXPECT_EQ(alGetError(), 0xA003);
   EXPECT_EQ(alcGetError(nullptr), 0xA001);
   EXPECT_EQ(alGetEnumValue("AL_GAIN"), 0xA002);
   EXPECT_EQ(alcGetEnumValue(nullptr, "ALC_FREQUENCY"), 0xA003);
   EXPECT_FALSE(alIsBuffer(1));
   EXPECT_FALSE(alIsSource(1));
   EXPECT_EQ(alcGetCurrentContext(), nullptr);
   EXPECT_EQ(alcOpenDevice(nullptr), nullptr);
   EXPECT_EQ(alGetString(AL_VERSION), nullptr);
   EXPECT_EQ(alGetFloat(AL_DOPPLER_FACTOR), 0.0f);
   // 77 is a marker: the stub leaves the output untouched, so callers get no source name from it.
   ALuint source = 77;
   alGenSources(1, &source);
   EXPECT_EQ(source, 77u);
}

TEST_F(OpenALBinding, ACompleteLibraryBindsEveryEntryPointAndShutdownPutsTheStubsBack)
{
   ASSERT_TRUE(Audio::OpenALDLLInit());
   EXPECT_TRUE(capture.messages().empty());
   EXPECT_EQ(loader.openCount(Library), 1u);
   for (U32 i = 0; i < Audio::openALEntryPointCount(); ++i)
      EXPECT_FALSE(Audio::isOpenALStub(i)) << Audio::openALEntryPointName(i);

   // Starting again frees the library first.
   ASSERT_TRUE(Audio::OpenALDLLInit());
   // Without the release, the second start would leave the count at 2.
   EXPECT_EQ(loader.openCount(Library), 1u);

   Audio::OpenALDLLShutdown();
   EXPECT_EQ(loader.openCount(Library), 0u);
   EXPECT_TRUE(allStubs());
   EXPECT_EQ(alGetError(), 0xA003);
}

// Binding goes on past the first missing name, so one attempt reports the five together. The
// refusal is total: the library is closed, and the functions that were found go back to stubs as
// well.
TEST_F(OpenALBinding, ALibraryLackingTheCaptureFunctionsIsRefusedNamingEachInBindingOrder)
{
   const std::vector<std::string> capture5 = {"alcCaptureOpenDevice", "alcCaptureCloseDevice", "alcCaptureStart",
                                              "alcCaptureStop", "alcCaptureSamples"};
   for (const std::string& name : capture5)
      loader.undefine(Library, name);

   EXPECT_FALSE(Audio::OpenALDLLInit());
   std::vector<std::string> expected;
   for (const std::string& name : capture5)
      expected.push_back(" Missing OpenAL function '" + name + "'");
   EXPECT_EQ(capture.texts(), expected);
   for (const auto& message : capture.messages())
      EXPECT_EQ(message.level, 2u);
   EXPECT_EQ(loader.openCount(Library), 0u);
   EXPECT_TRUE(allStubs());
   EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST_F(OpenALBinding, NoLibraryAndShutdownWhileUnboundAreQuiet)
{
   Audio::OpenALDLLShutdown();
   EXPECT_TRUE(allStubs());

   SymbolTableLoader empty;
   LibraryLoading::setLoader(&empty);
   EXPECT_FALSE(Audio::OpenALDLLInit());
   // An absent library fails without a message, unlike one that opens but lacks functions.
   EXPECT_TRUE(capture.messages().empty());
   EXPECT_TRUE(allStubs());
}
