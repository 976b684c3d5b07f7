#pragma once
// The fixture of the server search tests: the program's network interface on the tests'
// virtual network and time, where this process is client and server at once (a ping to
// peer B is answered by the same process, and the answer arrives from peer B), a fake
// master server at 127.0.0.9, and the search's status callbacks printed as
// "status <status>|<message>|<value>".
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "game/demoNetInterface.h"
#include "game/net/serverQuery.h"
#include "harness/consoleHarness.h"
#include "harness/fakeMasterServer.h"
#include "harness/virtualNetwork.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class ServerQueryTest : public morvel::test::ConsoleTest
{
public:
   using Datagram = morvel::test::VirtualNetwork::Datagram;

   void SetUp() override
   {
      Sim::init();
      useNetwork({});
      Con::evaluate(R"(
         function onServerQueryStatus(%status, %message, %value) { echo("status " @ %status @ "|" @ %message @ "|" @ %value); }
         function onServerInfoQuery() { return "Playing"; }
      )");
      for (U32 i = 0; i < 10; i++)
         Con::setVariable(masterVariable(i).c_str(), "");
      Con::setIntVariable("pref::Client::ServerFavoriteCount", 0);
      Con::setIntVariable("pref::Net::RegionMask", 1);
      setServer("MultiPlayer", "Pool Hall", "Pool", "EightBall", "hall.mis", 2, 8, 0, true, "");
      Con::setVariable("Pref::Server::Info", "Welcome");
      net.setAllowConnections(true);
      capture.clear();
   }
   void TearDown() override
   {
      ServerQuery::cancelServerQuery();
      ServerQuery::stopHeartbeat();
      network.reset();
      Sim::shutdown();
   }

   /// A new virtual network, with the fake master server at its two master addresses.
   void useNetwork(const morvel::test::Impairment& impairment)
   {
      network = std::make_unique<morvel::test::VirtualNetwork>(impairment);
      network->elsewhere = [this](const Datagram& datagram) {
         std::vector<Datagram> replies;
         for (const NetAddress& master : {masterAddress(), secondMasterAddress()})
            if (Net::compareAddresses(&datagram.to, &master))
               for (std::vector<U8>& bytes : fakeMaster.answer(datagram.bytes))
                  replies.push_back({master, datagram.from, std::move(bytes), datagram.sentAt});
         return replies;
      };
   }

   static NetAddress addressAt(U8 last, U16 port = morvel::test::VirtualNetwork::Port)
   {
      NetAddress address = morvel::test::VirtualNetwork::peerA();
      address.netNum[3] = last;
      address.port = port;
      return address;
   }
   static NetAddress masterAddress() { return addressAt(9, 27999); }
   static NetAddress secondMasterAddress() { return addressAt(10, 27999); }
   static NetAddress serverB() { return morvel::test::VirtualNetwork::peerB(); }
   /// An address where nothing answers.
   static NetAddress silentAddress(U8 last = 20) { return addressAt(last); }
   static morvel::test::FakeMasterServer::Server listed(const NetAddress& address)
   {
      return {{address.netNum[0], address.netNum[1], address.netNum[2], address.netNum[3]}, address.port};
   }
   static std::string text(const NetAddress& address)
   {
      char buffer[Net::AddressStringSize];
      Net::addressToString(&address, buffer);
      return buffer;
   }
   static std::string masterVariable(U32 i) { return "Pref::Master" + std::to_string(i); }

   static void setServer(const char* type, const char* name, const char* gameType, const char* missionType,
                         const char* missionName, S32 players, S32 maxPlayers, S32 bots, bool dedicated,
                         const char* password)
   {
      Con::setVariable("Server::ServerType", type);
      Con::setVariable("Pref::Server::Name", name);
      Con::setVariable("Server::GameType", gameType);
      Con::setVariable("Server::MissionType", missionType);
      Con::setVariable("Server::MissionName", missionName);
      Con::setIntVariable("Server::PlayerCount", players);
      Con::setIntVariable("Pref::Server::MaxPlayers", maxPlayers);
      Con::setIntVariable("Server::BotCount", bots);
      Con::setBoolVariable("Server::Dedicated", dedicated);
      Con::setVariable("Pref::Server::Password", password);
   }

   /// The master at 127.0.0.9 (region 1) lists these servers in one packet.
   void useMaster(const std::vector<NetAddress>& servers)
   {
      Con::setVariable("Pref::Master0", ("1:" + text(masterAddress())).c_str());
      fakeMaster.packets.assign(1, {});
      for (const NetAddress& server : servers)
         fakeMaster.packets[0].push_back(listed(server));
   }

   /// The status lines printed so far.
   std::vector<std::string> statuses() const
   {
      std::vector<std::string> found;
      for (const std::string& line : capture.texts())
         if (line.rfind("status ", 0) == 0)
            found.push_back(line.substr(7));
      return found;
   }
   bool isDone() const
   {
      for (const std::string& status : statuses())
         if (status.rfind("done|", 0) == 0)
            return true;
      return false;
   }
   bool runUntilDone(U32 maxMs = 20000)
   {
      return network->runUntil([&] { return isDone(); }, maxMs);
   }
   bool printed(const std::string& line) const
   {
      for (const std::string& text : capture.texts())
         if (text == line)
            return true;
      return false;
   }

   /// The datagrams of one type sent anywhere.
   size_t sentOfType(U8 type) const
   {
      size_t count = 0;
      for (const Datagram& datagram : network->sent)
         count += datagram.type() == type;
      return count;
   }

   /// The datagrams sent to an address, of one type.
   std::vector<Datagram> sentTo(const NetAddress& to, U8 type) const
   {
      std::vector<Datagram> found;
      for (const Datagram& datagram : network->sent)
         if (Net::compareAddresses(&datagram.to, &to) && datagram.type() == type)
            found.push_back(datagram);
      return found;
   }

   /// An information packet: header then what `body` writes.
   template <class Body> static std::vector<U8> packet(U8 type, U8 flags, U32 key, Body body)
   {
      U8 buffer[1500];
      BitStream stream(buffer, sizeof(buffer));
      stream.writeU8(type);
      stream.writeU8(flags);
      stream.writeU32(key);
      body(stream);
      return std::vector<U8>(buffer, buffer + stream.getPosition());
   }
   static U32 keyOf(const Datagram& datagram)
   {
      const std::vector<U8>& b = datagram.bytes;
      return b.size() < 6 ? 0 : U32(b[2]) | U32(b[3]) << 8 | U32(b[4]) << 16 | U32(b[5]) << 24;
   }

   /// The record the search keeps of the address, through setServerInfo; -1 when none.
   static S32 recordIndex(const NetAddress& address)
   {
      for (U32 i = 0; i < ServerQuery::getServerCount(); i++)
         if (Net::compareAddresses(&ServerQuery::getServer(i).address, &address))
            return S32(i);
      return -1;
   }

   DemoNetInterface net;
   std::unique_ptr<morvel::test::VirtualNetwork> network;
   morvel::test::FakeMasterServer fakeMaster;
};
