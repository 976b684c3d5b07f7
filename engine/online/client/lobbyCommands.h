#pragma once
// The names of the lobby protocol's system messages, compared byte for byte with a
// received message's name, and the literal values some of them carry.
#include <string_view>

namespace LobbyCommand
{
// Handshakes: lobby, game, chat.
inline constexpr std::string_view LobbyAuth = "lath";
inline constexpr std::string_view GameAuth = "gath";
inline constexpr std::string_view ChatAuth = "cath";
// Lobby.
inline constexpr std::string_view Ready = "redy";
inline constexpr std::string_view TableRefresh = "refr";
inline constexpr std::string_view Play = "play";
inline constexpr std::string_view NoPlay = "nopl";
inline constexpr std::string_view ServerStats = "stat";
// Every connection.
inline constexpr std::string_view Quit = "quit";
inline constexpr std::string_view Versions = "vers";
inline constexpr std::string_view Chat = "chat";
// Chat rooms.
inline constexpr std::string_view AllMembers = "all";
inline constexpr std::string_view AddMembers = "add";
inline constexpr std::string_view SubMembers = "sub";
inline constexpr std::string_view Mute = "mute";
inline constexpr std::string_view NoWatch = "nwat";
// Game.
inline constexpr std::string_view Time = "time";
inline constexpr std::string_view Draw = "draw";
inline constexpr std::string_view TurnClock = "itim";
inline constexpr std::string_view Lagged = "lagd";
inline constexpr std::string_view GameState = "chst";
inline constexpr std::string_view Lper = "lper";
inline constexpr std::string_view GameOver = "gamo";
inline constexpr std::string_view Score = "scor";
inline constexpr std::string_view UpdatePlayer = "uplr";
inline constexpr std::string_view RemovePlayer = "dplr";
inline constexpr std::string_view Turn = "turn";
inline constexpr std::string_view Burst = "brst";
inline constexpr std::string_view PlayerReady = "pat";
inline constexpr std::string_view Resign = "resg";

// Literal values.
inline constexpr std::string_view UserSender = "User";
inline constexpr std::string_view Whisper = "whisper";
/// A server's host given as this means the lobby's host.
inline constexpr std::string_view LobbyHost = "0";
}

// Keys of the handshake replies' key/value lists that the client reads.
namespace ReplyKey
{
inline constexpr std::string_view LobbyServerVersion = "lobbyServerVersion";
inline constexpr std::string_view UserName = "userName";
inline constexpr std::string_view GameServerVersion = "gameServerVersion";
inline constexpr std::string_view ChatServerVersion = "chatServerVersion";
}

// The versions the client states in its handshakes.
namespace Handshake
{
inline constexpr std::string_view NetVersion = "256";
inline constexpr std::string_view ClientVersion = "2.09";
inline constexpr std::string_view ServerVersion = "1.1.0";     ///< lobby and game
inline constexpr std::string_view ChatServerVersion = "1.0.0"; ///< chat
}
