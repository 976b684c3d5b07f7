/*
 * Checks how a resolution preference is parsed, which display modes are kept, and how a lock file
 * stops a second copy of the program. The first two compare plain values, while the lock tests use
 * a child process and real files. They release each lock they take, so the next attempt starts
 * without one.
 */
#include "harness/consoleHarness.h"
#include "platformSDL/winDisplayDevice.h"
#include "platformSDL/windowCreation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Each missing part gets its own default, 800, 600 or 16. "1280" therefore becomes 1280 600 16
// rather than the full default mode. Both a space and an x separate the parts.
TEST(ResolutionPreference, WidthHeightAndDepthWithDefaults)
{
   const struct
   {
      const char* text;
      Resolution expected;
   } cases[] = {
      {"1024 768 32", {1024, 768, 32}},
      {"1024x768", {1024, 768, 16}},
      {"", {800, 600, 16}},
      {nullptr, {800, 600, 16}},
      {"1280", {1280, 600, 16}},
      {"640x480x32", {640, 480, 32}},
   };
   for (const auto& c : cases)
   {
      const Resolution parsed = Platform::parseResolutionPreference(c.text);
      EXPECT_EQ(parsed, c.expected) << (c.text ? c.text : "(null)") << ": " << parsed.w << " " << parsed.h << " "
                                    << parsed.bpp;
   }
}

TEST(ModeList, KeepsUsableModesOnceInTheDisplaysOrder)
{
   // Six of the nine modes go: one each for 8-bit depth, repetition, small size, 24-bit depth, too
   // little height (359) and too little width (479).
   const Vector<Resolution> usable = WinDisplayDevice::usableModes(
      {{640, 480, 8}, {640, 480, 16}, {640, 480, 16}, {320, 240, 16}, {1024, 768, 32}, {800, 600, 24}, {800, 359, 16},
       {479, 600, 32}, {800, 600, 16}});
   ASSERT_EQ(usable.size(), 3u);
   EXPECT_EQ(usable[0], (Resolution{640, 480, 16}));
   EXPECT_EQ(usable[1], (Resolution{1024, 768, 32}));
   EXPECT_EQ(usable[2], (Resolution{800, 600, 16}));
}

TEST(SingleInstance, ASecondProcessIsRefusedWhileTheFirstHoldsTheName)
{
   // The process id keeps two test runs at the same time from competing for one lock.
   const std::string name = "morvel-test-instance-" + std::to_string(::getpid());
   ASSERT_TRUE(Platform::excludeOtherInstances(name.c_str()));
   // The child reports through its exit status, with 0 for a lock it obtained. It leaves with
   // _exit so that it does not run the exit handlers or flush the buffered output it inherited
   // from the test program.
   auto otherProcessGetsIt = [&name] {
      const pid_t child = ::fork();
      if (child == 0)
      {
         // The child starts as a second program would: without a lock of its own.
         Platform::releaseOtherInstances();
         ::_exit(Platform::excludeOtherInstances(name.c_str()) ? 0 : 1);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
   };
   EXPECT_FALSE(otherProcessGetsIt());
   Platform::releaseOtherInstances();
   EXPECT_TRUE(otherProcessGetsIt());
   // Names cannot reach outside the lock directory.
   EXPECT_TRUE(Platform::excludeOtherInstances("../../etc/passwd"));
   Platform::releaseOtherInstances();
}

TEST(SingleInstance, ALockFileInTheWayIsRefusedWithOneLineThatSaysWhy)
{
   morvel::test::startConsole();
   ScratchDir dir;
   const char* saved = std::getenv("XDG_RUNTIME_DIR");
   // Copied before the variable is overwritten, since the pointer from getenv may not stay valid.
   const std::string savedRuntime = saved ? saved : "";
   ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
   const std::string path = dir / "MorvelTest.lock";
   dir.writeFile("elsewhere", "");
   int holder = -1;
   const struct
   {
      const char* name;
      std::function<void()> putInTheWay;
      const char* reason;
   } cases[] = {
      {"symbolic link", [&] { ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), path.c_str()), 0); },
       "symbolic link"},
      {"directory", [&] { dir.makeDir("MorvelTest.lock"); }, "directory"},
      {"pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a plain file"},
      {"held by another program",
       [&]
       {
          // A flock lock belongs to the open file, not the process, so this second descriptor
          // conflicts just as another program's would. It has to stay open until the check is
          // done.
          holder = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
          ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
       },
       "Another copy of the program is running"},
   };
   // Each round removes its obstacle before the next one. unlink takes the link, pipe or file and
   // rmdir the directory, and the failure of the call that does not fit is ignored.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      c.putInTheWay();
      // Created anew for each case and after the obstacle is in place, so exactly one message can
      // be required.
      morvel::test::ConsoleCapture capture;
      EXPECT_FALSE(Platform::excludeOtherInstances("MorvelTest"));
      ASSERT_EQ(capture.messages().size(), 1u);
      EXPECT_TRUE(capture.contains(path)) << capture.texts()[0];
      EXPECT_TRUE(capture.contains(c.reason)) << capture.texts()[0];
      ::unlink(path.c_str());
      ::rmdir(path.c_str());
   }
   ::close(holder);
   // The same name succeeds once the path is free, which shows that the refusals came from the
   // obstacles.
   EXPECT_TRUE(Platform::excludeOtherInstances("MorvelTest"));
   Platform::releaseOtherInstances();
   if (saved)
      ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
   else
      ::unsetenv("XDG_RUNTIME_DIR");
}
