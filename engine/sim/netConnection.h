#pragma once
// NetConnection: one end of a connection between two instances, carried in datagrams
// or, inside one process, by handing each packet straight to the peer object. On top
// of the sequenced-packet layer it paces sending by a negotiated rate, builds every
// data packet (rates, then the event and ghost sections), keeps one notify record per packet in
// flight so that the sections learn what arrived and what was lost, pings a silent
// peer and times it out, and can simulate latency and loss. It is a group: the objects
// it receives become its members. Connection classes of a game derive from it and
// fill in its hooks; the class itself is never created by a peer.
#include "console/objects/simSet.h"
#include "core/dnet.h"
#include "platform/platformNet.h"

#include <memory>
#include <string>
#include <vector>

class BitStream;
class ConnectionStringMap;
class GhostRecordTable;
class NetEvent;
class NetObject;
class Stream;
struct GhostInfo;
struct GhostRef;
struct NetEventNote;

/// Size in bytes of the last packet stream sent; published to script.
extern U32 gNetBitsSent;
/// Ghost updates read in total; published to script.
extern U32 gNetGhostUpdates;
/// Milliseconds between packets towards a server, from $pref::Net::PacketRateToServer.
extern U32 gSendDelayToServer;

class NetConnection : public ConnectionProtocol, public SimGroup
{
   typedef SimGroup Parent;
   friend class NetInterface;

public:
   enum ConnectionFlags : U32
   {
      InitiatedHere = 0x1, ///< this end started the connection
      InProcessPeer = 0x4, ///< the accepting end of an in-process connection
      ViaHandshake = 0x8,  ///< made by the handshake: its peer is reached by datagrams
   };

   /// Where the initiating end of a handshake stands.
   enum HandshakeState : U32
   {
      NotConnecting = 0,
      WaitingForChallenge = 1,
      WaitingForAccept = 3,
   };

   /// The values of a ConnectionMessageEvent.
   enum ConnectionMessage : U32
   {
      GhostAlwaysDone = 0,
      ReadyForNormalGhosts = 1,
      EndGhosting = 2,
      GhostAlwaysStarting = 3,
      SendNextDownloadRequest = 4,
      FileDownloadSizeMessage = 5,
      ConnectionMessageCount = 6,
   };

   /// How often and how big this end sends.
   struct NetRate
   {
      U32 updateDelay = DefaultUpdateDelay; ///< ms between packets
      S32 packetSize = DefaultPacketSize;   ///< bytes
      bool changed = false;                 ///< to be sent to the peer
   };

   /// What one data packet carried, kept until it is acknowledged or lost.
   struct PacketNotify
   {
      bool rateChanged = false;    ///< the packet carried the current rate
      bool maxRateChanged = false; ///< the packet carried the maximum rate
      U32 sendTime = 0;
      NetEventNote* eventList = nullptr;
      GhostRef* ghostList = nullptr;
      PacketNotify* nextPacket = nullptr;
   };

   static constexpr U32 DefaultUpdateDelay = 102;
   static constexpr S32 DefaultPacketSize = 200;
   /// Silence after which the peer is pinged, and the pings it may leave unanswered.
   static constexpr U32 PingTimeout = 4500;
   static constexpr U32 DefaultPingRetryCount = 15;
   /// Ordered events that may be in flight beyond the last one acknowledged.
   static constexpr S32 MaxOrderedEventsInFlight = 126;
   static constexpr U32 PacketErrorSize = 256;

   NetConnection();
   ~NetConnection() override;

   void onRemove() override;
   void destroySelf() override;

   // ---- Connection state ----
   U32 getConnectionFlags() const { return mConnectionFlags; }
   void setConnectionFlag(U32 flag) { mConnectionFlags |= flag; }
   bool isInitiatedHere() const { return (mConnectionFlags & InitiatedHere) != 0; }
   /// In the list of established connections (the protocol's own flag says more: a packet came back).
   bool isEstablishedConnection() const { return mEstablished; }
   U32 getNetClassGroup() const { return mNetClassGroup; }
   const NetAddress& getRemoteAddress() const { return mRemoteAddress; }
   void setRemoteAddress(const NetAddress& address) { mRemoteAddress = address; }
   /// The in-process peer, or null for a connection over datagrams.
   NetConnection* getRemoteConnection() const { return mRemoteConnection; }
   /// True for either end of an in-process connection.
   bool isLocalConnection() const { return mLocalConnection; }
   const NetRate& getCurrentRate() const { return mCurRate; }
   const NetRate& getMaxRate() const { return mMaxRate; }
   F32 getAcknowledgementTime() const { return mAcknowledgementTime; }
   void setSimulatedNetParams(F32 packetLoss, S32 latency);

   /// Starts the handshake with the connection at that address text ("IP:1.2.3.4:28000").
   void connect(const char* addressText);

   /// Joins the list of established connections (and, made by the handshake, the
   /// address lookup).
   virtual void setEstablished();
   /// The established connection made by the handshake with that peer, or null.
   static NetConnection* findByAddress(const NetAddress& address);
   /// The first established connection; each links to the next.
   static NetConnection* getConnectionList() { return mConnectionList; }
   NetConnection* getNextConnection() const { return mNextConnection; }

   /// The connection this process talks to its server through, if any (held weakly).
   static NetConnection* getServerConnection();
   static void setServerConnection(NetConnection* connection);
   /// The accepting end of the last in-process connection (held weakly).
   static NetConnection* getLocalClientConnection();

   /// A new, unregistered connection of the named class for a peer, or null when the
   /// class is unknown, no connection class or not to be created by peers.
   static NetConnection* createForPeer(const char* className);
   /// Connects to a new object of this class in the same process; "" on success, else
   /// the reason. On failure this object and the new one are deleted.
   const char* connectLocal();
   /// Clamps the rate preferences into their ranges and takes them as this end's
   /// maximum rate.
   void checkMaxRate();

   // ---- Sending and receiving ----
   /// Builds and sends one data packet when the rate allows it (always when forced).
   void trySendPacket(bool force);
   /// The ping and time-out test of a connection made by the handshake or with a peer in
   /// this process: true once the peer has left every ping unanswered.
   bool checkSilence(U32 now);
   void processRawPacket(BitStream* stream) override;
   void sendPacket(BitStream* stream) override;

   // ---- Events ----
   /// Queues an event, taking it over; false (and the event released) when refused:
   /// while sending events is off, or when the event alone would not fit a packet.
   bool queueEvent(NetEvent* event);
   void postControlMessage(U32 message, U32 sequence, U32 ghostCount);
   /// Runs a connection message received from the peer.
   virtual void handleConnectionMessage(U32 message, U32 sequence, U32 ghostCount);

   // ---- Tagged strings ----
   /// The tagged strings shared with the peer, or null: a connection class that sends
   /// remote commands makes the map on both ends once the connection is established.
   ConnectionStringMap* getStringMap() const { return mStringMap; }
   void createStringMap();

   // ---- Ghosts (the ghosting end keeps records, the receiving end local ghosts) ----
   bool hasGhostRecords() const { return mGhostRecords != nullptr; }
   bool hasLocalGhosts() const { return mLocalGhosts != nullptr; }
   /// Ghosting runs: the ghost-always objects have arrived at the peer.
   bool isGhosting() const { return mGhosting; }
   /// Puts the object in scope, giving it a record when it has none (and one is free).
   void objectInScope(NetObject* object);
   /// Keeps the object in scope whatever the scope query says, until cleared.
   void objectLocalScopeAlways(NetObject* object);
   void objectLocalClearAlways(NetObject* object);
   /// Marks the record's ghost for deletion and unlinks it from its object.
   void detachObject(GhostInfo* info);
   /// Adds changed bits to a record, moving it among those with pending changes.
   void addUpdateBits(GhostInfo* info, U32 bits);
   /// The object's ghost index on this connection, or -1 (see the script method getGhostID).
   S32 getGhostIndex(NetObject* object);
   /// The local ghost of an index, or null.
   NetObject* resolveGhost(S32 index);
   /// The object of the record with an index, or null.
   NetObject* resolveObjectFromGhostIndex(S32 index);
   U32 getGhostsActive() const { return mGhostsActive; }
   /// Takes over a ghost-always object the peer sent and registers it when its turn comes.
   void ghostAlwaysObjectReceived(NetObject* object, U32 index);
   /// Registers the saved ghost-always objects in order until the list is empty or one
   /// fails; with newFiles, objects check the files they load (see gNetMissingFileCheck).
   void loadGhostAlwaysObjects(bool newFiles);

   // ---- File download (the receiving end asks for the files a ghost-always object missed) ----
   /// Requesting end: drops the missing names now found here and asks the peer for the
   /// rest; with none left, fileDownloadComplete.
   void sendNextFileRequest();
   /// Sending end: starts sending a file the peer asked for; false when this end does not
   /// serve it (the peer is told it is missing). No name tells the peer to ask again.
   bool sendFile(const char* fileName);
   /// Sending end: posts the next chunk of the file being sent, or closes it when done.
   void sendNextChunk();
   /// Requesting end: a chunk of the file being downloaded (an empty one: the peer lacks it).
   void chunkReceived(const U8* data, U32 length);
   /// Every missing file was downloaded or skipped: loads the ghost-always objects again.
   virtual void fileDownloadComplete();
   /// The names still to download, in order.
   const std::vector<std::string>& getMissingFiles() const { return mMissingFiles; }
   bool isSendingFile() const { return mSendingFile != nullptr; }
   /// Null when a download may send or save the file of that name; else why not.
   static const char* getUndownloadableReason(const char* fileName);

   // ---- Hooks of connection classes (empty here) ----
   /// Whether a peer (or connectLocal) may create a connection of this class.
   virtual bool canRemoteCreate() { return false; }
   virtual void onTimedOut() {}
   virtual void onConnectTimedOut() {}
   virtual void onDisconnect(const char* /*reason*/) {}
   virtual void onConnectionRejected(const char* /*reason*/) {}
   virtual void onConnectionEstablished(bool /*isInitiator*/) {}
   virtual void onAcceptError(const char* /*error*/) {}
   virtual void onPacketError(const char* /*error*/) {}
   virtual void writeConnectRequest(BitStream* stream);
   /// False with *error set (or left null) when the request is refused.
   virtual bool readConnectRequest(BitStream* stream, const char** error);
   virtual void writeConnectAccept(BitStream*) {}
   virtual bool readConnectAccept(BitStream*, const char** /*error*/) { return true; }

   /// The one error text of the packet being read; a non-empty text stops the reading.
   static void setPacketError(const char* format, ...) __attribute__((format(printf, 1, 2)));
   static const char* getPacketError() { return mPacketError; }
   static bool hasPacketError() { return mPacketError[0] != 0; }

   DECLARE_CONOBJECT(NetConnection);
   static void consoleInit();
   /// The download preferences.
   static void downloadConsoleInit();

protected:
   // ConnectionProtocol
   void keepAlive() override;
   void handleConnectionEstablished() override {}
   void handleNotify(bool delivered) override;
   void handlePacket(BitStream* stream) override;

   virtual void readPacketBody(BitStream* stream);
   virtual void writePacketBody(BitStream* stream, PacketNotify* notify);
   virtual void packetReceived(PacketNotify* notify);
   virtual void packetDropped(PacketNotify* notify);

   // The event section.
   void writeEventSection(BitStream* stream, PacketNotify* notify);
   void readEventSection(BitStream* stream);
   void eventsDelivered(PacketNotify* notify);
   void eventsLost(PacketNotify* notify);
   void releaseEvents();

   // Ghosts: what a connection class sets up. Nothing ghosts until the tables exist.
   void createGhostRecords();
   void createLocalGhosts();
   const GhostRecordTable* getGhostRecords() const { return mGhostRecords.get(); }
   /// Whose onCameraScopeQuery puts objects in scope before each packet.
   void setScopeObject(NetObject* object);
   /// Starts ghosting: the ghost-always objects go out as events between the connection
   /// messages "ghost-always sending starts" and "all sent"; the peer's "ready" answer
   /// starts the ghost section.
   void activateGhosting();
   /// Stops ghosting and tells the peer, which deletes every ghost.
   void resetGhosting();

   // The ghost section.
   void writeGhostSection(BitStream* stream, PacketNotify* notify);
   void readGhostSection(BitStream* stream);
   void ghostsDelivered(PacketNotify* notify);
   void ghostsLost(PacketNotify* notify);
   /// Treats the references in flight as delivered, then frees every record.
   void clearGhostRecords();

   U32 mConnectionFlags = 0;
   U32 mNetClassGroup = 0;
   NetRate mCurRate;
   NetRate mMaxRate;
   NetAddress mRemoteAddress = {};

private:
   /// Keeps the object alive while it handles a packet: a deletion asked for meanwhile
   /// (by script that an event runs) takes effect when the outermost scope ends.
   class ProcessingScope;

   void unlinkFromConnectionList();
   void removeFromAddressHash();
   static U32 addressHashIndex(const NetAddress& address);
   void releaseNotifyQueue();
   /// Whether the writes of the event just written left room for the rest of the packet.
   static bool eventFits(const BitStream* stream);
   /// Whether an event alone in an empty packet fits it.
   bool fitsEmptyPacket(NetEvent* event);
   /// The next event of a packet, unpacked; null with the packet error set.
   NetEvent* readEvent(BitStream* stream);
   /// Reads a rate pair and holds it to this end's maximum rate.
   void readRateLimited(BitStream* stream, NetRate* rate);

   NetConnection* mNextConnection = nullptr;
   NetConnection* mPrevConnection = nullptr;
   static NetConnection* mConnectionList;

   U32 mLastUpdateTime = 0;
   F32 mAcknowledgementTime = 0;
   S32 mSimulatedLatency = 0;
   F32 mSimulatedPacketLoss = 0;
   U32 mSendDelayCredit = 0;
   bool mEstablished = false;
   bool mLocalConnection = false;
   SimObjectPtr<NetConnection> mRemoteConnection;

   // The handshake: the sequence of this connection attempt (the initiator's, or the one
   // the acceptor was asked with), the acceptor's digest of our address, and the
   // initiator's progress.
   U32 mHandshakeSequence = 0;
   U32 mAddressDigest[4] = {};
   U32 mHandshakeState = NotConnecting;
   U32 mHandshakeSendCount = 0;
   U32 mHandshakeLastSendTime = 0;

   static constexpr U32 AddressHashSize = 127;
   static NetConnection* mAddressHash[AddressHashSize];
   NetConnection* mNextInAddressHash = nullptr;
   bool mInAddressHash = false;

   U32 mPingSendCount = 0;
   U32 mPingRetryCount = DefaultPingRetryCount;
   U32 mLastPacketTime = 0;

   PacketNotify* mNotifyQueueHead = nullptr;
   PacketNotify* mNotifyQueueTail = nullptr;

   // Events: the two send queues, the received events waiting for their turn and the
   // delivered ordered events waiting for the ones before them.
   NetEventNote* mOrderedSendHead = nullptr;
   NetEventNote* mOrderedSendTail = nullptr;
   NetEventNote* mUnorderedSendHead = nullptr;
   NetEventNote* mUnorderedSendTail = nullptr;
   NetEventNote* mReceiveWaitList = nullptr;
   NetEventNote* mAckWaitList = nullptr;
   bool mSendingEvents = true;
   S32 mNextSendEventSeq = 0;
   S32 mNextRecvEventSeq = 0;
   S32 mLastAckedEventSeq = -1;

   ConnectionStringMap* mStringMap = nullptr;

   /// A new ghost read from the peer, registered and stored; false with the packet error set.
   bool addLocalGhost(NetObject* ghost, U32 index);
   /// On an in-process connection: points a ghost at the peer's object of that index.
   void linkServerObject(NetObject* ghost, U32 index);
   /// Starts downloading the files that failed a ghost-always object's registration.
   void startMissingFileDownloads();
   void deleteGhostAlwaysSaveList();
   void clearLocalGhosts();
   /// The download messages: "send the next request" and the size of the file that follows.
   void handleDownloadMessage(U32 message, U32 size);
   /// Writes the completed file and asks for the next one.
   void saveDownloadedFile();
   void closeSendingFile();
   /// Closes the file being sent and forgets the one being received.
   void releaseDownloads();

   std::unique_ptr<GhostRecordTable> mGhostRecords;
   U32 mGhostsActive = 0;
   bool mGhosting = false;
   bool mScoping = false;
   U32 mGhostingSequence = 0;
   std::unique_ptr<SimObjectPtr<NetObject>[]> mLocalGhosts;
   SimObjectPtr<NetObject> mScopeObject;
   /// Ghost-always objects received and not yet registered, in order; an entry without
   /// an object marks the end of the sequence.
   struct GhostAlwaysEntry
   {
      NetObject* object;
      U32 index;
   };
   std::vector<GhostAlwaysEntry> mGhostAlwaysSaveList;

   // File download: the names still missing (requesting end), the file being sent
   // (sending end), the file being received, and the error of the registration that
   // started the downloads, reported if it fails again without new files.
   std::vector<std::string> mMissingFiles;
   Stream* mSendingFile = nullptr;
   std::vector<U8> mFileBuffer;
   U32 mFileSize = 0;
   U32 mFileOffset = 0;
   U32 mDownloadedFileCount = 0;
   char mFileError[PacketErrorSize] = "";

   U32 mProcessingDepth = 0;
   bool mDestroyPending = false;

   static char mPacketError[PacketErrorSize];
};
