#pragma once
// Which service a connection came in on and its peer number there: the address by which
// the conversations answer, and close, one client connection.
#include <array>
#include <compare>
#include <cstddef>
#include <string_view>

/// The services, in the order their addresses are printed. The game is served twice: over
/// TCP and over ENet (the game connection's UDP side); both speak the same conversation.
enum class ServiceId
{
   Lobby,
   LobbyChat,
   Game,
   GameChat,
   GameUdp,
};
inline constexpr std::array<const char*, 5> ServiceNames = {"lobby", "lobbyChat", "game", "gameChat", "gameUdp"};

inline const char* serviceName(ServiceId service)
{
   return ServiceNames[size_t(service)];
}

struct PeerAddress
{
   ServiceId service = ServiceId::Lobby;
   int peer = 0;

   auto operator<=>(const PeerAddress&) const = default;
};

/// Where the conversations' answers go: the running server's services, or a recording in
/// tests and fuzzing.
class Outbox
{
public:
   virtual ~Outbox() = default;
   /// Sends one text (without its NUL: the transport frames it).
   virtual void send(const PeerAddress& to, std::string_view text) = 0;
   /// Closes the connection, printing why. The conversations hear of it afterwards, through
   /// `Conversations::onClosed`, never from inside this call.
   virtual void close(const PeerAddress& to, std::string_view why) = 0;
};
