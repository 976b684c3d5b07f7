// The telnet debugger over loopback: login, the command table, breakpoints set, moved,
// refused and applied when a file loads, pass counts and conditions, stops with the call
// stack, stepping, evaluation in frames, file and break lists, and the client leaving
// while the program is stopped. Stops hold the test's main thread inside the
// interpreter, so the client's side of a stop runs on a thread of its own.
#include "console/console.h"
#include "console/telnet/telnetDebugger.h"
#include "harness/consoleEventGame.h"
#include "harness/consoleHarness.h"
#include "harness/loopbackClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using morvel::test::ConsoleTest;
using morvel::test::LoopbackClient;

namespace
{
const char StepsFile[] = "dbg/steps.cs";
// Breakable lines: 3, 4, 9, 10, 11, 15 and 16.
const char StepsSource[] = "function inner(%a)\n"         // 1
                           "{\n"                          // 2
                           "   %b = %a * 2;\n"            // 3
                           "   return %b;\n"              // 4
                           "}\n"                          // 5
                           "// nothing runs here\n"       // 6
                           "function outer(%x)\n"         // 7
                           "{\n"                          // 8
                           "   %y = inner(%x);\n"         // 9
                           "   %z = %y + 1;\n"            // 10
                           "   return %z;\n"              // 11
                           "}\n"                          // 12
                           "function loop(%n)\n"          // 13
                           "{\n"                          // 14
                           "   for (%i = 0; %i < %n; %i++)\n" // 15
                           "      inner(%i);\n"           // 16
                           "}\n";                         // 17


/// The first line of a reply, from the start of `tag`.
std::string replyLine(const std::string& received, const std::string& tag)
{
   const size_t start = received.find(tag);
   if (start == std::string::npos)
      return "<no " + tag + " in: " + received + ">";
   return received.substr(start, received.find("\r\n", start) - start);
}
}

class TelnetDebuggerTest : public ConsoleTest
{
protected:
   TelnetDebuggerTest()
   {
      Con::setVariable("$Pref::Net::BindAddress", "127.0.0.1");
      LoginGuard::setFirstDelay(0); // the waits after failed passwords have tests of their own
      TelnetDebugger::create();
      // Another test may take the free port first: then another one.
      for (int tries = 0; tries < 5 && !TelDebugger->isListening(); tries++)
      {
         port = morvel::test::freeLoopbackPort();
         TelDebugger->setParameters(port, "pw", false);
      }
   }
   ~TelnetDebuggerTest() override
   {
      TelnetDebugger::destroy();
      LoginGuard::setFirstDelay(LoginGuard::FirstDelayMs);
      LoginGuard::setClock(nullptr);
   }

   void login()
   {
      ASSERT_TRUE(client.connect(port));
      client.send("pw\n");
      ASSERT_EQ(client.readUntil("\r\n", pump), "PASS Connected.\r\n");
   }

   void loadSteps() { Con::evaluate(StepsSource, false, StepsFile); }

   /// Loads the steps file, logs in and sets a breakpoint in the file.
   void startWithBreakpoint(const std::string& lineAndFlags)
   {
      loadSteps();
      login();
      client.send(std::string("BRKSET ") + StepsFile + " " + lineAndFlags + "\n");
      settle();
   }

   /// Waits until the debugger has handled every line sent so far and returns what it sent
   /// back meanwhile: lines are handled in order, so a FILELIST reply marks the end.
   std::string settle()
   {
      const std::string end = "FILELISTOUT";
      client.send("FILELIST\n");
      std::string received = client.readUntil(end, pump);
      client.readUntil("\r\n", pump);
      if (received.size() < end.size() || received.compare(received.size() - end.size(), end.size(), end) != 0)
         return received + "<no FILELISTOUT>";
      return received.substr(0, received.size() - end.size());
   }

   /// Sends a command while the program runs and returns the reply line starting at `tag`.
   std::string ask(const std::string& command, const std::string& tag)
   {
      client.send(command + "\n");
      return replyLine(client.readUntil("\r\n", pump), tag);
   }

   /// Runs the script on this thread while `session` talks to the debugger on another.
   void runWithClient(const std::string& script, const std::function<void()>& session, std::string* result = nullptr)
   {
      std::thread talker([&] {
         session();
         // A session that lost its way lets the program go by leaving.
         if (::testing::Test::HasFailure())
            client.close();
      });
      const std::string value = Con::evaluate(script.c_str());
      talker.join();
      if (result)
         *result = value;
   }

   /// On the client thread: waits for the next stop and returns its line.
   std::string nextStop() { return replyLine(client.readUntil("\r\n"), "BREAK"); }
   std::string reply(const std::string& command, const std::string& tag)
   {
      client.send(command + "\n");
      return replyLine(client.readUntil("\r\n"), tag);
   }

   LoopbackClient::Pump pump = [] { TelDebugger->process(); };
   LoopbackClient client;
   morvel::test::ConsoleEventGame game;
   int port = -1;
};

TEST_F(TelnetDebuggerTest, VersionVariableAndLogin)
{
   EXPECT_STREQ(Con::getVariable("$dbgVersion"), "2");

   LoopbackClient wrong;
   ASSERT_TRUE(wrong.connect(port));
   wrong.send("nope\n");
   EXPECT_EQ(wrong.readUntil("\r\n", pump), "PASS WrongPassword.\r\n");
   EXPECT_TRUE(wrong.waitClosed(pump));

   login();
   EXPECT_TRUE(capture.contains("Debugger connection from 127.0.0.1"));
   // One client at a time: a second connection is closed at once.
   LoopbackClient second;
   ASSERT_TRUE(second.connect(port));
   EXPECT_TRUE(second.waitClosed(pump));
   EXPECT_EQ(ask("FILELIST", "FILELISTOUT").substr(0, 11), "FILELISTOUT");
}

namespace
{
U32 gGuardNow = 0;
U32 guardClock() { return gGuardNow; }
}

TEST_F(TelnetDebuggerTest, AnIdleConnectionDoesNotHoldTheDebugger)
{
   gGuardNow = 5000;
   LoginGuard::setClock(guardClock);
   LoopbackClient idle;
   ASSERT_TRUE(idle.connect(port));
   TelDebugger->process();
   // A newer connection takes the place of one still waiting to log in.
   login();
   EXPECT_TRUE(idle.waitClosed(pump));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::Running);

   client.close();
   for (int i = 0; i < 300 && TelDebugger->getState() != TelnetDebugger::NotConnected; ++i)
   {
      TelDebugger->process();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   LoopbackClient silent;
   ASSERT_TRUE(silent.connect(port));
   TelDebugger->process();
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::PasswordExpected);
   gGuardNow += LoginGuard::LoginTimeoutMs;
   EXPECT_TRUE(silent.waitClosed(pump));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
}

TEST_F(TelnetDebuggerTest, AFailedPasswordMakesItsAddressWait)
{
   gGuardNow = 5000;
   LoginGuard::setClock(guardClock);
   LoginGuard::setFirstDelay(LoginGuard::FirstDelayMs);
   LoopbackClient wrong;
   ASSERT_TRUE(wrong.connect(port));
   wrong.send("nope\n");
   EXPECT_EQ(wrong.readUntil("\r\n", pump), "PASS WrongPassword.\r\n");
   ASSERT_TRUE(client.connect(port));
   client.send("pw\n");
   gGuardNow += 999;
   EXPECT_EQ(client.drain(pump), "");
   gGuardNow += 1;
   EXPECT_EQ(client.readUntil("\r\n", pump), "PASS Connected.\r\n");
}

TEST_F(TelnetDebuggerTest, AnEmptyPasswordRefusesEveryLogin)
{
   TelDebugger->setParameters(port, "", false);
   ASSERT_TRUE(client.connect(port));
   client.send("\n\nanything\n");
   EXPECT_EQ(client.readUntil("\r\n", pump), "PASS WrongPassword.\r\n");
   EXPECT_TRUE(client.waitClosed(pump));
   // Nobody can log in, so waiting for a client would never end: the call returns.
   TelDebugger->setParameters(port, "", true);
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
}

TEST_F(TelnetDebuggerTest, CommandTableAndLineEnds)
{
   login();
   Con::evaluate("$fromClient = 0;");
   // Carriage returns end lines too; empty lines and zero bytes between lines are ignored.
   const char framing[] = "\r\n\0CEVAL $fromClient = 7;\r";
   client.send(std::string(framing, sizeof(framing) - 1));
   settle();
   EXPECT_STREQ(Con::getVariable("$fromClient"), "7");
   ASSERT_EQ(game.lines.size(), 1u);

   const struct
   {
      const char* command;
      const char* reply;
   } cases[] = {
      {"BRKVARSET $x 1 true", "addVariableBreakpoint"},
      {"BRKVARCLR $x", "removeVariableBreakpoint"},
      {"BRKSET onlyFile", "DBGERR Invalid command!"},
      {"EVAL tag notANumber 1", "DBGERR Invalid command!"},
      {"CONTINUE extra", "DBGERR Invalid command!"},
      {"EVAL t1 0 1 + 2", "EVALOUT t1 3"},
      {"EVAL t2 -5 \"\"", "EVALOUT t2 \"\""},
      {"EVAL t3 99999999999999999999 4", "EVALOUT t3 4"},
      {"BREAKLIST notLoaded.cs\nFILELIST", "DBGERR No Such file!FILELISTOUT"},
   };
   for (const auto& c : cases)
   {
      client.send(std::string(c.command) + "\n");
      EXPECT_EQ(client.readUntil("\r\n", pump).substr(0, std::string(c.reply).size()), c.reply) << c.command;
   }

   // Console output reaches the logged-in client.
   Con::printf("to the client");
   EXPECT_EQ(client.readUntil("\r\n", pump), "COUT to the client\r\n");
}

TEST_F(TelnetDebuggerTest, OverlongLinesCloseTheConnection)
{
   login();
   client.send(std::string(3000, 'x'));
   EXPECT_TRUE(client.waitClosed(pump));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
}

TEST_F(TelnetDebuggerTest, FileAndBreakLists)
{
   loadSteps();
   login();
   EXPECT_NE(ask("FILELIST", "FILELISTOUT").find(StepsFile), std::string::npos);

   // Pairs of (lines skipped, breakable lines) add up to the breakable lines.
   const std::string list = ask(std::string("BREAKLIST ") + StepsFile, "BREAKLISTOUT");
   EXPECT_EQ(list, "BREAKLISTOUT dbg/steps.cs 3 2 2 4 3 3 2");
}

TEST_F(TelnetDebuggerTest, BreakpointsAreMovedRefusedAndAppliedWhenTheFileLoads)
{
   loadSteps();
   login();
   EXPECT_EQ(ask(std::string("BRKSET ") + StepsFile + " 6 false 1 true", "BRK"), "BRKMOV dbg/steps.cs 6 9");
   EXPECT_EQ(ask(std::string("BRKSET ") + StepsFile + " 5 false 1 true", "BRK"), "BRKCLR dbg/steps.cs 5");
   EXPECT_EQ(ask(std::string("BRKSET ") + StepsFile + " 40 false 1 true", "BRK"), "BRKCLR dbg/steps.cs 40");
   // Setting an existing breakpoint again only updates it: no reply.
   client.send(std::string("BRKSET ") + StepsFile + " 9 false 2 true\n");
   EXPECT_EQ(settle(), "");

   // A breakpoint in a file not loaded yet waits for it (a new name each run: loaded
   // blocks that define functions stay loaded).
   static int run = 0;
   const std::string later = "dbg/later" + std::to_string(++run) + ".cs";
   client.send("BRKSET " + later + " 2 false 1 true\nBRKSET " + later + " 9 false 1 true\n");
   EXPECT_EQ(settle(), "");
   Con::evaluate("function later()\n{\n\n   return 1;\n}\n", false, later.c_str());
   const std::string applied = settle();
   EXPECT_NE(applied.find("BRKMOV " + later + " 2 4\r\n"), std::string::npos) << applied;
   EXPECT_NE(applied.find("BRKCLR " + later + " 9\r\n"), std::string::npos) << applied;
}

TEST_F(TelnetDebuggerTest, StopReportsTheStackAndEvaluatesInFrames)
{
   startWithBreakpoint("3 false 1 true");

   std::string result;
   runWithClient(
      "return outer(5);",
      [&] {
         EXPECT_EQ(nextStop(), "BREAK dbg/steps.cs 3 inner dbg/steps.cs 9 outer <none> 0 <none>");
         EXPECT_EQ(reply("EVAL a 0 %a", "EVALOUT"), "EVALOUT a 5");
         EXPECT_EQ(reply("EVAL b 1 %x + 1", "EVALOUT"), "EVALOUT b 6");
         // Beyond the stack: the outermost frame, where %a does not exist.
         EXPECT_EQ(reply("EVAL c 7 %a", "EVALOUT"), "EVALOUT c \"\"");
         EXPECT_EQ(reply("FILELIST", "FILELISTOUT").substr(0, 11), "FILELISTOUT");
         EXPECT_EQ(reply("CONTINUE", "RUNNING"), "RUNNING");
      },
      &result);
   EXPECT_EQ(result, "11");
}

TEST_F(TelnetDebuggerTest, PassCountsConditionsAndClearFlags)
{
   // Stops on every third hit whose condition (which sees the frame's %a) is true.
   startWithBreakpoint("3 false 3 %a > 0");
   runWithClient("loop(7);", [&] {
      for (const char* expected : {"EVALOUT n 3", "EVALOUT n 6"})
      {
         EXPECT_EQ(nextStop().substr(0, 26), "BREAK dbg/steps.cs 3 inner");
         EXPECT_EQ(reply("EVAL n 0 %a", "EVALOUT"), expected);
         EXPECT_EQ(reply("CONTINUE", "RUNNING"), "RUNNING");
      }
   });

   // A clearing breakpoint stops once and is gone.
   client.send("BRKCLRALL\n");
   client.send(std::string("BRKSET ") + StepsFile + " 3 true 1 true\n");
   settle();
   runWithClient("loop(3);", [&] {
      EXPECT_EQ(nextStop().substr(0, 26), "BREAK dbg/steps.cs 3 inner");
      EXPECT_EQ(reply("CONTINUE", "RUNNING"), "RUNNING");
      EXPECT_EQ(client.drain({}, 300), "");
   });
}

TEST_F(TelnetDebuggerTest, SteppingInOverAndOut)
{
   startWithBreakpoint("9 false 1 true");
   struct Case
   {
      const char* command;
      const char* stop;
   };
   const Case cases[] = {
      {"STEPOVER", "BREAK dbg/steps.cs 10 outer"},
      {"STEPIN", "BREAK dbg/steps.cs 3 inner"},
   };
   for (const Case& c : cases)
   {
      std::string result;
      runWithClient(
         "return outer(1);",
         [&] {
            EXPECT_EQ(nextStop().substr(0, 26), "BREAK dbg/steps.cs 9 outer");
            EXPECT_EQ(reply(c.command, "RUNNING"), "RUNNING");
            EXPECT_EQ(nextStop().substr(0, std::string(c.stop).size()), c.stop) << c.command;
            if (std::string(c.command) == "STEPIN")
            {
               // Out of inner: the next stop is in its caller.
               EXPECT_EQ(reply("STEPOUT", "RUNNING"), "RUNNING");
               EXPECT_EQ(nextStop().substr(0, 27), "BREAK dbg/steps.cs 10 outer");
            }
            EXPECT_EQ(reply("CONTINUE", "RUNNING"), "RUNNING");
         },
         &result);
      EXPECT_EQ(result, "3") << c.command;
   }
}

TEST_F(TelnetDebuggerTest, LeavingWhileStoppedReleasesTheProgram)
{
   startWithBreakpoint("3 false 1 true");
   std::string result;
   runWithClient(
      "return outer(2);",
      [&] {
         EXPECT_EQ(nextStop().substr(0, 26), "BREAK dbg/steps.cs 3 inner");
         client.close();
      },
      &result);
   EXPECT_EQ(result, "5");
   EXPECT_FALSE(TelDebugger->isStopped());
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);

   // No breakpoint is left: a new client's run goes straight through.
   login();
   runWithClient("return outer(3);", [&] { EXPECT_EQ(client.drain({}, 200), ""); }, &result);
   EXPECT_EQ(result, "7");
}

TEST_F(TelnetDebuggerTest, WaitingForTheClientReturnsAfterContinueOrStepIn)
{
   loadSteps();
   // No port open: waiting would never end, so the call returns at once.
   TelDebugger->setParameters(0, "pw", true);
   const int waitPort = morvel::test::freeLoopbackPort();
   std::thread talker([&] {
      for (int i = 0; i < 200 && !client.connect(waitPort); i++)
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
      client.send("pw\n");
      EXPECT_EQ(client.readUntil("\r\n"), "PASS Connected.\r\n");
      client.send("STEPIN\n");
   });
   TelDebugger->setParameters(waitPort, "pw", true);
   talker.join();
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::Running);

   // STEPIN at start-up: the first statement run afterwards stops.
   runWithClient("outer(1);", [&] {
      EXPECT_EQ(nextStop().substr(0, 26), "BREAK dbg/steps.cs 9 outer");
      EXPECT_EQ(reply("CONTINUE", "RUNNING"), "RUNNING");
   });
}
