/*
 * Plays the master server's side of the protocol on plain byte vectors. answer() records what came
 * in, then builds each reply with startAnswer, which echoes the request's flags and key, and the
 * packet functions append their own payload. Datagrams that are too short or of another type give
 * no reply and leave no record.
 */
#include "harness/fakeMasterServer.h"

namespace morvel::test
{
namespace
{
constexpr uint8_t GameTypesAnswer = 4, ServerListQuery = 6, ServerListAnswer = 8, MasterInfoQuery = 10,
                  MasterInfoAnswer = 12, Heartbeat = 22;
constexpr size_t HeaderBytes = 6;   // type, flags, key

void putShortText(std::vector<uint8_t>& out, const std::string& text)
{
   out.push_back(uint8_t(text.size()));
   out.insert(out.end(), text.begin(), text.end());
}

std::vector<uint8_t> startAnswer(uint8_t type, const uint8_t header[HeaderBytes])
{
   // Byte 0 becomes the reply's type; bytes 1 to 5 are copied from the request.
   std::vector<uint8_t> out{type};
   out.insert(out.end(), header + 1, header + HeaderBytes);
   return out;
}
} // namespace

std::vector<std::vector<uint8_t>> FakeMasterServer::answer(const std::vector<uint8_t>& datagram)
{
   if (datagram.size() < HeaderBytes)
      return {};
   if (datagram[0] == Heartbeat)
   {
      // The key is stored low byte first: bytes 1, 2, 0, 0 give 0x0201.
      heartbeats.push_back(uint32_t(datagram[2]) | uint32_t(datagram[3]) << 8 | uint32_t(datagram[4]) << 16 |
                           uint32_t(datagram[5]) << 24);
      return {startAnswer(MasterInfoQuery, datagram.data())};
   }
   if (datagram[0] == MasterInfoAnswer)
   {
      infoAnswers.push_back(datagram);
      return {};
   }
   if (datagram[0] != ServerListQuery || datagram.size() < HeaderBytes + 1)
      return {};
   const uint8_t index = datagram[HeaderBytes];
   listRequests.push_back(index);
   // Comes after the recording, so a test can still count list requests that got no answer.
   if (silent)
      return {};

   std::vector<std::vector<uint8_t>> replies;
   // 255 asks for the whole list; another index asks for that one packet again, and one past the
   // end gets nothing.
   if (index != 255)
   {
      if (answersRerequests && index < packets.size())
         replies.push_back(listPacket(index, datagram.data()));
      return replies;
   }
   if (!gameTypes.empty() || !missionTypes.empty())
      replies.push_back(typesPacket(datagram.data()));
   std::vector<uint8_t> order = firstAnswer;
   if (order.empty())
      for (size_t i = 0; i < packets.size(); i++)
         order.push_back(uint8_t(i));
   // A scripted order may skip, repeat or shuffle packets; indexes past the end are ignored.
   for (uint8_t packet : order)
      if (packet < packets.size())
         replies.push_back(listPacket(packet, datagram.data()));
   return replies;
}

std::vector<uint8_t> FakeMasterServer::listPacket(uint8_t index, const uint8_t header[HeaderBytes]) const
{
   std::vector<uint8_t> out = startAnswer(ServerListAnswer, header);
   const std::vector<Server>& servers = packets[index];
   out.push_back(index);
   out.push_back(uint8_t(packets.size()));
   // The server count takes two bytes, low byte first: 300 servers are sent as 44, 1.
   out.push_back(uint8_t(servers.size()));
   out.push_back(uint8_t(servers.size() >> 8));
   for (const Server& server : servers)
   {
      // Six bytes per server: the address, then the port low byte first, so port 28000 (0x6D60)
      // goes out as 0x60, 0x6D.
      out.insert(out.end(), server.ip, server.ip + 4);
      out.push_back(uint8_t(server.port));
      out.push_back(uint8_t(server.port >> 8));
   }
   return out;
}

std::vector<uint8_t> FakeMasterServer::typesPacket(const uint8_t header[HeaderBytes]) const
{
   std::vector<uint8_t> out = startAnswer(GameTypesAnswer, header);
   for (const std::vector<std::string>* list : {&gameTypes, &missionTypes})
   {
      out.push_back(uint8_t(list->size()));
      for (const std::string& text : *list)
         putShortText(out, text);
   }
   return out;
}
} // namespace morvel::test
