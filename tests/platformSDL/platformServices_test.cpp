// The web browser's start and the message boxes' fallback: both work without a display.
#include "harness/consoleHarness.h"
#include "platform/platform.h"
#include "platform/platformSettings.h"
#include "platformSDL/messageBoxes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Runs Platform::openWebBrowser against a shell script that stands in for the browser. The
// settings file plays the registry's open command, and the script's arguments come back through a
// file.
class WebBrowserTest : public morvel::test::ConsoleTest
{
protected:
   // The script writes under a temporary name and then renames the file. A rename is atomic, so
   // once browser.args exists it is complete, which the wait in receivedArguments() relies on.
   WebBrowserTest()
   {
      // A "browser" that writes the arguments it was given, one per line.
      tempDir.writeFile("browser", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" "
                                   "\"$0.args\"\n");
      ::chmod((tempDir / "browser").c_str(), 0755);
      useCommand("\"" + (tempDir / "browser") + "\" --new-window \"%1\"");
   }
   ~WebBrowserTest() override { Platform::setSettingsFile(nullptr); }

   void useCommand(const std::string& command)
   {
      tempDir.writeFile("settings.ini", "[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]\n@=" + command + "\n");
      Platform::setSettingsFile((tempDir / "settings.ini").c_str());
   }

   /// The arguments the browser received (waits for it to finish writing them).
   std::string receivedArguments()
   {
      const std::string path = tempDir / "browser.args";
      // 500 tries of 10 ms wait about 5 seconds at most. A browser that never starts gives an
      // empty string, so the comparison fails instead of hanging.
      for (int tries = 0; tries < 500 && ::access(path.c_str(), F_OK) != 0; ++tries)
         ::usleep(10000);
      // The file is removed after reading, as a leftover would end the next wait at once with old
      // arguments.
      std::ifstream file(path);
      std::stringstream text;
      text << file.rdbuf();
      ::unlink(path.c_str());
      return text.str();
   }
};

TEST_F(WebBrowserTest, TheAddressIsOneArgumentWhateverItHolds)
{
   struct Case
   {
      const char* address;
      const char* received;
   } cases[] = {
      {"http://example.com/a?q=\"x y\"&z='1'; ls", "--new-window\nhttp://example.com/a?q=\"x y\"&z='1'; ls\n"},
      {"HTTPS://example.com", "--new-window\nHTTPS://example.com\n"},
      {"www.example.com", "--new-window\nhttp://www.example.com\n"},
      {"localhost:8080/x", "--new-window\nhttp://localhost:8080/x\n"},
   };
   for (const Case& c : cases)
   {
      ASSERT_TRUE(Platform::openWebBrowser(c.address)) << c.address;
      EXPECT_EQ(receivedArguments(), c.received) << c.address;
   }
}

TEST_F(WebBrowserTest, AddressesThatAreNotWebPagesAreRefused)
{
   for (const char* address : {"-x", "--help", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b", ""})
   {
      // Cleared for each address, so the message found belongs to this refusal.
      capture.clear();
      EXPECT_FALSE(Platform::openWebBrowser(address)) << address;
      EXPECT_TRUE(capture.contains("Only web addresses open in the browser")) << address;
   }
   EXPECT_FALSE(Platform::openWebBrowser(nullptr));
}

TEST_F(WebBrowserTest, CommandsThatCannotRunFail)
{
   // The command is only the placeholder, so it names no program to start.
   useCommand("\"%1\"");
   EXPECT_FALSE(Platform::openWebBrowser("http://example.com"));
   EXPECT_TRUE(capture.contains("Failed to query the open command registry key!!!"));
   useCommand("/no/such/browser %1");
   EXPECT_FALSE(Platform::openWebBrowser("http://example.com"));
   EXPECT_TRUE(capture.contains("Failed to start '/no/such/browser'."));
}

TEST(MessageBoxes, OnABuildMachineTheyPrintAndTakeTheDefault)
{
   const char* oldCI = std::getenv("CI");
   // Copied because the setenv below may invalidate the pointer from getenv.
   const std::string saved = oldCI ? oldCI : "";
   ::setenv("CI", "1", 1);
   testing::internal::CaptureStderr();
   // The third argument offers Retry and Cancel instead of OK.
   EXPECT_FALSE(MessageBoxes::show("Title", "Retry it?", true));
   EXPECT_FALSE(MessageBoxes::show("Title", "Done.", false));
   const std::string printed = testing::internal::GetCapturedStderr();
   if (oldCI)
      ::setenv("CI", saved.c_str(), 1);
   else
      ::unsetenv("CI");
   EXPECT_EQ(printed, "Title\nRetry it?\n[Retry] [Cancel] -> Cancel\nTitle\nDone.\n[OK]\n");
}
} // namespace
