#pragma once
// The lobby server's command line: the port of each service (0, the default, lets the
// system choose).
#include <array>
#include <cstdint>
#include <string>

/// The services, in the order their addresses are printed.
inline constexpr std::array<const char*, 5> ServiceNames = {"lobby", "lobbyChat", "game", "gameChat", "gameUdp"};
/// The one service over ENet (the game connection's UDP side); the others are TCP.
inline constexpr size_t EnetServiceIndex = 4;

struct ServerOptions
{
   std::array<uint16_t, ServiceNames.size()> ports{};
};

inline constexpr const char* ServerUsage =
   "usage: lobbyServer [--lobby PORT] [--lobbyChat PORT] [--game PORT] [--gameChat PORT] [--gameUdp PORT]";

/// Reads "--SERVICE PORT" pairs; false (with the reason) on anything else.
bool parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error);
