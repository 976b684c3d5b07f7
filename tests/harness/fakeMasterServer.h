#pragma once
// A master server for tests, as scripted: a request for the server list (type 6) is
// answered with list packets (type 8), in the order given, some of them perhaps missing,
// or not at all; the game and mission types (type 4) go first when there are any.
// Heartbeats (type 22) are recorded and answered, as a master does, with a request for
// the server's information (type 10), whose answers (type 12) are recorded too. It knows
// nothing of its transport: answer() takes a
// datagram and returns the replies, which the virtual network or the loopback program
// (fakeMaster/) sends back.
#include <cstdint>
#include <string>
#include <vector>

namespace morvel::test
{
class FakeMasterServer
{
public:
   struct Server
   {
      uint8_t ip[4];
      uint16_t port;
   };

   /// The list, packet by packet.
   std::vector<std::vector<Server>> packets;
   /// The packets that answer a request for the whole list, in this order (all of them,
   /// in order, when empty).
   std::vector<uint8_t> firstAnswer;
   /// Whether a request for one packet again is answered.
   bool answersRerequests = true;
   /// Never answers anything.
   bool silent = false;
   std::vector<std::string> gameTypes;
   std::vector<std::string> missionTypes;

   /// The replies to one datagram.
   std::vector<std::vector<uint8_t>> answer(const std::vector<uint8_t>& datagram);

   /// The packet index of every list request, in order (255: the whole list).
   std::vector<uint8_t> listRequests;
   /// The key of every heartbeat, in order.
   std::vector<uint32_t> heartbeats;
   /// Every server information answer, whole.
   std::vector<std::vector<uint8_t>> infoAnswers;

private:
   std::vector<uint8_t> listPacket(uint8_t index, const uint8_t header[6]) const;
   std::vector<uint8_t> typesPacket(const uint8_t header[6]) const;
};
} // namespace morvel::test
