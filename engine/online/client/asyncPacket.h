#pragma once
// The lobby text protocol: one message is a line of 8-bit text, an optional "$" (a system
// message, which the client interprets), a name and optionally ":" and arguments separated
// by ",". Arguments travel percent-encoded; the name is written as it is and decoded on
// receipt.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The four connections of a client, in the numbering every message record carries.
enum LobbyConnection : uint32_t
{
   LobbyConnectionNumber = 1,
   LobbyChatConnectionNumber = 2,
   GameConnectionNumber = 3,
   GameChatConnectionNumber = 4,
   AllConnectionsNumber = 5, ///< closing only: all four
};

/// A user message: what the application sends and receives (the client does not read it).
struct UserMessage
{
   std::string command;
   std::vector<std::string> params;
};

/// One message, parsed from received text or built for sending.
struct AsyncPacket
{
   uint32_t connection = 0;
   bool isSystem = false;
   std::string name;              ///< decoded
   std::vector<std::string> args; ///< decoded; empty when the text has no ":"
   std::string text;              ///< the wire text, without its terminating NUL

   static AsyncPacket Parse(uint32_t connection, std::string_view text);
   static AsyncPacket Build(uint32_t connection, bool isSystem, std::string_view name,
                            const std::vector<std::string>& args);

   UserMessage ToUserMessage() const { return UserMessage{name, args}; }
   /// Argument `index`, or "" when the message has fewer arguments.
   const std::string& arg(size_t index) const;
};

/// Replaces the protocol's reserved characters by "%" and two lower-case hexadecimal
/// digits, and a space by "+".
std::string PercentEncode(std::string_view text);
/// "%" and two hexadecimal digits become that byte, "+" a space. A "%" not followed by two
/// hexadecimal digits is kept as it is.
std::string PercentDecode(std::string_view text);

/// The value of one hexadecimal digit (either case), or -1.
int HexDigitValue(char c);

/// Game states by the name in argument 0 of "chst" (0 for anything unknown).
enum GameState
{
   GameStateInitial = 0,
   GameStateWaitForPlayers = 1,
   GameStateWaitForGameStart = 2,
   GameStatePlaying = 3,
   GameStateEnded = 4,
   GameStateWaitForRankings = 5,
};
int ParseGameState(const AsyncPacket& packet);

/// End reasons by the name in argument 0 of "gamo" (4, unexpected, for anything unknown).
enum EndReason
{
   EndReasonForfeit = 0,
   EndReasonOutOfTime = 1,
   EndReasonOutOfRounds = 2,
   EndReasonUserRequest = 3,
   EndReasonUnexpected = 4,
};
int ParseEndReason(const AsyncPacket& packet);
