/*
 * Exercises a MessageVector through script commands and direct calls: the dump format, the results
 * and console errors of its script methods, and the order in which spectators are told of changes.
 * The vector is created by script and its pointer fetched, so both routes work on the same lines.
 * Spectator structs serve as keys and write to one shared log, which is compared whole, so a
 * missing, extra or misplaced call fails. A registered spectator must be unregistered, or the
 * vector deleted, before the struct goes out of scope.
 */
#include "gui/harness/guiTest.h"
#include "gui/utility/messageVector.h"

#include <functional>
#include <string>
#include <vector>

using namespace morvel::test;

namespace
{
/// A vector named Vec, and spectators that log what they are told as "name:ins0",
/// "name:del1", "name:gone".
class MessageVectorTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      script("new MessageVector(Vec);");
      ASSERT_TRUE(Sim::findObject("Vec", vec));
   }

   struct Spectator
   {
      std::string name;
      std::vector<std::string>* log;
      /// Runs once, on the first message this spectator hears.
      std::function<void()> onFirstMessage;
   };

   // The key is the pointer given to registerSpectator, so this static function reaches the log
   // without needing the fixture.
   static void record(void* key, MessageVector::MessageCode message, U32 argument)
   {
      Spectator* spectator = static_cast<Spectator*>(key);
      static const char* const names[] = {"ins", "del", "gone"};
      spectator->log->push_back(spectator->name + ":" + names[message] +
                                (message == MessageVector::VectorDeletedMessage ? "" : std::to_string(argument)));
      if (spectator->onFirstMessage)
      {
         // Moved out and cleared before the call, because the action may unregister this very
         // spectator, which sends deletions back through here; an action still stored would run a
         // second time.
         auto once = std::move(spectator->onFirstMessage);
         spectator->onFirstMessage = nullptr;
         once();
      }
   }

   static std::string eval(const std::string& expression)
   {
      script("$result = " + expression + ";");
      return Con::getVariable("$result");
   }

   MessageVector* vec = nullptr;
   std::vector<std::string> log;
};
} // namespace

TEST_F(MessageVectorTest, DumpWritesEscapedLinesEndingInCrLf)
{
   // The script turns the escape into a real tab, which dump writes back as a backslash and t; the
   // second line names no tag and gets 0.
   script("Vec.pushBackLine(\"a\\tb\", 3); Vec.pushBackLine(c);");
   script("$ok = Vec.dump(\"logs/dump.txt\", H);");
   EXPECT_EQ(Con::getVariable("$ok"), std::string("1"));
   EXPECT_EQ(scratch.readFile("logs/dump.txt"), "H\r\n2\r\n3 a\\tb\r\n0 c\r\n");
   EXPECT_TRUE(capture.contains("Dumping message vector Vec to logs/dump.txt..."));

   // Without a header: the count first. Every byte that cannot stand as itself is escaped.
   const struct
   {
      const char* text;
      const char* written;
   } escapes[] = {
      {"say \"hi\"", "say \\\"hi\\\""}, {"back\\slash", "back\\\\slash"}, {"it's", "it\\'s"},
      {"\x01red\x0e", "\\c0red\\c9"},   {"\x1f\x08", "\\x1F\\x08"},       {"two\r\nlines", "two\\r\\nlines"},
   };
   for (const auto& e : escapes)
   {
      script("Vec.clear();");
      // Inserted directly, so the raw control bytes reach the vector without script parsing. The
      // tag -7 checks that the sign is written too.
      vec->insertLine(0, e.text, -7);
      ASSERT_TRUE(vec->dump("logs/escaped.txt"));
      EXPECT_EQ(scratch.readFile("logs/escaped.txt"), std::string("1\r\n-7 ") + e.written + "\r\n") << e.written;
   }
   // A file that cannot be opened.
   EXPECT_FALSE(vec->dump("/no/such/dir/x.txt"));
}

TEST_F(MessageVectorTest, ScriptMethods)
{
   // Expressions join several results with @. In the row with three deletes, indexes 1 and -1 fail
   // and 0 succeeds, then the count is 0, giving 0010. In the last tag row, tag 6 finds its first
   // match, b at index 1, while tag 9 gives -1 and an empty text, so b1-1.
   const struct
   {
      const char* setup;
      const char* expression;
      const char* expected;
      const char* error; // a console line the call prints, or null
   } cases[] = {
      {"", "Vec.insertLine(-1, x)", "0", nullptr},
      {"Vec.pushBackLine(a);", "Vec.insertLine(1, x) @ Vec.getLineText(1)", "1x", nullptr},
      {"Vec.pushBackLine(a);", "Vec.insertLine(2, x) @ Vec.getNumLines()", "01", nullptr},
      {"Vec.pushBackLine(a); Vec.pushFrontLine(b, 4);", "Vec.getLineText(0) @ Vec.getLineTag(0) @ Vec.getLineTag(1)",
       "b40", nullptr},
      {"", "Vec.popBackLine()", "0", "MessageVector::popBackLine(): underflow"},
      {"", "Vec.popFrontLine()", "0", "MessageVector::popFrontLine(): underflow"},
      {"Vec.pushBackLine(a); Vec.pushBackLine(b);", "Vec.popFrontLine() @ Vec.getLineText(0)", "1b", nullptr},
      {"Vec.pushBackLine(a); Vec.pushBackLine(b);", "Vec.popBackLine() @ Vec.getLineText(0)", "1a", nullptr},
      {"Vec.pushBackLine(a);", "Vec.getLineText(1) @ \".\"", ".", "MessageVector::getLineText(con): out of bounds line"},
      {"Vec.pushBackLine(a);", "Vec.getLineText(-1) @ \".\"", ".",
       "MessageVector::getLineText(con): out of bounds line"},
      {"Vec.pushBackLine(a, 5);", "Vec.getLineTag(1)", "0", "MessageVector::getLineTag(con): out of bounds line"},
      {"Vec.pushBackLine(a, 5);", "Vec.deleteLine(1) @ Vec.deleteLine(-1) @ Vec.deleteLine(0) @ Vec.getNumLines()",
       "0010", nullptr},
      {"Vec.pushBackLine(a, 5); Vec.pushBackLine(b, 6); Vec.pushBackLine(c, 6);",
       "Vec.getLineTextByTag(6) @ Vec.getLineIndexByTag(6) @ Vec.getLineIndexByTag(9) @ Vec.getLineTextByTag(9)",
       "b1-1", nullptr},
      {"Vec.pushBackLine(a); Vec.pushBackLine(b); Vec.clear();", "Vec.getNumLines()", "0", nullptr},
   };
   for (const auto& c : cases)
   {
      script("Vec.clear();");
      script(c.setup);
      // Cleared for each case because two adjacent rows expect the same getLineText error; the
      // first one's message would otherwise satisfy the second.
      capture.clear();
      EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
      if (c.error)
      {
         EXPECT_TRUE(capture.contains(c.error)) << c.expression;
      }
   }
}

TEST_F(MessageVectorTest, SubscribingReplaysEveryLineAndUnsubscribingDeletesThemLastFirst)
{
   script("Vec.pushBackLine(a); Vec.pushBackLine(b);");
   Spectator a{"a", &log, nullptr};
   vec->registerSpectator(record, &a);
   vec->registerSpectator(record, &a); // already subscribed: nothing
   // The lines a, b become a, x, b (ins1) and then x, b (del0), so leaving with two lines reports
   // del1 and del0.
   script("Vec.insertLine(1, x); Vec.deleteLine(0);");
   vec->unregisterSpectator(&a);
   EXPECT_EQ(log, (std::vector<std::string>{"a:ins0", "a:ins1", "a:ins1", "a:del0", "a:del1", "a:del0"}));

   log.clear();
   vec->unregisterSpectator(&a);
   EXPECT_TRUE(log.empty());
   EXPECT_TRUE(capture.contains(
      "MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!"));
}

TEST_F(MessageVectorTest, RemovalTellsEachSpectatorOfEveryLineThenOfTheVector)
{
   script("Vec.pushBackLine(a); Vec.pushBackLine(b);");
   Spectator a{"a", &log, nullptr}, b{"b", &log, nullptr};
   vec->registerSpectator(record, &a);
   vec->registerSpectator(record, &b);
   // Drops the insertions replayed on registration, so the log holds only what the removal sends.
   log.clear();
   script("Vec.delete();");
   EXPECT_EQ(log, (std::vector<std::string>{"a:del1", "a:del0", "b:del1", "b:del0", "a:gone", "b:gone"}));
}

TEST_F(MessageVectorTest, ASpectatorThatLeavesDuringAWalkIsNotCalledAgain)
{
   Spectator a{"a", &log, nullptr}, b{"b", &log, nullptr}, c{"c", &log, nullptr};
   vec->registerSpectator(record, &a);
   vec->registerSpectator(record, &b);
   vec->registerSpectator(record, &c);
   // The new line is already in the vector when a hears ins0, so both unregistrations report del0.
   // The one for a arrives while its action is still running.
   a.onFirstMessage = [&] {
      vec->unregisterSpectator(&b);
      vec->unregisterSpectator(&a);
   };
   script("Vec.pushBackLine(x);");
   // a leaves while it is told; b leaves before its turn (hearing the deletion of the new line).
   EXPECT_EQ(log, (std::vector<std::string>{"a:ins0", "b:del0", "a:del0", "c:ins0"}));
   // The vector holds the address of c, a local, so c must leave before the test returns.
   vec->unregisterSpectator(&c);
}
