#pragma once
// The lobby server's settings file: where it listens, its ports, how games travel, the
// turn length, the version texts of its handshakes and the accounts. A small file of its
// own ("key = value" lines, "#" comments), never the engine's settings:
//
//   listenAddress = 127.0.0.1
//   lobbyPort = 0                  (also lobbyChatPort, gamePort, gameChatPort, gameUdpPort;
//                                   0 lets the system choose)
//   loginPort = 0                  (the login pages over HTTP, "/login/<name>")
//   gameTransport = tcp            (or udp: the "play" answer points games at ENet)
//   turnSeconds = 60
//   lobbyServerVersion = 1.1.0     (also gameServerVersion, chatServerVersion)
//
//   [account]                      (one section per account)
//   name = Ann
//   token = ...
//   avatar = A:12 F:3
//   number = 1500
#include "accounts.h"
#include "peerAddress.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ServerSettings
{
   std::string listenAddress = "127.0.0.1";
   std::array<uint16_t, ServiceNames.size()> ports{};
   uint16_t loginPort = 0;
   bool gamesOverUdp = false;
   int32_t turnSeconds = 60;
   std::string lobbyServerVersion = "1.1.0";
   std::string gameServerVersion = "1.1.0";
   std::string chatServerVersion = "1.0.0";
   Accounts accounts;
};

/// Reads the settings text over the defaults; false (with "line N: " and what is wrong with
/// that entry, never its value) at the first entry it cannot read.
bool readSettings(std::string_view text, ServerSettings& settings, std::string& error);
/// Reads the settings file; false (with the file's name and the entry) when it cannot.
bool readSettingsFile(const std::string& path, ServerSettings& settings, std::string& error);
