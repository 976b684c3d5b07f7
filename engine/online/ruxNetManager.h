#pragma once
// The engine's side of online play: the one online client, the turn mode and the packet
// streams with their tick clocks. Received game packets queue on a stream and replay
// tick by tick, driven by two pumps: the frame pump counts 16 ms steps of frame time,
// the physics pump one step of the table.
#include "online/client/asyncClient.h"
#include "online/ruxPacketReceiver.h"
#include "online/ruxPacketStreams.h"

#include <memory>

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

   /// RuxNet::TurnMode.
   S32 getMode() const { return mMode; }
   void setMode(S32 mode) { mMode = mode; }
   AsyncClient* getClient() const { return mClient.get(); }
   /// What replayed packets play on; null: nothing (they are read and dropped).
   void setReceiver(RuxPacketReceiver* receiver) { mReceiver = receiver ? receiver : &mIgnoring; }

   /// The frame pump: polls the client, then runs a stream tick for every 16 ms boundary
   /// of frame time passed (none for the first frame, whose time is not counted).
   void advanceTime(U32 ms);
   /// The physics pump, after a step of the table: one stream tick, then a poll.
   void processTick();
   /// A turn begins: ticks and send id back to 0, both streams empty and playing.
   void resetStreams();
   /// The intake: a received game packet is queued on the stream of the mode.
   void onUserMessage(const UserMessage& message);
   /// Sends a packet's message reliably on the game connection.
   void send(const UserMessage& message);

   // What the script controls the streams with.
   /// Shooting: a new send id, whose ticks count from 0.
   void incSendId();
   /// Replaying: the client tick from 0, and the stream plays.
   void canPlayBuffer();
   /// Replaying: ruxBufferCheck after the buffer time.
   void postBufferEvent();

   S32 getTickTime() const { return mTickTime; }
   S32 getElapsed() const { return mElapsed; }
   S32 getSendId() const { return mSendId; }
   S32 getServerTick() const { return mServerTick; }
   S32 getClientTick() const { return mClientTick; }
   S32 getBufferTime() const { return mBufferTime; }
   RuxClientStream& getClientStream() { return *mClientStream; }
   RuxServerStream& getServerStream() { return *mServerStream; }

private:
   /// One tick of the stream of the mode (none in mode 0).
   void tickStream();

   S32 mMode = RuxNet::NoTurn;
   /// The multiple of 16 up to which frame-time ticks have run; never reset.
   S32 mTickTime = 0;
   S32 mElapsed = 0;
   bool mFirstPump = true;
   std::unique_ptr<RuxClientStream> mClientStream;
   std::unique_ptr<RuxServerStream> mServerStream;
   S32 mSendId = 0;
   std::unique_ptr<AsyncClient> mClient;
   S32 mServerTick = 0;
   S32 mClientTick = 0;
   S32 mBufferTime = 0;
   RuxPacketReceiver mIgnoring;
   RuxPacketReceiver* mReceiver = &mIgnoring;
};
