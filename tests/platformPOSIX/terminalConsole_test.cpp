// The text console on a pseudo-terminal: typed lines become console events, the
// history and tab completion edit the line, output keeps the typed line below it,
// and the terminal's own mode comes back however the process ends.
#include "platformPOSIX/terminalConsole.h"

#include "platformPOSIX/quitSignals.h"

#include "console/console.h"
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace
{
struct PostedLine
{
   U16 type;
   U16 size;
   std::string text;
};

class LineRecorder : public GameInterface
{
public:
   void processConsoleEvent(ConsoleEvent* event) override
   {
      lines.push_back({event->type, event->size, event->data});
   }
   std::vector<PostedLine> lines;
};

class PosixConsole : public ::testing::Test
{
protected:
   void SetUp() override
   {
      morvel::test::startConsole();
      Con::setVariable("$Con::Prompt", "% ");
      ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
      ASSERT_EQ(tcgetattr(slave, &original), 0);
   }
   void TearDown() override
   {
      WinConsole::destroy();
      close(master);
      close(slave);
   }

   void type(const std::string& keys)
   {
      ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
      // One pass takes a bounded number of bytes: pass until everything arrived.
      pollfd ready{slave, POLLIN, 0};
      for (int timeout = 1000; poll(&ready, 1, timeout) > 0; timeout = 20)
         gWinConsole->process();
   }

   /// Everything the console wrote to the terminal so far.
   std::string screen()
   {
      std::string text;
      char buffer[4096];
      pollfd ready{master, POLLIN, 0};
      while (poll(&ready, 1, 50) > 0)
      {
         ssize_t count = read(master, buffer, sizeof(buffer));
         if (count <= 0)
            break;
         text.append(buffer, size_t(count));
      }
      return text;
   }

   bool terminalRestored()
   {
      termios now{};
      tcgetattr(slave, &now);
      return now.c_lflag == original.c_lflag && now.c_iflag == original.c_iflag;
   }

   void startOnTerminal()
   {
      WinConsole::create(slave, slave);
      gWinConsole->enable(true);
      ASSERT_TRUE(gWinConsole->isRawTerminal());
   }

   int master = -1;
   int slave = -1;
   termios original{};
   LineRecorder game;
};

TEST_F(PosixConsole, TypedLineBecomesAConsoleEventAndTheUpArrowRecallsIt)
{
   startOnTerminal();
   EXPECT_FALSE(terminalRestored());
   type("echo(1);\r");
   ASSERT_EQ(game.lines.size(), 1u);
   EXPECT_EQ(game.lines[0].type, ConsoleEventType);
   EXPECT_EQ(game.lines[0].size, 8 + 5);
   EXPECT_EQ(game.lines[0].text, "echo(1);");
   EXPECT_STREQ(gWinConsole->getInputLine(), "");

   type("\x1b[A");
   EXPECT_STREQ(gWinConsole->getInputLine(), "echo(1);");
   EXPECT_NE(screen().find("echo(1);\r\n% echo(1);"), std::string::npos);

   // Down past the newest line gives an empty line; up again brings it back.
   type("\x1b[B");
   EXPECT_STREQ(gWinConsole->getInputLine(), "");
   type("\x1bOA");
   EXPECT_STREQ(gWinConsole->getInputLine(), "echo(1);");
}

TEST_F(PosixConsole, EditingKeys)
{
   startOnTerminal();
   type("\x1b[A"); // empty history: nothing changes
   EXPECT_STREQ(gWinConsole->getInputLine(), "");
   type("abc\x7f\x08");
   EXPECT_STREQ(gWinConsole->getInputLine(), "a");
   type("\x1b[1;5C\x03\x04z"); // other special keys and control bytes are not text
   EXPECT_STREQ(gWinConsole->getInputLine(), "az");
   type("\r\n"); // one line for CR LF
   EXPECT_EQ(game.lines.size(), 1u);

   // The line stops growing at 511 characters.
   type(std::string(600, 'x') + "\r");
   ASSERT_EQ(game.lines.size(), 2u);
   EXPECT_EQ(game.lines[1].text, std::string(511, 'x'));
   EXPECT_EQ(game.lines[1].size, 511 + 5);
}

TEST_F(PosixConsole, CtrlDOnAnEmptyLineQuitsAndEndsTheInput)
{
   startOnTerminal();
   type("ab\x04\x7f\x7f\x04" "echo(1);\r");
   ASSERT_EQ(game.lines.size(), 1u);
   EXPECT_EQ(game.lines[0].text, "quit();");
   EXPECT_STREQ(gWinConsole->getInputLine(), "");
}

TEST_F(PosixConsole, TabCompletesFunctionNamesWithinTheLine)
{
   startOnTerminal();
   type("enableWinCo\t");
   EXPECT_STREQ(gWinConsole->getInputLine(), "enableWinConsole");
   EXPECT_NE(screen().find("enableWinConsole"), std::string::npos);

   // A long line leaves less room than the name needs: the completion is cut to fit.
   type("\r");
   type("x;" + std::string(495, ' ') + "enableWinCo\t");
   EXPECT_EQ(std::string(gWinConsole->getInputLine()), "x;" + std::string(495, ' ') + "enableWinConso");
   EXPECT_EQ(std::strlen(gWinConsole->getInputLine()), WinConsole::LineSize - 1);
}

TEST_F(PosixConsole, OutputKeepsTheTypedLineBelowAndCannotSteerTheTerminal)
{
   // The window title is set from script, but only as plain text.
   Con::setVariable("$Con::WindowTitle", "Morvel\x1b[2J\x07!");
   startOnTerminal();
   Con::setVariable("$Con::WindowTitle", "");
   EXPECT_EQ(screen(), "\x1b]0;Morvel[2J!\x07% ");
   type("ab");
   screen();
   Con::printf("hello\tworld \x1b]0;title\x07!");
   std::string shown = screen();
   EXPECT_NE(shown.find("hello^world ]0;title!\r\n% ab"), std::string::npos) << shown;
   EXPECT_EQ(shown.find("\x1b]"), std::string::npos);
   EXPECT_EQ(shown.find('\x07'), std::string::npos);
}

TEST_F(PosixConsole, SwitchingOffAndDestroyingRestoreTheTerminal)
{
   startOnTerminal();
   gWinConsole->enable(false);
   EXPECT_TRUE(terminalRestored());
   gWinConsole->enable(true);
   EXPECT_FALSE(terminalRestored());
   WinConsole::destroy();
   EXPECT_TRUE(terminalRestored());
}

/// Runs body in a child that holds the terminal in raw mode; the exit status.
template <class Body>
int inChildHoldingTheTerminal(int slave, Body body)
{
   pid_t child = fork();
   if (child == 0)
   {
      WinConsole::create(slave, slave);
      gWinConsole->enable(true);
      body();
      _exit(99);
   }
   int status = 0;
   waitpid(child, &status, 0);
   return status;
}

TEST_F(PosixConsole, FatalAssertionAndSignalsRestoreTheTerminal)
{
   int status = inChildHoldingTheTerminal(slave, [] {
      Con::setBoolVariable("$FP::DisableAsserts", true);
      PlatformAssert::create();
      PlatformAssert::processAssert(PlatformAssert::FatalISV, "here.cpp", 1, "fatal");
   });
   ASSERT_TRUE(WIFEXITED(status));
   EXPECT_EQ(WEXITSTATUS(status), 1);
   EXPECT_TRUE(terminalRestored());

   for (int signal : {SIGHUP, SIGQUIT})
   {
      status = inChildHoldingTheTerminal(slave, [signal] { raise(signal); });
      ASSERT_TRUE(WIFSIGNALED(status)) << signal;
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_TRUE(terminalRestored()) << signal;
   }

   // A quit signal asks the program to quit and stops its scripts (the quit path gives the
   // terminal back); the same signal again ends it at once, the terminal restored.
   for (int signal : {SIGTERM, SIGINT})
   {
      status = inChildHoldingTheTerminal(slave, [signal] {
         Platform::installQuitSignals();
         raise(signal);
         if (!Platform::takeQuitMessage(nullptr) || Con::evaluate("return 1;")[0] != 0)
            _exit(98);
         raise(signal);
      });
      ASSERT_TRUE(WIFSIGNALED(status)) << signal << " exit " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_TRUE(terminalRestored()) << signal;
   }

   status = inChildHoldingTheTerminal(slave, [] { std::exit(3); });
   EXPECT_EQ(WEXITSTATUS(status), 3);
   EXPECT_TRUE(terminalRestored());
}

TEST_F(PosixConsole, InputThatIsNotATerminalIsReadAsPlainLines)
{
   int pipeFds[2];
   ASSERT_EQ(pipe(pipeFds), 0);
   WinConsole::create(pipeFds[0], slave);
   gWinConsole->enable(true);
   EXPECT_FALSE(gWinConsole->isRawTerminal());
   const std::string input = "first\r\nsecond\tpart\n\x1b[A\rlast";
   ASSERT_EQ(write(pipeFds[1], input.data(), input.size()), ssize_t(input.size()));
   close(pipeFds[1]);
   for (int pass = 0; pass < 3; ++pass)
      gWinConsole->process();
   close(pipeFds[0]);

   // The end of the input runs the last line and then quits, as a line of its own.
   ASSERT_EQ(game.lines.size(), 5u);
   EXPECT_EQ(game.lines[0].text, "first");
   EXPECT_EQ(game.lines[1].text, "second\tpart");
   EXPECT_EQ(game.lines[2].text, "\x1b[A");
   EXPECT_EQ(game.lines[3].text, "last");
   EXPECT_EQ(game.lines[4].text, "quit();");

   Con::printf("plain");
   EXPECT_EQ(screen(), "plain\r\n");
}

TEST_F(PosixConsole, InputThatNeverDeliveredAnythingDoesNotQuit)
{
   // /dev/null, an empty pipe that ended, a closed descriptor: nobody types, and the
   // program runs until a script quits.
   int devNull = open("/dev/null", O_RDONLY);
   ASSERT_GE(devNull, 0);
   int emptyPipe[2];
   ASSERT_EQ(pipe(emptyPipe), 0);
   close(emptyPipe[1]);
   int closedFd = dup(devNull);
   ASSERT_GE(closedFd, 0);
   close(closedFd);
   for (int input : {devNull, emptyPipe[0], closedFd})
   {
      SCOPED_TRACE(input);
      WinConsole::create(input, slave);
      gWinConsole->enable(true);
      EXPECT_FALSE(gWinConsole->isRawTerminal());
      for (int pass = 0; pass < 3; ++pass)
         gWinConsole->process();
      EXPECT_TRUE(game.lines.empty());
      WinConsole::destroy();
   }
   close(devNull);
   close(emptyPipe[0]);
}

TEST_F(PosixConsole, BeforeTheScriptSwitchesItTheOutputShowsUntilSwitchedOff)
{
   WinConsole::create(slave, slave);
   EXPECT_FALSE(WinConsole::isEnabled());
   Con::printf("heard");
   EXPECT_EQ(screen(), "heard\r\n");
   Con::evaluate("enableWinConsole(false);");
   Con::printf("silenced");
   EXPECT_EQ(screen(), "");
}

TEST_F(PosixConsole, ScriptSwitch)
{
   WinConsole::create(slave, slave);
   EXPECT_FALSE(WinConsole::isEnabled());
   Con::evaluate("enableWinConsole(true);");
   EXPECT_TRUE(WinConsole::isEnabled());
   Con::evaluate("enableWinConsole(0);");
   EXPECT_FALSE(WinConsole::isEnabled());
   EXPECT_TRUE(terminalRestored());
}
} // namespace
