/*
 * Posts events to a game object and compares what its handlers receive, byte for byte, first live
 * and then through a journal file on disk. A recording game turns each dispatched event into a
 * string of its raw bytes, so a replay can be checked by comparing two lists. Recording runs in an
 * inner block, so that game is gone before another opens the same file for playback. During
 * playback the journal supplies the events one pass at a time, until a read fails and the mode
 * returns to live. Damaged, short and missing journals are fed through the same path.
 */
#include "platform/gameInterface.h"

#include "harness/scratchDir.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
/// Records every dispatched event as its raw bytes.
class RecordingGame : public GameInterface
{
public:
   // One entry per handled event, in dispatch order. Entries can contain NUL bytes, so compare
   // them as whole strings and not as C strings.
   std::vector<std::string> seen;
   // Copies exactly size bytes from the start of the event, so the derived part is kept although
   // the parameter is only the base type. An event whose size is wrong would be recorded wrongly
   // too.
   void note(const Event* e) { seen.emplace_back(reinterpret_cast<const char*>(e), e->size); }

   void processInputEvent(InputEvent* e) override { note(e); }
   void processMouseMoveEvent(MouseMoveEvent* e) override { note(e); }
   void processPacketReceiveEvent(PacketReceiveEvent* e) override { note(e); }
   void processTimeEvent(TimeEvent* e) override { note(e); }
   // The quit handler is given no event to copy, so a literal stands for it in the list.
   void processQuitEvent() override { seen.emplace_back("quit"); }
   void processConsoleEvent(ConsoleEvent* e) override { note(e); }
   void processConnectedReceiveEvent(ConnectedReceiveEvent* e) override { note(e); }
   void processConnectedAcceptEvent(ConnectedAcceptEvent* e) override { note(e); }
   void processConnectedNotifyEvent(ConnectedNotifyEvent* e) override { note(e); }
};

// Must cut the event the same way as RecordingGame::note, because the tests compare the two
// results directly.
std::string bytesOf(const Event& e)
{
   return std::string(reinterpret_cast<const char*>(&e), e.size);
}

/// One event of every type, with distinct contents.
struct EveryEvent
{
   InputEvent input;
   MouseMoveEvent mouse;
   PacketReceiveEvent packet;
   TimeEvent time;
   QuitEvent quit;
   ConsoleEvent console;
   ConnectedReceiveEvent received;
   ConnectedAcceptEvent accepted;
   ConnectedNotifyEvent notify;

   // Fills the variable-length events in two steps: the bytes are copied in, then setDataSize is
   // told how many there are. The count decides how much of the record is dispatched and
   // journalled, so it must change with the text, as with 8 for "datagram".
   EveryEvent()
   {
      input.deviceType = InputEvent::KeyboardDevice;
      input.objectType = InputEvent::KeyObject;
      input.objectCode = 3;
      input.ascii = 'a';
      input.action = InputEvent::Make;
      input.modifier = ModLShift;
      input.value = 1.0f;
      mouse.x = -5;
      mouse.y = 300;
      packet.sourceAddress.type = NetAddress::IPAddress;
      packet.sourceAddress.port = 28000;
      std::memcpy(packet.data, "datagram", 8);
      packet.setDataSize(8);
      time.elapsedTime = 17;
      console.setText("echo(1);");
      received.tag = 9;
      std::memcpy(received.data, "xyz", 3);
      received.setDataSize(3);
      accepted.portTag = 4;
      accepted.connectionTag = 5;
      notify.state = ConnectedNotifyEvent::Connected;
      notify.tag = 6;
   }
   // The pointers lead into this object, so it must outlive their use. Quit comes last, which the
   // dispatch test relies on when it expects "quit" at index 8.
   std::vector<Event*> all()
   {
      return {&input, &mouse, &packet, &time, &console, &received, &accepted, &notify, &quit};
   }
};
} // namespace

TEST(Events, RecordSizes)
{
   ConsoleEvent line;
   line.setText("12345678");
   // Four header bytes, eight characters and the NUL make 13.
   EXPECT_EQ(line.size, 13); // the NUL is part of the record
   // 600 characters do not fit the 512-byte text: 511 are kept and the last byte is the NUL, so
   // the record stops at 4 + 512 = 516 bytes.
   std::string tooLong(600, 'x');
   line.setText(tooLong.c_str());
   EXPECT_EQ(line.size, 516);
   EXPECT_EQ(line.data[511], 0);
   EXPECT_EQ(InputEvent().size, 24);
   EXPECT_EQ(QuitEvent().size, 4);
}

TEST(GameInterfaceDispatch, EveryTypeReachesItsHandler)
{
   RecordingGame game;
   // Constructing a game is enough to make it the global one; nothing else here assigns Game.
   EXPECT_EQ(Game, &game);
   EveryEvent events;
   for (Event* e : events.all())
      game.postEvent(e);
   ASSERT_EQ(game.seen.size(), 9u);
   EXPECT_EQ(game.seen[0], bytesOf(events.input));
   EXPECT_EQ(game.seen[1], bytesOf(events.mouse));
   EXPECT_EQ(game.seen[2], bytesOf(events.packet));
   EXPECT_EQ(game.seen[3], bytesOf(events.time));
   EXPECT_EQ(game.seen[4], bytesOf(events.console));
   EXPECT_EQ(game.seen[5], bytesOf(events.received));
   EXPECT_EQ(game.seen[6], bytesOf(events.accepted));
   EXPECT_EQ(game.seen[7], bytesOf(events.notify));
   EXPECT_EQ(game.seen[8], "quit");

   // Type 9 with a bare 4-byte header matches no handler, so the event must vanish and leave the
   // count at nine.
   Event unknown{9, 4};
   game.postEvent(&unknown);
   EXPECT_EQ(game.seen.size(), 9u);

   // A game that is no longer running drops even an event type it handled a moment ago.
   game.setRunning(false);
   game.postEvent(&events.time);
   EXPECT_EQ(game.seen.size(), 9u);
}

namespace
{
/// An assertion handler whose box posts an event while it is up.
class PostingAssert : public PlatformAssert
{
public:
   // Posts through the global Game pointer from inside the assertion, the way an event could
   // arrive while a real box is open. Returning true answers retry, so the fatal assertion carries
   // on.
   bool displayMessageBox(const char*, const char*, bool) override
   {
      TimeEvent tick;
      Game->postEvent(&tick);
      return true;
   }

protected:
   // Does nothing, so that an assertion can never end the test process.
   void exitProcess(S32) override {}
};
} // namespace

TEST(GameInterfaceDispatch, EventsPostedDuringAnAssertionAreDropped)
{
   RecordingGame game;
   // The old handler has to go first, because create keeps a handler that already exists.
   PlatformAssert::destroy();
   PlatformAssert::create(new PostingAssert);
   PlatformAssert::processAssert(PlatformAssert::Fatal, "x.cpp", 1, "boom");
   EXPECT_TRUE(game.seen.empty());
   TimeEvent after;
   game.postEvent(&after); // handling has ended: events flow again
   EXPECT_EQ(game.seen.size(), 1u);
   PlatformAssert::destroy();
}

namespace
{
struct JournalFixture : ::testing::Test
{
   // Declared before path, whose initializer uses it; members are initialized in declaration
   // order.
   ScratchDir dir;
   std::string path = dir / "run.jrn";
};

/// Plays the journal to its end; returns the events seen.
std::vector<std::string> playBack(const std::string& path, bool breakFlag, RecordingGame& game)
{
   EXPECT_TRUE(game.playJournal(path.c_str(), breakFlag));
   // Stops when the journal is used up or when the break flag has stopped the game. The limit of
   // 100 passes turns a playback that never ends into a failed test and not a hang.
   for (S32 pass = 0; pass < 100 && game.isJournalReading() && game.isRunning(); ++pass)
      game.journalProcess();
   return game.seen;
}
} // namespace

TEST_F(JournalFixture, ARecordedRunReplaysTheSameEventsAndWords)
{
   EveryEvent events;
   std::vector<std::string> recorded;
   {
      RecordingGame game;
      ASSERT_TRUE(game.saveJournal(path.c_str()));
      // The word goes into the same journal ahead of the events, so the replay has to read it back
      // before it processes the first event.
      game.journalWrite(0xA1B2C3D4u); // an outside answer, e.g. a random seed
      // Quit is left out, so eight of the nine events are recorded. The eight playback passes
      // below depend on that number.
      for (Event* e : events.all())
         if (e->type != QuitEventType)
            game.postEvent(e);
      recorded = game.seen;
   }
   RecordingGame replay;
   ASSERT_TRUE(replay.playJournal(path.c_str(), false));
   U32 seed = 0;
   EXPECT_TRUE(replay.journalRead(&seed));
   EXPECT_EQ(seed, 0xA1B2C3D4u);

   MouseMoveEvent live;
   replay.postEvent(&live); // live input is ignored in playback
   // Each pass dispatches one recorded event. After the eighth the game still counts as reading,
   // because the end is noticed only when the next read finds nothing.
   for (S32 pass = 0; pass < 8; ++pass)
      replay.journalProcess();
   EXPECT_EQ(replay.seen, recorded);
   EXPECT_TRUE(replay.isJournalReading());

   replay.journalProcess(); // the end: back to live
   EXPECT_EQ(replay.getJournalMode(), GameInterface::JournalOff);
   EXPECT_TRUE(replay.isRunning());
   replay.postEvent(&live);
   EXPECT_EQ(replay.seen.size(), recorded.size() + 1);
}

TEST_F(JournalFixture, QuitStillWorksDuringPlayback)
{
   // The journal is empty, but no pass is run, so the game is still in playback when the quit
   // arrives. Other live events would be ignored at this point.
   dir.writeFile("run.jrn", "");
   RecordingGame game;
   ASSERT_TRUE(game.playJournal(path.c_str(), false));
   QuitEvent quit;
   game.postEvent(&quit);
   EXPECT_EQ(game.seen, std::vector<std::string>{"quit"});
}

TEST_F(JournalFixture, TheBreakFlagEndsTheProgramAtTheEnd)
{
   {
      RecordingGame game;
      game.saveJournal(path.c_str());
      TimeEvent t;
      game.postEvent(&t);
   }
   RecordingGame game;
   // The single recorded event is still delivered; only the failed read after it stops the game.
   EXPECT_EQ(playBack(path, true, game).size(), 1u);
   EXPECT_FALSE(game.isRunning());
}

TEST_F(JournalFixture, DamagedJournalsAreRefusedCleanly)
{
   EveryEvent events;
   const std::string good = bytesOf(events.time);
   // Builds the four bytes that start a record: type, then size, each with the low byte first. A
   // size of 3000 (0x0BB8) becomes B8 0B.
   auto header = [](U16 type, U16 size) { return std::string{char(type), char(type >> 8), char(size), char(size >> 8)}; };

   struct Case
   {
      const char* what;
      std::string bytes;
   };
   // In most cases the body is as long as the size claims, so the record is refused for its size
   // or content and not because the file ran out. The header cut short needs an explicit length of
   // 2, since its second byte is a NUL that would otherwise end the string.
   const Case cases[] = {
      {"size below the header", header(TimeEventType, 2)},
      {"size too small for the type", header(InputEventType, 8) + std::string(4, 'x')},
      {"packet without data", header(PacketReceiveEventType, 20) + std::string(16, 'x')},
      {"stream bytes without data", header(ConnectedReceiveEventType, 8) + std::string(4, 'x')},
      {"size too large for the type", header(TimeEventType, 3000) + std::string(2996, 'x')},
      {"size past the event buffer", header(PacketReceiveEventType, 0xFFFF) + std::string(4000, 'x')},
      {"unknown type", header(12, 8) + std::string(4, 'x')},
      {"cut inside the header", std::string("\x03\x00", 2)},
      {"cut inside the body", header(InputEventType, 24) + std::string(10, 'x')},
      {"console line without its NUL", header(ConsoleEventType, 8) + "abcd"},
   };
   for (const Case& c : cases)
   {
      // The good event after the damage shows whether the reader skips ahead: if it did, two
      // events would be seen and not one.
      dir.writeFile("bad.jrn", good + c.bytes + good);
      RecordingGame game;
      // Keeps whatever the refusal prints out of the test log. Both captures must be ended in each
      // round, because googletest allows only one capture per stream at a time.
      testing::internal::CaptureStderr();
      testing::internal::CaptureStdout();
      const std::vector<std::string> seen = playBack(dir / "bad.jrn", false, game);
      testing::internal::GetCapturedStdout();
      testing::internal::GetCapturedStderr();
      // The good event before the damage plays; nothing from or after it does.
      ASSERT_EQ(seen.size(), 1u) << c.what;
      EXPECT_EQ(seen[0], good) << c.what;
      EXPECT_EQ(game.getJournalMode(), GameInterface::JournalOff) << c.what;
      EXPECT_TRUE(game.isRunning()) << c.what;
   }
}

TEST_F(JournalFixture, FailedReadsZeroTheirOutput)
{
   dir.writeFile("short.jrn", "ab");
   RecordingGame game;
   ASSERT_TRUE(game.playJournal((dir / "short.jrn").c_str(), false));
   // Starts with all bits set, so a zero afterwards proves that the failed read wrote to it. The
   // file holds two bytes and the word needs four.
   U32 word = 0xFFFFFFFF;
   EXPECT_FALSE(game.journalRead(&word));
   EXPECT_EQ(word, 0u);
   U8 block[8];
   std::memset(block, 0xEE, sizeof(block));
   EXPECT_FALSE(game.journalReadBytes(sizeof(block), block));
   for (U8 b : block)
      EXPECT_EQ(b, 0);
}

TEST_F(JournalFixture, AJournalThatDoesNotOpenStillChangesTheMode)
{
   RecordingGame game;
   // The call reports failure, yet the game is left in playback mode, which is why the live event
   // below is lost. One pass then fails to read and brings the game back to live.
   EXPECT_FALSE(game.playJournal((dir / "missing.jrn").c_str(), false));
   MouseMoveEvent live;
   game.postEvent(&live);
   EXPECT_TRUE(game.seen.empty()); // dropped until the first failed read
   game.journalProcess();
   EXPECT_EQ(game.getJournalMode(), GameInterface::JournalOff);
   game.postEvent(&live);
   EXPECT_EQ(game.seen.size(), 1u);
}
