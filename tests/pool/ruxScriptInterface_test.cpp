// The online manager as the game's scripts see it: the rux... functions, the ruxOn...
// callbacks the client's notifications turn into, the packets the shooter sends and what
// the other side's table does with them. The client is a stand-in whose session state the
// test sets and whose requests it records; its notifications go through the client's own
// dispatch. The table is the shared fixture table.
#include "pool/balls/m2dPoolBall.h"
#include "pool/balls/ruxBallHandOff.h"
#include "pool/table/m2dPoolFrame.h"
#include "pool/guide/m2dPoolPrediction.h"
#include "pool/m2dPoolTableFixture.h"
#include "M2d/physics/m2dCollisionStatus.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dOnlinePump.h"
#include "M2d/scene/m2dSceneStats.h"
#include "console/simTestSupport.h"
#include "game/onlineGameServices.h"
#include "online/ruxBase64.h"
#include "online/ruxNetManager.h"
#include "online/ruxPacketCarriage.h"
#include "online/ruxGameLink.h"
#include "pool/online/ruxPoolLinks.h"
#include "pool/online/ruxTableReceiver.h"
#include "online/standInClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// The script's callbacks, each writing its call into $calls.
constexpr const char* CallbackNames[] = {
   "ruxOnServerQuit",       "ruxOnLobbyConnect",  "ruxOnGameConnect",   "ruxOnInitialize",    "ruxOnLocalPlayerInfo",
   "ruxOnPlayerJoin",       "ruxOnPlayerLeave",   "ruxOnGameStateChange", "ruxOnTurn",        "ruxOnGameOver",
   "ruxOnLobbyJoin",        "ruxOnLobbyLeave",    "ruxOnLobbyChatMessage", "ruxOnGameChatMessage", "ruxOnDisconnected",
   "ruxOnCueUpdate",        "ruxOnShotUpdate",    "ruxOnBallUpdate",    "ruxOnBiHMoveUpdate", "ruxOnBiHPlaceUpdate",
   "ruxOnCalledUpdate",     "ruxOnCommand",       "ruxOnDrawState",
};

class RuxScriptInterfaceTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      resetShared();
      m2dPoolTableFixture::run("table.cs");
      std::string script = "$calls = \"\";";
      // Arguments that are not passed come out empty but keep their commas, so a turn for the
      // right side with 30 seconds reads ruxOnTurn(right,30,,); in $calls.
      for (const char* name : CallbackNames)
         script += std::string("function ") + name + "(%a, %b, %c, %d) { $calls = $calls @ \"" + name +
                   "(\" @ %a @ \",\" @ %b @ \",\" @ %c @ \",\" @ %d @ \");\"; }";
      // The tray records what it is told.
      script += "new ScriptObject(Tray); $tray = \"\";"
                "function Tray::addBall(%this, %ball) { $tray = $tray @ \"add \" @ %ball.getName() @ \";\"; }"
                "function Tray::removeBall(%this, %ball) { $tray = $tray @ \"remove \" @ %ball.getName() @ \";\"; }";
      Con::evaluate(script.c_str());
      RuxPoolLinks::install();
      client = &makeStandInManager();
      client->tables = {{10, "Ann0", "", 1, 0, 100, 200}, {11, "Ann1", "Bob", 2, 3, 101, 201}};
      manager().bindScriptCallbacks();
      receiver = std::make_unique<RuxTableReceiver>(*gRuxNetManager);
   }
   void TearDown() override
   {
      // The receiver was made from a reference to the manager, so it goes before the manager is
      // destroyed.
      receiver.reset();
      RuxNet::destroyManager();
      resetShared();
      RuxNet::resetGameLink();
      m2dOnlinePump::install(nullptr);
      SimTest::TearDown();
   }
   // Run before and after each test, because these values are static or global and would otherwise
   // carry over from one test to the next.
   static void resetShared()
   {
      m2dPoolBall::resetGlobalsForTests();
      m2dPoolBall::resetSoundsForTests();
      m2dPoolPrediction::resetSharedForTests();
      gPoolFrame = m2dPoolFrameState();
   }

   RuxNetManager& manager() { return *gRuxNetManager; }
   static std::string eval(const std::string& text) { return Con::evaluate(text.c_str()); }
   static std::string calls() { return Con::getVariable("$calls"); }
   // Gives null when the name is unknown or belongs to something other than a pool ball; the tests
   // use the result unchecked, so they pass names from the fixture table.
   static m2dPoolBall* ball(const char* name) { return dynamic_cast<m2dPoolBall*>(Sim::findObject(name)); }
   /// A game being played, this side shooting (mode 2) or not.
   void play(S32 mode)
   {
      // The states are set directly instead of through notifications, so play itself adds nothing
      // to $calls.
      client->gameState = GameStatePlaying;
      client->lobbyState = LobbyStateInGame;
      manager().setMode(mode);
   }
   /// Lines of one level printed since the last clear.
   std::vector<std::string> linesAt(ConsoleLogEntry::Level level) const
   {
      std::vector<std::string> texts;
      for (const auto& message : capture.messages())
         if (message.level == U32(level))
            texts.push_back(message.text);
      return texts;
   }
   std::vector<std::string> errors() const { return linesAt(ConsoleLogEntry::Error); }

   /// Plays a body on the table as the stream would: written, then read back.
   template<class Body>
   void deliver(U32 type, void (*write)(BitStream&, const Body&), const Body& body)
   {
      U8 buffer[RuxNet::MaxBodyBytes];
      BitStream out(buffer, sizeof(buffer));
      write(out, body);
      // The reader gets just the bytes that were written, so a reader that wants more than its
      // writer produced runs into the end of the stream.
      BitStream in(buffer, out.getPosition());
      RuxNet::deliverPacket(type, in, *receiver);
   }

   StandInClient* client = nullptr;
   std::unique_ptr<RuxTableReceiver> receiver;
};

TEST_F(RuxScriptInterfaceTest, TheLobbyFunctionsAskForSeatsOnlyInTheLobby)
{
   eval("ruxGameJoin(); ruxGameCreate(); ruxGameSpectate(7); ruxLogOn(\"secret-token\", \"example.org\", 9000);");
   EXPECT_EQ(client->requests, (std::vector<std::string>{"JoinTable(-1,-3)", "JoinTable(0,-3)", "JoinTable(7,-2)"}));

   client->requests.clear();
   // Offline the outcome is reversed: the three table requests are dropped and the log on is the
   // one that goes through.
   client->lobbyState = LobbyStateOffline;
   eval("ruxGameJoin(3); ruxGameCreate(); ruxGameSpectate(7); ruxLogOn(\"secret-token\", \"example.org\", 9000);");
   EXPECT_EQ(client->requests, (std::vector<std::string>{"BeginLobbyConnect(example.org,9000)"}));
   // The token must not appear in the console output, whatever the log on prints.
   EXPECT_FALSE(capture.contains("secret-token"));

   // Without a manager nothing happens and nothing breaks.
   RuxNet::destroyManager();
   eval("ruxGameJoin(); ruxSendTurn(); ruxRefreshLobby(); ruxLogOff(\"bye\");");
   EXPECT_EQ(gRuxNetManager, nullptr);
   EXPECT_EQ(eval("return ruxIsMultiplayer();"), "0");
}

TEST_F(RuxScriptInterfaceTest, TurnsSetTheModeOnlyForASeatAtTheTable)
{
   client->enterGame();
   play(RuxNet::ServerMode);
   manager().onLocalPlayerInfo(0);
   // Raises the send id to 1, so that a reset to 0 can be told from an id that was never touched.
   manager().incSendId();
   clearLines();
   // There is no side 2, so this turn must change nothing: one error, the same mode, the same send
   // id and no callback.
   client->receiveGame("$turn:2,30");
   EXPECT_EQ(errors(), (std::vector<std::string>{"RECEVING TURN UPDATE FOR AN INVALID TABLESIDE(2)"}));
   EXPECT_EQ(manager().getMode(), RuxNet::ServerMode);
   EXPECT_EQ(manager().getSendId(), 1) << "the streams were reset";

   // The local player sits on side 0, so a turn for side 1 makes this end the client and restarts
   // the send id at 0; the turn for side 0 that follows makes it the server again.
   client->receiveGame("$turn:1,30");
   EXPECT_EQ(manager().getMode(), RuxNet::ClientMode);
   EXPECT_EQ(manager().getSendId(), 0);
   client->receiveGame("$turn:0,12.5");
   EXPECT_EQ(manager().getMode(), RuxNet::ServerMode);
   EXPECT_EQ(calls(), "ruxOnGameConnect(1,,,);ruxOnLocalPlayerInfo(left,,,);ruxOnTurn(right,30,,);ruxOnTurn(left,12.5,,);");
   EXPECT_EQ(eval("return ruxIsMultiplayer();"), "1");
}

TEST_F(RuxScriptInterfaceTest, OnlyTheTablesStepsDriveTheReplay)
{
   play(RuxNet::ServerMode);
   m2dSceneGraph* table = dynamic_cast<m2dSceneGraph*>(Sim::findObject("PoolTable"));
   // A second scene, such as a scoreboard, also steps. Counting its steps would run the tick ahead
   // of the table.
   m2dSceneGraph* scoreboard = make<m2dSceneGraph>("ScoreScene");
   manager().processTickOf(*scoreboard);
   EXPECT_EQ(manager().getServerTick(), 0);
   manager().processTickOf(*table);
   EXPECT_EQ(manager().getServerTick(), 1);
}

TEST_F(RuxScriptInterfaceTest, TheTablesStepsAndContactsReachTheManager)
{
   GameServices::installOnline();
   play(RuxNet::ServerMode);
   EXPECT_EQ(RuxNet::getTurnMode(), RuxNet::ServerMode);
   // A step of the table is a tick of the shooter's stream; a contact goes out.
   m2dSceneStats stats;
   // One fixed step of the table must give exactly one tick, and it gets there through the
   // installed services, since the test does not call the manager itself.
   dynamic_cast<m2dSceneGraph*>(Sim::findObject("PoolTable"))->updatePhysics(m2dSceneGraph::FixedStep, stats);
   EXPECT_EQ(manager().getServerTick(), 1);
   // The contact has no objects set and is still sent; its second parameter is the tick reached by
   // the step above.
   RuxNet::sendCollisions(RuxCollisionRecord::BallPocket, m2dCollisionStatus{});
   ASSERT_EQ(client->sent.size(), 1u);
   EXPECT_EQ(client->sent[0].command, "3");
   EXPECT_EQ(client->sent[0].params.at(1), "1");
}

TEST_F(RuxScriptInterfaceTest, GameStatesAndEndsReachTheScriptByName)
{
   client->enterGame();
   // Both waiting states reach the script under the same word, and ruxOnInitialize comes before
   // the change to playing. Two game ends are reported below, but a single ruxOnGameOver is
   // expected.
   client->receiveGame("$chst:WaitForPlayers");
   client->receiveGame("$chst:WaitForGameStart");
   client->receiveGame("$chst:GamePlaying");
   client->gameOver(0, 7);
   client->gameOver(0, 1);
   EXPECT_EQ(calls(), "ruxOnGameConnect(1,,,);ruxOnGameStateChange(waiting,,,);ruxOnGameStateChange(waiting,,,);"
                      "ruxOnInitialize(,,,);ruxOnGameStateChange(playing,,,);ruxOnGameOver(outoftime,,,);");
}

TEST_F(RuxScriptInterfaceTest, DrawOffersGoOutOnlyInAGameAndComeBackPerSide)
{
   eval("ruxGameOfferDraw(1);");
   EXPECT_TRUE(client->requests.empty()) << "no draw is offered from the lobby";
   play(RuxNet::ClientMode);
   eval("ruxGameOfferDraw(1); ruxGameOfferDraw(0);");
   EXPECT_EQ(client->requests, (std::vector<std::string>{"SendDraw(1)", "SendDraw(0)"}));
   client->enterGame();
   // The side in the message is not the one the script gets: side 1 arrives as 0 and side 0 as 1.
   // The search allows other callbacks before these two.
   client->receiveGame("$draw:1,1");
   client->receiveGame("$draw:0,1");
   EXPECT_NE(calls().find("ruxOnDrawState(0,1,,);ruxOnDrawState(1,1,,);"), std::string::npos) << calls();
}

TEST_F(RuxScriptInterfaceTest, RefreshingTheLobbyRebuildsItsTablesOnlyInTheLobby)
{
   eval("ruxRefreshLobby();");
   SimGroup* lobby = nullptr;
   ASSERT_TRUE(Sim::findObject("ruxLobbyObj", lobby));
   ASSERT_EQ(lobby->size(), 2u);
   const char* fields[] = {"tableId", "tableNum", "numSpecs", "rankLeft", "rankRight", "nameLeft", "nameRight"};
   // The values follow the second table given in SetUp, in the order of the field names above: id
   // 11, number 2, 3 spectators, ranks 101 and 201, then both names.
   const std::vector<std::string> second = {"11", "2", "3", "101", "201", "Ann1", "Bob"};
   for (size_t i = 0; i < second.size(); ++i)
      EXPECT_EQ(lobby->at(1)->getDataField(fields[i], nullptr), second[i]) << fields[i];
   EXPECT_STREQ(lobby->at(0)->getDataField("nameRight", nullptr), "");

   // This pointer clears itself when its object is deleted, so it shows that the first group is
   // gone and not merely renamed or left beside the new one.
   SimObjectPtr<SimGroup> before = lobby;
   eval("ruxRefreshLobby();");
   EXPECT_FALSE(before) << "the old group is deleted";
   SimGroup* rebuilt = nullptr;
   ASSERT_TRUE(Sim::findObject("ruxLobbyObj", rebuilt));
   EXPECT_EQ(rebuilt->size(), 2u);

   // In a game the refresh does nothing, so the same group object must still be found under the
   // name.
   client->lobbyState = LobbyStateInGame;
   eval("ruxRefreshLobby();");
   EXPECT_EQ(Sim::findObject("ruxLobbyObj"), rebuilt);
}

TEST_F(RuxScriptInterfaceTest, PacketFunctionsSendOnlyAsTheServerOfAGame)
{
   eval("ruxSendTurn();");
   EXPECT_TRUE(errors().empty()) << "outside a game nothing is said";

   play(RuxNet::ClientMode);
   // As the client, each of the three calls prints the same failure and sends nothing; outside a
   // game the same kind of call was silent.
   eval("ruxSendTurn(); ruxSendShot(); ruxSendPlayerUpdate();");
   EXPECT_EQ(errors(), std::vector<std::string>(3, "net: ...failed, not currently the server"));
   EXPECT_TRUE(client->sent.empty());

   play(RuxNet::ServerMode);
   clearLines();
   eval("$cuePower = 0.75; ruxSendPower(); ruxSendTurn(); ruxSendCommand(\"rack\");");
   // Every packet sent says so, as a plain line: a table sends one at every aim change.
   EXPECT_TRUE(errors().empty());
   EXPECT_EQ(linesAt(ConsoleLogEntry::Normal),
             (std::vector<std::string>{"net: ...sending ruxSendPower() data", "net: ...sending ruxSendTurn() data",
                                       "net: ...sending ruxSendCommand(rack) data"}));
   ASSERT_EQ(client->sent.size(), 3u);
   const RuxCueBody cue = sentBody(client->sent[0], RuxNet::readCue);
   // The cue packet flags which values it carries, so sending the power alone leaves the other
   // side's angle and english untouched.
   EXPECT_TRUE(cue.hasPower && !cue.hasAngle && !cue.hasEnglish);
   EXPECT_FLOAT_EQ(cue.power, 0.75f);
   EXPECT_EQ(client->sent[1].command, "0");
   EXPECT_EQ(client->sent[1].params, (std::vector<std::string>{"0", "0"}));
   EXPECT_EQ(sentBody(client->sent[2], RuxNet::readCommand).text, "rack");
}

TEST_F(RuxScriptInterfaceTest, ABallUpdateCarriesThePoolBallsOfTheSetAtMost31)
{
   play(RuxNet::ServerMode);
   // 40 balls: the table's 16 and 24 more; the set also holds an object that is no ball.
   eval("new SimSet(Sent); for (%i = 0; %i < 16; %i++) Sent.add(PoolTable.ballName(%i));"
        "Sent.add(Game); for (%i = 0; %i < 24; %i++) Sent.add(new m2dPoolBall(\"Extra\" @ %i) { config = PoolBallConfig; });"
        "Ball3.setBallPocketed(true);");
   // The first call is immediate, which puts 0 in the tick parameter. The second passes an object
   // that is no set and must be refused without a packet.
   eval("ruxSendBallUpdate(Sent, true); ruxSendBallUpdate(Game, false);");
   ASSERT_EQ(client->sent.size(), 1u) << "a set that is no SimSet sends nothing";
   EXPECT_TRUE(capture.contains("Game is no SimSet"));
   EXPECT_EQ(client->sent[0].params.at(1), "0") << "immediate: tick 0";
   const RuxBallUpdateBody body = sentBody(client->sent[0], RuxNet::readBallUpdate);
   // The object that is no ball is skipped and takes no place: 16 table balls and 15 extra ones
   // make 31, so the last entry, at index 30, is Extra14.
   ASSERT_EQ(body.balls.size(), 31u);
   EXPECT_STREQ(body.balls[0].name, "CueBall");
   EXPECT_TRUE(body.balls[3].pocketed);
   EXPECT_STREQ(body.balls[30].name, "Extra14");
}

TEST_F(RuxScriptInterfaceTest, AimingReceivedChangesOnlyWhatTheCueCarried)
{
   eval("$cuePower = 0.2; $cueEnglish = \"1 2\"; $cueAngle = 33;");
   // Only the power is flagged as present. The english and angle set above must survive, and the
   // 0.0 given for the absent angle must not be applied.
   deliver(RuxNet::PacketCue, RuxNet::writeCue, RuxCueBody{false, 0.0f, true, 0.9f});
   EXPECT_EQ(calls(), "ruxOnCueUpdate(0,,,);");
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$cuePower"), 0.9f);
   EXPECT_STREQ(Con::getVariable("$cueEnglish"), "1 2");
   EXPECT_STREQ(Con::getVariable("$cueAngle"), "33");

   // A value that is no number changes nothing.
   clearLines();
   // The angle of 45 is valid, but one bad value rejects the whole shot: no callback runs, and the
   // power stays at the 0.9 from the cue packet.
   deliver(RuxNet::PacketShot, RuxNet::writeShot, RuxShotBody{45.0f, std::nanf(""), {0.0f, 0.0f}});
   EXPECT_EQ(errors().size(), 1u);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$cuePower"), 0.9f);
   deliver(RuxNet::PacketShot, RuxNet::writeShot, RuxShotBody{45.5f, 0.5f, {0.25f, -0.5f}});
   EXPECT_EQ(calls(), "ruxOnCueUpdate(0,,,);ruxOnShotUpdate(45.5,,,);");
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$cuePower"), 0.5f);
}

TEST_F(RuxScriptInterfaceTest, ABallUpdatePlacesTheNamedBallsAndKeepsTheTrayInStep)
{
   // Puts two balls in the tray beforehand, so the update meets one that is already where it
   // should be and one that has to come out.
   eval("PoolTable.toTray(Ball1); PoolTable.toTray(Ball2);");
   const m2dVector before3 = ball("Ball3")->getPosition();
   const m2dVector before4 = ball("Ball4")->getPosition();
   const std::string id3 = ball("Ball3")->getIdString();
   RuxBallUpdateBody body;
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   body.balls = {
      {StringTable->insert("Ball1"), true},                    // in the tray here already
      {StringTable->insert("Ball2"), false, {5.0f, 6.0f}},    // back on the table
      {StringTable->insert("Ball5"), true},                    // into the tray
      {StringTable->insert("Nothing"), false, {1.0f, 1.0f}},  // no such object
      {StringTable->insert(id3.c_str()), false, {1.0f, 1.0f}}, // an id, not a name
      {StringTable->insert("/Ball3"), false, {1.0f, 1.0f}},   // a path
      {StringTable->insert("Game"), false, {1.0f, 1.0f}},     // no ball
      {StringTable->insert("Ball4"), false, {nan, 1.0f}},     // no number
      {StringTable->insert("ball6"), false, {7.0f, 8.0f}},    // names match without case
   };
   clearLines();
   deliver(RuxNet::PacketBallUpdate, RuxNet::writeBallUpdate, body);
   // The tray hears only of real changes. Ball1 was pocketed already and is not added a second
   // time.
   EXPECT_EQ(Con::getVariable("$tray"), std::string("remove Ball2;add Ball5;"));
   EXPECT_FALSE(ball("Ball2")->isPocketed());
   EXPECT_TRUE(ball("Ball5")->isPocketed());
   EXPECT_EQ(ball("Ball2")->getPosition(), m2dVector(5.0f, 6.0f));
   EXPECT_EQ(ball("Ball6")->getPosition(), m2dVector(7.0f, 8.0f));
   EXPECT_EQ(ball("Ball3")->getPosition(), before3);
   EXPECT_EQ(ball("Ball4")->getPosition(), before4);
   // One error for each refused entry: the unknown name, the id, the path, the object that is no
   // ball and the position that is no number. The good entries around them are still applied.
   EXPECT_EQ(errors().size(), 5u);
   // The callback runs once for the packet, not once for each ball, and a refused entry does not
   // hold it back.
   EXPECT_EQ(calls(), "ruxOnBallUpdate(,,,);");
}

TEST_F(RuxScriptInterfaceTest, ABodyCutShortPlaysNothingAndTheNextPacketStillPlays)
{
   const m2dVector before = ball("CueBall")->getPosition();
   U8 buffer[RuxNet::MaxBodyBytes];
   BitStream out(buffer, sizeof(buffer));
   RuxNet::writeBallInHand(out, RuxBallInHandBody{{3.0f, 4.0f}});
   // Two bytes short, so the read runs off the end of the body. The cue ball must then stay put
   // instead of taking a half-read position.
   BitStream cut(buffer, S32(out.getPosition()) - 2);
   clearLines();
   RuxNet::deliverPacket(RuxNet::PacketBallHandP, cut, *receiver);
   EXPECT_EQ(ball("CueBall")->getPosition(), before);
   EXPECT_EQ(errors().size(), 1u);
   EXPECT_EQ(calls(), "");
   // The same body in full now plays, which shows that the failed read left nothing behind in the
   // receiver.
   deliver(RuxNet::PacketBallHandP, RuxNet::writeBallInHand, RuxBallInHandBody{{3.0f, 4.0f}});
   EXPECT_EQ(ball("CueBall")->getPosition(), m2dVector(3.0f, 4.0f));
}

TEST_F(RuxScriptInterfaceTest, BallInHandCalledShotsCommandsAndStatistics)
{
   eval("PoolTable.toTray(CueBall);");
   // The cue ball starts in the tray, and the move alone must bring it back on the table, before
   // any place packet arrives.
   deliver(RuxNet::PacketBallHandM, RuxNet::writeBallInHand, RuxBallInHandBody{{-12.0f, 3.0f}});
   EXPECT_FALSE(ball("CueBall")->isPocketed());
   deliver(RuxNet::PacketBallHandP, RuxNet::writeBallInHand, RuxBallInHandBody{{-11.0f, 2.0f}});
   EXPECT_EQ(ball("CueBall")->getPosition(), m2dVector(-11.0f, 2.0f));

   const std::string ball8 = ball("Ball8")->getIdString();
   const std::string pocket = Sim::findObject("NorthPocket")->getIdString();
   deliver(RuxNet::PacketCall, RuxNet::writeCalledShot,
           RuxCalledShotBody{StringTable->insert("Ball8"), StringTable->insert("NorthPocket")});
   // A call with no ball and no pocket reaches the script as -1 and -1, while the names in the
   // call before it are turned into this side's object ids.
   deliver(RuxNet::PacketCall, RuxNet::writeCalledShot, RuxCalledShotBody{});
   deliver(RuxNet::PacketCommand, RuxNet::writeCommand, RuxCommandBody{"concede"});
   EXPECT_EQ(calls(), "ruxOnBiHMoveUpdate(-12.000000 3.000000,,,);ruxOnBiHPlaceUpdate(,,,);ruxOnCalledUpdate(" + ball8 +
                         "," + pocket + ",,);ruxOnCalledUpdate(-1,-1,,);ruxOnCommand(concede,,,);");

   // Old values are set first, to tell a field that is overwritten with an empty list from one
   // that is left alone because it was not sent.
   eval("ShotStats.pocketList = \"1 2\"; ShotStats.firstHitObject = 77;");
   RuxShotStatsBody stats;
   stats.pocketedBalls = {StringTable->insert("Ball8"), nullptr, StringTable->insert("Ball9")};
   stats.numBallsPocketed = 2;
   stats.cueballHitRail = true;
   stats.firstHitPosition = "1.5 2.5";
   deliver(RuxNet::PacketStats, RuxNet::writeShotStats, stats);
   SimObject* shotStats = Sim::findObject("ShotStats");
   // The null entry in the middle is dropped, so the three entries sent become two ids with a
   // single space between them.
   EXPECT_EQ(std::string(shotStats->getDataField("pocketedBallsList", nullptr)),
             ball8 + " " + ball("Ball9")->getIdString());
   EXPECT_STREQ(shotStats->getDataField("pocketList", nullptr), "") << "a list of none";
   EXPECT_STREQ(shotStats->getDataField("numBallsPocketed", nullptr), "2");
   EXPECT_STREQ(shotStats->getDataField("cueballHitRail", nullptr), "1");
   EXPECT_STREQ(shotStats->getDataField("firstHitPosition", nullptr), "1.5 2.5");
   EXPECT_STREQ(shotStats->getDataField("firstHitObject", nullptr), "77") << "not sent: kept";
}

TEST_F(RuxScriptInterfaceTest, TheShotStatisticsTravelByName)
{
   play(RuxNet::ServerMode);
   // No object has the id 999999. It travels as a null name and keeps its place, so the list still
   // has three entries on the wire.
   eval("ShotStats.pocketedBallsList = Ball8.getId() SPC \"999999\" SPC Ball9.getId();"
        "ShotStats.hitObjectBall = Ball8.getId(); ShotStats.railHit = true; ShotStats.foulMask = 5;");
   eval("ruxSendShotStats();");
   ASSERT_EQ(client->sent.size(), 1u);
   const RuxShotStatsBody body = sentBody(client->sent[0], RuxNet::readShotStats);
   ASSERT_EQ(body.pocketedBalls.size(), 3u);
   EXPECT_STREQ(body.pocketedBalls[0], "Ball8");
   EXPECT_EQ(body.pocketedBalls[1], nullptr);
   EXPECT_STREQ(body.hitObjectBall, "Ball8");
   EXPECT_EQ(body.firstHitObject, nullptr);
   EXPECT_TRUE(body.railHit);
   EXPECT_EQ(body.foulMask, 5);

   // Without the object nothing is sent.
   eval("$Game::currentPlayerShotStats = 0; ruxSendShotStats();");
   EXPECT_EQ(client->sent.size(), 1u);
}

TEST_F(RuxScriptInterfaceTest, AReplayedContactLeavesTheGuideAsItWas)
{
   eval("new m2dPoolPrediction(Guide); PoolTable.setPrediction(Guide.getId());");
   m2dPoolPrediction* guide = dynamic_cast<m2dPoolPrediction*>(Sim::findObject("Guide"));
   ASSERT_NE(guide, nullptr);
   RuxCollisionRecord record;
   record.kind = RuxCollisionRecord::BallBall;
   // The velocity has three parts, and the table uses the first and third: 3, 0, 1 becomes a
   // linear velocity of 3 and 1, as checked below.
   record.stateA = {StringTable->insert("CueBall"), true, 1, {}, {3.0f, 0.0f, 1.0f}, {0.0f, 2.0f}};
   record.stateB = {StringTable->insert("Ball1"), true, 0, {}, {}, {2.25f, 2.0f}};
   // All four pairs are tried, because being active while disabled is a state of its own that has
   // to survive the replay too.
   for (const bool enabled : {true, false})
      for (const bool active : {true, false})
      {
         guide->setEnabled(enabled);
         guide->setActive(active);
         deliver(RuxNet::PacketCollisions, RuxNet::writeCollisions, record);
         EXPECT_EQ(guide->isEnabled(), enabled);
         EXPECT_EQ(guide->isActive(), active) << "enabled " << enabled;
      }
   EXPECT_EQ(ball("CueBall")->getPosition(), m2dVector(0.0f, 2.0f));
   EXPECT_EQ(ball("CueBall")->getPhysics().getLinearVelocity(), m2dVector(3.0f, 1.0f));
   EXPECT_EQ(ball("Ball1")->getPosition(), m2dVector(2.25f, 2.0f));

   // A partner that is not on the table: nothing moves.
   record.stateB.name = StringTable->insert("Nowhere");
   // The cue ball is known and gets a new position, but without its partner the whole contact is
   // dropped, so it must stay at 0 and 2.
   record.stateA.position = {9.0f, 9.0f};
   deliver(RuxNet::PacketCollisions, RuxNet::writeCollisions, record);
   EXPECT_EQ(ball("CueBall")->getPosition(), m2dVector(0.0f, 2.0f));
}

TEST_F(RuxScriptInterfaceTest, TurnAndGamePacketsAreAcknowledgedExceptByASpectator)
{
   manager().onLocalPlayerInfo(1);
   receiver->ackTurn();
   receiver->ackGame();
   // A local seat of -2 is a spectator, the same number that ruxGameSpectate asks for. This third
   // acknowledgement must add no packet, so the count below stays at 2.
   manager().onLocalPlayerInfo(-2);
   receiver->ackTurn();
   ASSERT_EQ(client->sent.size(), 2u);
   EXPECT_EQ(client->sent[0].command, "0");
   // The acknowledgement shares command 0 with the turn packet but has one parameter, where
   // ruxSendTurn sends two.
   EXPECT_EQ(client->sent[0].params, (std::vector<std::string>{"0"}));
   EXPECT_EQ(client->sent[1].command, "9");
}

TEST_F(RuxScriptInterfaceTest, DestroyingTheManagerResignsAGameBeingPlayed)
{
   play(RuxNet::ClientMode);
   // The counter is static, so it outlives the client that resigns and has to be set to 0 here.
   StandInClient::resigns = 0;
   // The script's resign reaches the manager, which still exists.
   eval("ruxCreateNet();");
   EXPECT_EQ(StandInClient::resigns, 1);
   ASSERT_NE(gRuxNetManager, nullptr);
   EXPECT_NE(gRuxNetManager->getClient(), client) << "a fresh client";
   EXPECT_EQ(gRuxNetManager->getClient()->GetLobbyState(), LobbyStateOffline);
   // The new client is offline with no game to give up, so destroying its manager leaves the count
   // at 1.
   eval("ruxDestroyNet();");
   EXPECT_EQ(gRuxNetManager, nullptr);
   EXPECT_EQ(StandInClient::resigns, 1);
}
} // namespace
