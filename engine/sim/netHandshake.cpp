// The connect handshake: challenge request (26) and response (30) prove that the
// initiator receives at its address; the connect request (32) echoes the digest and
// names the initiator's connection class; the acceptor answers with an accept (36) or
// a refusal (34). Either end may announce a disconnect (38). Every field is whole bytes,
// least significant first; strings are the bit stream's packed strings.
#include "sim/netInterface.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/md5.h"
#include "math/mRandom.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

namespace
{
/// The shared packet stream, started with a handshake packet's type.
BitStream* startHandshakePacket(U8 type)
{
   // The stream is shared, so a packet has to be filled and sent before the next one is started.
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(type);
   return stream;
}

void writeDigest(BitStream* stream, const U32 digest[4])
{
   for (U32 i = 0; i < 4; i++)
      stream->writeU32(digest[i]);
}

void readDigest(BitStream* stream, U32 digest[4])
{
   for (U32 i = 0; i < 4; i++)
      stream->readU32(&digest[i]);
}
} // namespace

//------------------------------------------------------------------------------
// The address digest

void NetInterface::drawDigestKey()
{
   // The key is drawn once and then kept, because a digest handed out in a challenge response must
   // still match when the connect request brings it back.
   if (mRandomDataDrawn)
      return;
   // The clock value is the only input to the key. Journal playback replaces it with the recorded
   // value, so the same twelve words and the same digests come out again.
   U32 seed = Platform::getRealMilliseconds();
   if (Game && Game->isJournalReading())
      Game->journalRead(&seed);
   else if (Game && Game->isJournalWriting())
      Game->journalWrite(seed);
   MRandomR250 generator{S32(seed)};
   for (U32& word : mRandomData)
      word = U32(generator.randI());
   mRandomDataDrawn = true;
}

// Hashes exactly one 16-word MD5 block, four words of address and sequence plus twelve key words,
// with no padding or length. The result depends on nothing else, so the acceptor can recompute it
// when the request arrives instead of storing anything per initiator.
void NetInterface::computeAddressDigest(const NetAddress* address, U32 sequence, U32 digest[4])
{
   U32 block[16];
   block[0] = address->type;
   block[1] = U32(address->netNum[0]) << 24 | U32(address->netNum[1]) << 16 | U32(address->netNum[2]) << 8 |
              U32(address->netNum[3]);
   block[2] = address->port;
   block[3] = sequence;
   for (U32 i = 0; i < 12; i++)
      block[4 + i] = mRandomData[i];
   for (U32 i = 0; i < 4; i++)
      digest[i] = MD5::InitialState[i];
   MD5::transform(digest, block);
}

//------------------------------------------------------------------------------
// Sending

void NetInterface::sendConnectChallengeRequest(NetConnection* connection)
{
   Con::printf("Sending Connect challenge Request");
   BitStream* stream = startHandshakePacket(ConnectChallengeRequest);
   stream->writeU32(connection->mHandshakeSequence);
   // checkTimeouts reads the count and the time: it sends again once more than 2500 ms have
   // passed, and gives the attempt up when five sends have gone unanswered.
   connection->mHandshakeSendCount++;
   connection->mHandshakeLastSendTime = Platform::getVirtualMilliseconds();
   BitStream::sendPacketStream(&connection->getRemoteAddress());
}

// handleConnectRequest reads the fields in this order, with the connection's own data last, so
// both must change together. The digest is kept in the connection, which lets a resend repeat it
// without a new challenge.
void NetInterface::sendConnectRequest(NetConnection* connection)
{
   BitStream* stream = startHandshakePacket(ConnectRequest);
   stream->writeU32(connection->mHandshakeSequence);
   writeDigest(stream, connection->mAddressDigest);
   stream->writeString(connection->getClassName());
   connection->writeConnectRequest(stream);
   connection->mHandshakeSendCount++;
   connection->mHandshakeLastSendTime = Platform::getVirtualMilliseconds();
   BitStream::sendPacketStream(&connection->getRemoteAddress());
}

// No send count or time is kept, as accepts are not resent on a timer. If one is lost, the
// initiator's repeated connect request triggers another.
void NetInterface::sendConnectAccept(NetConnection* connection)
{
   BitStream* stream = startHandshakePacket(ConnectAccepted);
   stream->writeU32(connection->mHandshakeSequence);
   connection->writeConnectAccept(stream);
   BitStream::sendPacketStream(&connection->getRemoteAddress());
}

void NetInterface::sendConnectReject(NetConnection* connection, const char* reason)
{
   // Without a reason nothing is sent, and the initiator learns of the failure only when its own
   // resends run out.
   if (!reason)
      return;
   BitStream* stream = startHandshakePacket(ConnectRefused);
   stream->writeU32(connection->mHandshakeSequence);
   stream->writeString(reason);
   BitStream::sendPacketStream(&connection->getRemoteAddress());
}

//------------------------------------------------------------------------------
// The acceptor's side

void NetInterface::handleConnectChallengeRequest(const NetAddress* address, BitStream* stream)
{
   char text[Net::AddressStringSize];
   Net::addressToString(address, text);
   Con::printf("Got Connect challenge Request from %s", text);
   // A refused challenge gets no answer at all, so the initiator ends in a timeout rather than a
   // rejection.
   if (!mAllowConnections)
      return;
   U32 sequence = 0;
   stream->readU32(&sequence);
   drawDigestKey();

   U32 digest[4];
   computeAddressDigest(address, sequence, digest);
   BitStream* answer = startHandshakePacket(ConnectChallengeResponse);
   answer->writeU32(sequence);
   writeDigest(answer, digest);
   BitStream::sendPacketStream(address);
}

void NetInterface::handleConnectRequest(const NetAddress* address, BitStream* stream)
{
   // This comes before the check for a repeated request, so a lost accept is not sent again while
   // connections are disallowed.
   if (!mAllowConnections)
      return;
   Con::printf("Got Connect Request");
   U32 sequence = 0;
   stream->readU32(&sequence);

   NetConnection* existing = NetConnection::findByAddress(*address);
   // The sequence identifies the attempt. A match is answered before the digest is read, and the
   // existing connection is kept as it is.
   if (existing && existing->mHandshakeSequence == sequence)
   {
      // Our accept was lost: the initiator asks again.
      sendConnectAccept(existing);
      return;
   }

   U32 digest[4];
   readDigest(stream, digest);
   U32 expected[4];
   computeAddressDigest(address, sequence, expected);
   for (U32 i = 0; i < 4; i++)
      if (digest[i] != expected[i])
         return;

   // A later sequence from the same address means the peer has started over, so the old connection
   // makes way. With an existing sequence of 5000, a request with 9000 replaces it and one with
   // 3000 is dropped. A request with a wrong digest has already returned and leaves the connection
   // alone.
   if (existing)
   {
      if (existing->mHandshakeSequence > sequence)
         return;   // a request older than the connection we have
      existing->deleteObject();
   }

   char className[256];
   stream->readString(className);
   NetConnection* connection = NetConnection::createForPeer(className);
   if (!connection)
      return;
   if (!connection->registerObject())
   {
      // Registration failed, so the object is freed directly instead of through deleteObject.
      delete connection;
      return;
   }
   // Address and sequence must be set before the request is read, because sendConnectReject takes
   // both from the connection.
   connection->setRemoteAddress(*address);
   connection->setConnectionFlag(NetConnection::ViaHandshake);
   connection->mHandshakeSequence = sequence;

   // The weak pointer becomes null if the connection is deleted inside one of the calls below, so
   // it is tested after each of them before the raw pointer is used again.
   SimObjectPtr<NetConnection> held = connection;
   const char* error = nullptr;
   if (!connection->readConnectRequest(stream, &error))
   {
      if (held)
      {
         sendConnectReject(connection, error);
         connection->deleteObject();
      }
      return;
   }
   if (!held)
      return;
   // False marks the accepting end; the initiator passes true. The accept goes out last, so a
   // connection deleted by this call is never announced to the peer.
   connection->onConnectionEstablished(false);
   if (!held)
      return;
   connection->setEstablished();
   connection->setConnectSequence(sequence);
   sendConnectAccept(connection);
}

//------------------------------------------------------------------------------
// The initiator's side

void NetInterface::handleConnectChallengeResponse(const NetAddress* address, BitStream* stream)
{
   U32 sequence = 0;
   stream->readU32(&sequence);
   // Address and sequence must both match, so a late response to an earlier attempt finds nothing.
   // A duplicate response fails the state test, since the first one moved the state on to
   // WaitingForAccept.
   NetConnection* connection = findPendingConnection(address, sequence);
   // A response that answers none of our attempts is dropped without a line.
   if (!connection || connection->mHandshakeState != NetConnection::WaitingForChallenge)
      return;
   Con::printf("Got Connect challenge Response");
   readDigest(stream, connection->mAddressDigest);
   connection->mHandshakeState = NetConnection::WaitingForAccept;
   // The request step gets its own five sends, however many the challenge step used.
   connection->mHandshakeSendCount = 0;
   Con::printf("Sending Connect Request");
   sendConnectRequest(connection);
}

void NetInterface::handleConnectAccept(const NetAddress* address, BitStream* stream)
{
   U32 sequence = 0;
   stream->readU32(&sequence);
   NetConnection* connection = findPendingConnection(address, sequence);
   if (!connection || connection->mHandshakeState != NetConnection::WaitingForAccept)
      return;

   SimObjectPtr<NetConnection> held = connection;
   const char* error = nullptr;
   // The connection is still on the pending list here, so a failed read can end through
   // givePendingUp, which both unlists and deletes it.
   if (!connection->readConnectAccept(stream, &error))
   {
      if (held)
         connection->onAcceptError(error);
      if (held)
         givePendingUp(connection);
      return;
   }
   if (!held)
      return;
   // Once off the list, the connection is no longer resent or given up by checkTimeouts, and a
   // repeated accept finds no match.
   removePendingConnection(connection);
   connection->setConnectionFlag(NetConnection::ViaHandshake);
   connection->onConnectionEstablished(true);
   if (!held)
      return;
   connection->setEstablished();
   connection->setConnectSequence(sequence);
}

void NetInterface::handleConnectReject(const NetAddress* address, BitStream* stream)
{
   U32 sequence = 0;
   stream->readU32(&sequence);
   NetConnection* connection = findPendingConnection(address, sequence);
   // A refusal counts in either waiting state. The connection leaves the pending list before the
   // callback runs, so a repeated refusal is ignored.
   if (!connection || (connection->mHandshakeState != NetConnection::WaitingForChallenge &&
                       connection->mHandshakeState != NetConnection::WaitingForAccept))
      return;
   removePendingConnection(connection);
   char reason[256];
   stream->readString(reason);
   SimObjectPtr<NetConnection> held = connection;
   connection->onConnectionRejected(reason);
   if (held)
      connection->deleteObject();
}

void NetInterface::handleDisconnect(const NetAddress* address, BitStream* stream)
{
   NetConnection* connection = NetConnection::findByAddress(*address);
   if (!connection)
      return;
   U32 sequence = 0;
   stream->readU32(&sequence);
   char reason[256];
   stream->readString(reason);
   // A disconnect left over from an earlier connection at the same address carries another
   // sequence and must not end the present one. No reply is sent.
   if (sequence != connection->mHandshakeSequence)
      return;
   SimObjectPtr<NetConnection> held = connection;
   connection->onDisconnect(reason);
   if (held)
      connection->deleteObject();
}
