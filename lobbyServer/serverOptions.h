#pragma once
// The lobby server's command line: its settings file, and ports that override the file's.
#include "peerAddress.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct ServerOptions
{
   std::string settingsPath; ///< empty: the defaults, no accounts
   std::array<std::optional<uint16_t>, ServiceNames.size()> ports;
};

inline constexpr const char* ServerUsage = "usage: lobbyServer [--settings FILE] [--lobby PORT] [--lobbyChat PORT] "
                                           "[--game PORT] [--gameChat PORT] [--gameUdp PORT]";

/// Reads "--settings FILE" and "--SERVICE PORT" pairs; false (with the reason) on anything else.
bool parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& error);
