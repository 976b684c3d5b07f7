#pragma once
// What every conversation of the server works with: the settings, the ports of the running
// services (which answers point clients at) and the outbox its answers go to.
#include "peerAddress.h"
#include "serverSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A conversation's verdict on one received text: null when it was taken, else why the
/// connection is closed (printed with the message's name, never its arguments).
using Refusal = const char*;

struct ConversationContext
{
   const ServerSettings& settings;
   std::array<uint16_t, ServiceNames.size()> ports{};
   Outbox& outbox;

   /// Sends a system message ("$", the name, the percent-encoded arguments).
   void sendSystem(const PeerAddress& to, std::string_view name, const std::vector<std::string>& args = {}) const;
   /// "$chat:0,<port>": where the client finds a chat service (on the lobby's host).
   void sendChatServer(const PeerAddress& to, ServiceId chatService) const;
   uint16_t port(ServiceId service) const { return ports[size_t(service)]; }
};
