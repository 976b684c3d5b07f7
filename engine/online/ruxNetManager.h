#pragma once
// The engine's side of online play: the one online client, the turn mode and the packet
// streams with their tick clocks. Received game packets queue on a stream and replay
// tick by tick, driven by two pumps: the frame pump counts 16 ms steps of frame time,
// the physics pump one step of the table. The manager the script makes
// (RuxNet::createManager) also turns the client's notifications into calls of the
// script's ruxOn... functions, sends the shooter's packets and hands the received ones
// to the receiver of the game played at the table (RuxNet::GameLink).
#include "online/client/asyncClient.h"
#include "online/loginWindow.h"
#include "online/ruxGamePackets.h"
#include "online/ruxPacketReceiver.h"
#include "online/ruxPacketStreams.h"

#include <initializer_list>
#include <memory>
#include <string>

class m2dSceneGraph;

class RuxNetManager
{
public:
   /// A tick of the frame pump, in milliseconds.
   static constexpr U32 TickMs = 16;

   /// Takes the client (null: none to poll or send on) and hears its user messages. The
   /// buffer time is read from $pref::Network::BufferTime (0 when missing or no number).
   explicit RuxNetManager(std::unique_ptr<AsyncClient> client);
   ~RuxNetManager();
   RuxNetManager(const RuxNetManager&) = delete;
   RuxNetManager& operator=(const RuxNetManager&) = delete;

   /// The client's notifications call the script's ruxOn... functions, and received
   /// packets play on the table through the installed game link's receiver (what the
   /// script's manager does).
   void bindScriptCallbacks();

   /// RuxNet::TurnMode.
   S32 getMode() const { return mMode; }
   /// The seat the client reported: 0 left, 1 right, -2 watching, -1 none.
   S32 getLocalSeat() const { return mLocalSeat; }
   /// The client is in the lobby, or playing a game at a table.
   bool isInLobby() const;
   bool isInGame() const;
   void setMode(S32 mode) { mMode = mode; }
   AsyncClient* getClient() const { return mClient.get(); }
   /// What replayed packets play on; null: nothing (they are read and dropped).
   void setReceiver(RuxPacketReceiver* receiver) { mReceiver = receiver ? receiver : &mIgnoring; }

   /// The frame pump: polls the client, then runs a stream tick for every 16 ms boundary
   /// of frame time passed (none for the first frame, whose time is not counted). A poll
   /// that finds the connections lost calls the script's ruxOnDisconnected(reason).
   void advanceTime(U32 ms);
   /// The physics pump, after a step of the table: one stream tick, then a poll.
   void processTick();
   /// A turn begins: ticks and send id back to 0, both streams empty and playing.
   void resetStreams();
   /// The intake: a received game packet is queued on the stream of the mode.
   void onUserMessage(const UserMessage& message);
   /// Sends a packet's message reliably on the game connection.
   void send(const UserMessage& message);
   /// The physics pump for a graph that made a full step: only the table's steps count
   /// (the game link tells which graph is the table).
   void processTickOf(m2dSceneGraph& graph);

   // The client's notifications (bound by bindScriptCallbacks).
   /// A turn of seat 0 or 1 begins: new streams, the mode of whose turn it is.
   void onTurn(S32 seat, F32 seconds);
   void onLocalPlayerInfo(S32 seat);
   /// In the lobby: the SimGroup "ruxLobbyObj" is made anew, one object per table.
   void refreshLobby();

   // The shooter's packets, sent with the send id and server tick.
   void sendTurn();
   void sendCue(bool angle, bool english, bool power);
   void sendShot();
   void sendPacketCollisions(const RuxCollisionRecord& record);
   /// Immediate sends tick 0.
   void sendBallUpdate(const RuxBallUpdateBody& body, bool immediate);
   void sendBallInHandMove(const RuxBallInHandBody& body);
   void sendBallInHandPlace(const RuxBallInHandBody& body);
   void sendCalledShot(const RuxCalledShotBody& body);
   void sendGame(const std::string& winner);
   void sendCommand(const std::string& text);
   void sendShotStats(const RuxShotStatsBody& body);
   /// The answer to a replayed turn or game packet; a spectator sends none.
   void acknowledge(U32 type);

   // What the script controls the streams with.
   /// Shooting: a new send id, whose ticks count from 0.
   void incSendId();
   /// Replaying: the client tick from 0, and the stream plays.
   void canPlayBuffer();
   /// Replaying: ruxBufferCheck after the buffer time.
   void postBufferEvent();

   // The login window (ruxShowBrowser, ruxHideBrowser): while it is shown the canvas
   // draws its page each frame through updateLoginTexture.
   void showLoginWindow();
   void hideLoginWindow();
   void updateLoginTexture();
   bool isBrowserShown() const { return mBrowserShown; }
   LoginWindow* getLoginWindow() const { return mLoginWindow.get(); }

   S32 getTickTime() const { return mTickTime; }
   S32 getElapsed() const { return mElapsed; }
   S32 getSendId() const { return mSendId; }
   S32 getServerTick() const { return mServerTick; }
   S32 getClientTick() const { return mClientTick; }
   S32 getBufferTime() const { return mBufferTime; }
   RuxClientStream& getClientStream() { return *mClientStream; }
   RuxServerStream& getServerStream() { return *mServerStream; }

private:
   /// Polls the client; true when the poll found the connections lost and the script's
   /// ruxOnDisconnected was called (the last thing it does, as the script may destroy
   /// the manager).
   bool pollClient();
   /// One tick of the stream of the mode (none in mode 0).
   void tickStream();
   /// Writes the body into the shared packet stream and sends it at the server tick
   /// (`tick0`: at tick 0).
   template<class Body>
   void sendBody(U32 type, void (*write)(BitStream&, const Body&), const Body& body, bool tick0 = false);

   S32 mMode = RuxNet::NoTurn;
   /// The multiple of 16 up to which frame-time ticks have run; never reset.
   S32 mTickTime = 0;
   S32 mElapsed = 0;
   bool mFirstPump = true;
   std::unique_ptr<RuxClientStream> mClientStream;
   std::unique_ptr<RuxServerStream> mServerStream;
   S32 mSendId = 0;
   S32 mLocalSeat = -1;
   std::unique_ptr<AsyncClient> mClient;
   S32 mServerTick = 0;
   S32 mClientTick = 0;
   S32 mBufferTime = 0;
   RuxPacketReceiver mIgnoring;
   RuxPacketReceiver* mReceiver = &mIgnoring;
   std::unique_ptr<RuxPacketReceiver> mTableReceiver;
   std::unique_ptr<LoginWindow> mLoginWindow;
   bool mBrowserShown = false;
};

/// The script's manager; null while there is none (offline play).
extern RuxNetManager* gRuxNetManager;

namespace RuxNet
{
/// The script's manager: a client of $ruxGameType in the engine's version, its
/// notifications bound to the script. Destroys the existing one first; while a manager is
/// being destroyed (its resign runs script), makes none.
void createManager();
/// Destroys the manager: a game being played is resigned through the script's
/// "ruxGameResign();" while the manager still exists; then there is none.
void destroyManager();
/// "left", "right" or "watch".
const char* sideName(S32 seat);
/// Calls the script's global function with the texts when the script defines it.
void callScript(const char* function, std::initializer_list<const char*> arguments = {});

// The manager as the script's functions find it; null when there is none in that state.
RuxNetManager* lobbyManager();
RuxNetManager* playingManager();
/// The manager when this side shoots in a game being played; the line says whether the
/// function's packet goes out.
RuxNetManager* shootingManager(const char* function);
} // namespace RuxNet
