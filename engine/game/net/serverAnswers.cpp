// The server's side of searches: answers to pings, info queries and master servers'
// information requests, and the heartbeat that announces the server to the masters
// every two minutes. Anyone may ask: a public server answers every address.
#include "game/net/serverQueryState.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/unicode.h"
#include "game/net/infoPacket.h"
#include "game/version.h"
#include "platform/platform.h"
#include "platform/platformCPU.h"
#include "platform/scriptConversions.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ServerQuery
{
namespace
{
constexpr U32 HeartbeatInterval = 120000;
constexpr U32 MaxNameBytes = 24;

// Number of the heartbeat chain now in force. Starting and stopping both raise it, so an event
// posted under an older number finds a mismatch and ends its chain without having to be cancelled.
U32 gHeartbeatSequence = 0;

class HeartbeatEvent : public SimEvent
{
public:
   explicit HeartbeatEvent(U32 sequence) : mSequence(sequence) {}
   void process(SimObject*) override;

private:
   U32 mSequence;
};

void heartbeatStep()
{
   // The list is read again for each heartbeat, so a changed preference takes effect within two
   // minutes; the read also refreshes configuredMasters().
   for (const MasterServer& master : readMasterServerList())
   {
      Con::printf("Sending heartbeat to master server [%s]", AddressText(master.address).text);
      InfoPacket::start(InfoPacket::Heartbeat, 0, requestKey(search().session, 0));
      BitStream::sendPacketStream(&master.address);
   }
   // Posted even when the list was empty, so the chain lasts until a master is set. If the number
   // was 1 here and a stop raises it to 2, the event arrives with 1 and does nothing.
   Sim::postEvent(Sim::getRootGroup(), new HeartbeatEvent(gHeartbeatSequence),
                  Sim::getCurrentTime() + HeartbeatInterval);
}

void HeartbeatEvent::process(SimObject*)
{
   if (mSequence == gHeartbeatSequence)
      heartbeatStep();
}

U8 byteVariable(const char* name)
{
   // Clamped before the cast, which alone would wrap: 300 becomes 255 instead of 44, and -1
   // becomes 0.
   return U8(std::clamp(Con::getIntVariable(name), 0, 255));
}

U8 serverStatus()
{
   // These bits fit the byte that is sent: a dedicated server with a password gives 1 | 2 = 3.
   U8 status = 0;
   if (Con::getBoolVariable("Server::Dedicated"))
      status |= ServerInfo::Dedicated;
   if (Con::getVariable("Pref::Server::Password")[0])
      status |= ServerInfo::Password;
   return status;
}

/// The ids of Server::GuidList (tab-separated), one per player, 0 for a player without.
void writePlayerIds(BitStream* stream, U8 playerCount)
{
   const char* walk = Con::getVariable("Server::GuidList");
   for (U32 i = 0; i < playerCount; i++)
   {
      // A null walk marks the end of the list. With "12\t7" and three players this writes 12, 7
      // and 0, so the packet holds playerCount ids however short the list is.
      const char* end = walk ? std::strchr(walk, '\t') : nullptr;
      stream->writeU32(walk ? U32(scriptAtoi(walk)) : 0);
      walk = end ? end + 1 : nullptr;
   }
}
} // namespace

void answerPingQuery(const NetAddress* address, U8 flags, U32 key)
{
   // A single-player game leaves pings unanswered; the comparison ignores case.
   if ((flags & InfoPacket::NoAnswer) || Platform::stricmp(Con::getVariable("Server::ServerType"), "SinglePlayer") == 0)
      return;
   const char* name = Con::getVariable("Pref::Server::Name");
   const std::string shortName(name, utf8CutLength(name, MaxNameBytes));
   BitStream* stream = InfoPacket::start(InfoPacket::PingAnswer, flags, key);
   InfoPacket::writeAnswerText(stream, flags, InfoPacket::VersionText);
   stream->writeU32(U32(VersionNumber));
   InfoPacket::writeAnswerText(stream, flags, shortName.c_str());
   BitStream::sendPacketStream(address);
}

void answerInfoQuery(const NetAddress* address, U8 flags, U32 key)
{
   if (flags & InfoPacket::NoAnswer)
      return;
   // The script runs before the packet is built: it may send datagrams of its own.
   const std::string state = Con::evaluate("onServerInfoQuery();");
   BitStream* stream = InfoPacket::start(InfoPacket::InfoAnswer, flags, key);
   for (const char* name : {"Server::GameType", "Server::MissionType", "Server::MissionName"})
      InfoPacket::writeAnswerText(stream, flags, Con::getVariable(name));
   stream->writeU8(serverStatus());
   stream->writeU8(byteVariable("Server::PlayerCount"));
   stream->writeU8(byteVariable("Pref::Server::MaxPlayers"));
   stream->writeU8(byteVariable("Server::BotCount"));
   // This field has 16 bits: a faster clock is sent as 65535 rather than wrapped. The answer to
   // master servers has 32 bits for it.
   stream->writeU16(U16(std::min<U32>(gProcessor.mhz, 0xFFFF)));
   InfoPacket::writeAnswerText(stream, flags, Con::getVariable("Pref::Server::Info"));
   InfoPacket::writeLongText(stream, state.c_str());
   BitStream::sendPacketStream(address);
}

void answerMasterInfoQuery(const NetAddress* address, U8 flags, U32 key)
{
   bool fromMaster = false;
   // Compares the four address bytes and not the port, against the masters as last read. The
   // result only words the log line; the answer is the same for both.
   for (const MasterServer& master : configuredMasters())
      fromMaster = fromMaster || std::memcmp(master.address.netNum, address->netNum, 4) == 0;
   Con::printf("Received info request from %s [%s].", fromMaster ? "a master server" : "a machine",
               AddressText(*address).text);
   // Read once and used twice: the ids are written without a length of their own, so their number
   // must equal the count byte before them.
   const U8 playerCount = byteVariable("Server::PlayerCount");
   BitStream* stream = InfoPacket::start(InfoPacket::MasterInfoAnswer, flags, key);
   InfoPacket::writeShortText(stream, Con::getVariable("Server::GameType"));
   InfoPacket::writeShortText(stream, Con::getVariable("Server::MissionType"));
   stream->writeU8(byteVariable("Pref::Server::MaxPlayers"));
   stream->writeU32(U32(Con::getIntVariable("Pref::Server::RegionMask")));
   stream->writeU32(U32(VersionNumber));
   stream->writeU8(serverStatus());
   stream->writeU8(byteVariable("Server::BotCount"));
   stream->writeU32(gProcessor.mhz);
   stream->writeU8(playerCount);
   writePlayerIds(stream, playerCount);
   BitStream::sendPacketStream(address);
}

void startHeartbeat()
{
   // Raising the number first retires a chain still running, so a second start does not double the
   // heartbeats.
   gHeartbeatSequence++;
   heartbeatStep();
}

void stopHeartbeat()
{
   gHeartbeatSequence++;
}
} // namespace ServerQuery
