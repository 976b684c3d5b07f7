// The telnet console over loopback: banner and login, full and read-only access, output
// framing, line editing and the line cut, and refusal of logins without a password.
#include "console/console.h"
#include "console/telnet/telnetConsole.h"
#include "harness/consoleEventGame.h"
#include "harness/consoleHarness.h"
#include "harness/loopbackClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvel::test::ConsoleTest;
using morvel::test::LoopbackClient;

namespace
{
// The length is explicit because the banner ends in a zero byte, which a plain C string
// constructor would drop: 47 visible and line-end characters plus the zero make 48.
const std::string Banner("Morvel Telnet Remote Console\r\n\r\nEnter Password:\0", 48);
const std::string Prompt = "% ";
const std::string Retry = "Nope... try agian.\r\nEnter Password:";


/// One console output line as a client receives it.
std::string framed(const std::string& line)
{
   // The zero byte comes before the line end, and it has to be appended as a one-character string
   // because a literal would stop at it.
   return line + std::string(1, '\0') + "\r\n";
}
}

// Runs a real console server on a loopback port, with "secret" for full access and "watch" for
// read-only access. Server and clients share the test's thread, so the server advances only when
// process() is called.
class TelnetConsoleTest : public ConsoleTest
{
protected:
   TelnetConsoleTest()
   {
      Con::setVariable("$Pref::Net::BindAddress", "127.0.0.1");
      Con::setVariable("$Con::Prompt", Prompt.c_str());
      LoginGuard::setFirstDelay(0); // the waits after failed passwords have tests of their own
      TelnetConsole::create();
      // Another test may take the free port first: then another one.
      for (int tries = 0; tries < 5 && !TelConsole->isListening(); tries++)
      {
         // The port is only known to be free at this moment, so it is chosen again on each try and
         // the member keeps the last one.
         port = morvel::test::freeLoopbackPort();
         TelConsole->setParameters(port, "secret", "watch", false);
      }
   }
   // The login guard's settings outlive the console, so they are put back for later tests,
   // including the clock that a derived fixture installs.
   ~TelnetConsoleTest() override
   {
      TelnetConsole::destroy();
      LoginGuard::setFirstDelay(LoginGuard::FirstDelayMs);
      LoginGuard::setClock(nullptr);
   }

   /// Connects a client and reads the banner.
   void connect(LoopbackClient& client)
   {
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_TRUE(client.connect(port));
      // Reading up to the zero byte consumes the whole banner, so the next read starts with the
      // reply to the test's own input.
      EXPECT_EQ(client.readUntil(std::string(1, '\0'), pump), Banner);
   }

   // Passed to the client's waits so that the server gets its turn while the client is waiting for
   // it.
   LoopbackClient::Pump pump = [] { TelConsole->process(); };
   // Records the console lines that were run, which lets tests tell a line that ran from one that
   // was ignored.
   morvel::test::ConsoleEventGame game;
   int port = -1;
};

TEST_F(TelnetConsoleTest, FullAccessRunsLinesAndSendsTheirOutputThenThePrompt)
{
   LoopbackClient client;
   connect(client);
   EXPECT_TRUE(capture.contains("Telnet connection from 127.0.0.1"));
   client.send("secret\r\n");
   EXPECT_EQ(client.readUntil(Prompt, pump), "\r\n" + Prompt);

   client.send("echo(\"hi\" @ 1);\r\n");
   // The line itself comes back first, without the zero byte that framed() adds; then come its
   // output and a new prompt.
   EXPECT_EQ(client.readUntil(Prompt, pump), "echo(\"hi\" @ 1);\r\n" + framed("hi1") + Prompt);
   ASSERT_EQ(game.lines.size(), 1u);
   EXPECT_EQ(game.lines[0], "echo(\"hi\" @ 1);");
}

TEST_F(TelnetConsoleTest, ReadOnlyClientsSeeOutputButNeverRunLines)
{
   LoopbackClient watcher, user;
   connect(watcher);
   watcher.send("watch\n");
   EXPECT_EQ(watcher.readUntil("Connected.\r\n", pump), "\r\nConnected.\r\n");

   watcher.send("$ranFromWatcher = 1;\n");
   // The read-only client gets a bare line end for what it typed, and the line never reaches the
   // game.
   EXPECT_EQ(watcher.readUntil("\r\n", pump), "\r\n");
   EXPECT_TRUE(game.lines.empty());

   // Output of a full-access client's command reaches the read-only client too.
   connect(user);
   user.send("secret\n");
   user.readUntil(Prompt, pump);
   user.send("echo(\"shared\");\n");
   user.readUntil(Prompt, pump);
   // Searches instead of comparing, because other output, such as the command line itself, may
   // arrive before the shared line.
   EXPECT_NE(watcher.readUntil(framed("shared"), pump).find(framed("shared")), std::string::npos);
}

TEST_F(TelnetConsoleTest, WrongPasswordsAllowThreeTries)
{
   struct Case
   {
      std::vector<std::string> tries;
      std::string expectedEnd; ///< last reply
      // Whether the server hangs up after the last try.
      bool closed;
   };
   const Case cases[] = {
      {{"a", "b", "c"}, "Too many tries... cya.", true},
      {{"a", "b", "secret"}, Prompt, false},
      {{"a", "watch"}, "Connected.\r\n", false},
   };
   for (const Case& c : cases)
   {
      LoopbackClient client;
      connect(client);
      // Every try but the last must be refused with a new question. Writing i + 1 on the left
      // avoids subtracting from an unsigned size.
      for (size_t i = 0; i + 1 < c.tries.size(); i++)
      {
         client.send(c.tries[i] + "\n");
         EXPECT_EQ(client.readUntil(Retry, pump), Retry) << c.tries[i];
      }
      client.send(c.tries.back() + "\n");
      std::string last = client.readUntil(c.expectedEnd, pump);
      // Compares only the end of the reply, since a line end may precede it. The min keeps the
      // start position from wrapping below zero when the reply is shorter than expected.
      EXPECT_EQ(last.substr(last.size() - std::min(last.size(), c.expectedEnd.size())), c.expectedEnd);
      // An expected close gets a long limit because the wait ends as soon as it happens; a
      // connection that should stay open uses up its whole wait, so that one is short.
      EXPECT_EQ(client.waitClosed(pump, c.closed ? 3000 : 100), c.closed) << c.tries.back();
   }
}

TEST_F(TelnetConsoleTest, AnEmptyPasswordRefusesThatKindOfLogin)
{
   // Port 0 stops listening first. Without this step the next call would name the port already in
   // use and the old passwords would stay.
   TelConsole->setParameters(0, "", "", false);
   TelConsole->setParameters(port, "", "watch", false);
   LoopbackClient client;
   connect(client);
   // An empty line matches the empty full-access password exactly, and must still be refused.
   // Read-only login keeps working beside it.
   client.send("\n");
   EXPECT_EQ(client.readUntil(Retry, pump), Retry);
   client.send("watch\n");
   EXPECT_EQ(client.readUntil("Connected.\r\n", pump), "\r\nConnected.\r\n");
}

TEST_F(TelnetConsoleTest, EqualPasswordsGiveFullAccess)
{
   TelConsole->setParameters(0, "", "", false);
   TelConsole->setParameters(port, "same", "same", false);
   LoopbackClient client;
   connect(client);
   client.send("same\n");
   // The prompt marks full access; a read-only login would answer "Connected." instead.
   EXPECT_EQ(client.readUntil(Prompt, pump), "\r\n" + Prompt);
}

TEST_F(TelnetConsoleTest, TheSamePortKeepsTheOldPasswords)
{
   // Naming the port already in use changes no password: "other" is refused below and "secret"
   // still works.
   TelConsole->setParameters(port, "other", "other2", true);
   LoopbackClient client;
   connect(client);
   client.send("other\n");
   EXPECT_EQ(client.readUntil(Retry, pump), Retry);
   client.send("secret\n");
   EXPECT_EQ(client.readUntil(Prompt, pump), "\r\n" + Prompt);
}

TEST_F(TelnetConsoleTest, StoppingListeningKeepsConnectedClients)
{
   LoopbackClient client;
   connect(client);
   // The client has its banner but has not logged in yet, so this also shows that a login can be
   // finished after the port closes.
   TelConsole->setParameters(0, "secret", "watch", false);
   EXPECT_FALSE(TelConsole->isListening());
   client.send("secret\n");
   EXPECT_EQ(client.readUntil(Prompt, pump), "\r\n" + Prompt);
   LoopbackClient refused;
   EXPECT_FALSE(refused.connect(port));
}

TEST_F(TelnetConsoleTest, BackspaceEditsAndLongLinesAreCut)
{
   LoopbackClient client;
   connect(client);
   client.send("secret\n");
   client.readUntil(Prompt, pump);

   // A backspace at the start changes nothing; one after a character removes it.
   client.send("\b$edited = 1x\b2;\n");
   client.readUntil(Prompt, pump);
   EXPECT_STREQ(Con::getVariable("$edited"), "12");

   // 8 characters before the y's, 600 of them and 2 after make 610, of which the first 511 are
   // kept. The cut loses the closing quote, so the test looks at the recorded line and not at the
   // variable.
   const std::string longLine = "$cut = \"" + std::string(600, 'y') + "\";";
   client.send(longLine + "\n");
   client.readUntil(Prompt, pump);
   ASSERT_EQ(game.lines.size(), 2u);
   EXPECT_EQ(game.lines[1], longLine.substr(0, 511));
}

TEST_F(TelnetConsoleTest, RemoteEchoSendsTypedCharactersChunkByChunk)
{
   TelConsole->setParameters(0, "", "", false);
   TelConsole->setParameters(port, "secret", "watch", true);
   LoopbackClient client;
   connect(client);
   // Sent without a line end, so the password is still being typed when the test checks that
   // nothing comes back.
   client.send("secret");
   EXPECT_EQ(client.drain(pump), ""); // the password is never echoed
   client.send("\n");
   client.readUntil(Prompt, pump);
   client.send("ab");
   EXPECT_EQ(client.readUntil("ab", pump), "ab");
   client.send("\b");
   // Back, blank, back: this wipes the character from the client's screen.
   EXPECT_EQ(client.readUntil("\b \b", pump), "\b \b");
}

namespace
{
// Global because guardClock is a plain function and has no other way to reach the test's time.
U32 gGuardNow = 0;
U32 guardClock() { return gGuardNow; }
}

/// Password waits, the login time limit and the cap on waiting connections, on a clock
/// the test moves.
class TelnetLoginGuardTest : public TelnetConsoleTest
{
protected:
   // The base constructor runs first and sets the delay to 0, so the real delay has to be restored
   // here, after it.
   TelnetLoginGuardTest()
   {
      gGuardNow = 5000;
      LoginGuard::setClock(guardClock);
      LoginGuard::setFirstDelay(LoginGuard::FirstDelayMs);
   }
};

TEST_F(TelnetLoginGuardTest, AFailedPasswordMakesItsAddressWaitLongerEachTime)
{
   LoopbackClient first, second;
   connect(first);
   connect(second);
   first.send("wrong\n");
   EXPECT_EQ(first.readUntil(Retry, pump), Retry);
   // Not heard during the wait, from any connection of that address; typed-ahead
   // guesses in the same chunk are dropped.
   second.send("secret\n");
   first.send("again\nsecret\n");
   // The first wait is 1000: one short of it nothing is answered, and the next step releases both
   // clients.
   gGuardNow += 999;
   EXPECT_EQ(second.drain(pump), "");
   EXPECT_EQ(first.drain(pump), "");
   gGuardNow += 1;
   EXPECT_EQ(second.readUntil(Prompt, pump), "\r\n" + Prompt);
   EXPECT_EQ(first.readUntil(Retry, pump), Retry) << "'again' is the second failure";
   EXPECT_EQ(first.drain(pump), "") << "the password sent behind it was dropped";

   // The second failure doubles the wait.
   first.send("secret\n");
   // Now the wait is 2000, again tested one short of the end and then exactly at it.
   gGuardNow += 1999;
   EXPECT_EQ(first.drain(pump), "");
   gGuardNow += 1;
   EXPECT_EQ(first.readUntil(Prompt, pump), "\r\n" + Prompt);
}

TEST_F(TelnetLoginGuardTest, ConnectionsThatDoNotLogInAreClosedAndCapped)
{
   LoopbackClient idle;
   connect(idle);
   LoopbackClient loggedIn;
   connect(loggedIn);
   loggedIn.send("watch\n");
   loggedIn.readUntil("Connected.\r\n", pump);
   // The limit applies only to connections still waiting to log in; a read-only login is enough to
   // be exempt.
   gGuardNow += LoginGuard::LoginTimeoutMs;
   EXPECT_TRUE(idle.waitClosed(pump));
   EXPECT_FALSE(loggedIn.waitClosed(pump, 100));

   // Fills every waiting place. The logged-in client takes none, or the last of these would be
   // turned away.
   std::vector<LoopbackClient> waiting(LoginGuard::MaxPendingLogins);
   for (LoopbackClient& client : waiting)
      connect(client);
   LoopbackClient oneTooMany;
   // The connection itself succeeds and the server closes it afterwards without a banner to wait
   // for, so the connect() helper does not fit here.
   ASSERT_TRUE(oneTooMany.connect(port));
   EXPECT_TRUE(oneTooMany.waitClosed(pump));
   EXPECT_TRUE(capture.contains("Telnet: too many connections waiting to log in; this one is closed."));
   // A login frees a place.
   waiting[0].send("secret\n");
   waiting[0].readUntil(Prompt, pump);
   LoopbackClient next;
   connect(next);
   EXPECT_FALSE(next.waitClosed(pump, 100));
}
