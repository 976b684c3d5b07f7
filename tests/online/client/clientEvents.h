/*
 * Gives the client's notifications a fixed text form and hands each one to a single callback. The
 * small formatters settle how numbers, flags and user messages are spelled, and
 * describeClientEvents installs the delegates that use them. Lobby and game chat share their join,
 * leave and message formats through three local factories that differ only in the label. Tests
 * compare these lines as text, so a changed label or space changes what they must expect.
 */
#pragma once
// Every notification of an online client as one line of text, for the tests to compare
// and the command-line test client to print: "lobby connect: true", "player join: 0 Ann
// 12 3 1500", "lobby chat: Bob: hi (whisper)", ...
#include "online/client/asyncClient.h"

#include <cstdio>
#include <functional>
#include <string>

namespace morvel::test
{
using HeardLine = std::function<void(const std::string& line)>;

// %g drops trailing zeros and keeps six significant digits: 60.0 reads "60" and 24.5 reads "24.5".
inline std::string describeNumber(double value)
{
   char text[32];
   std::snprintf(text, sizeof(text), "%g", value);
   return text;
}

// Flags read as digits, so a failed lobby connect is "lobby connect: 0".
inline std::string describeFlag(bool value)
{
   return value ? "1" : "0";
}

// The command "shot" with parameters 1 and 0.5 reads "shot:1,0.5"; without parameters there is no
// colon either.
inline std::string describeUserMessage(const UserMessage& message)
{
   std::string line = message.command;
   for (size_t i = 0; i < message.params.size(); ++i)
      line += (i == 0 ? ":" : ",") + message.params[i];
   return line;
}

/// Points every delegate of the client but OnServerQuit (whose answer is the caller's
/// choice) at `heard`, one line per notification.
inline void describeClientEvents(AsyncClient& client, const HeardLine& heard)
{
   using Stats = GameStats;
   using Members = ChatMemberList;
   // The delegates outlive this function, so they copy the callback and the label's pointer. The
   // labels must therefore be string literals or live as long as the client, and so must whatever
   // the callback refers to.
   const auto member = [heard](const char* what) {
      return Members::AddedNotification(
         [heard, what](const std::string& name, const std::string& avatar, int avatarFlags, int number) {
            heard(std::string(what) + ": " + name + " " + avatar + " " + std::to_string(avatarFlags) + " " +
                  std::to_string(number));
         });
   };
   const auto leaving = [heard](const char* what) {
      // The inner parentheses build a std::string first, since two character pointers cannot be
      // added.
      return Members::RemovedNotification([heard, what](const std::string& name) { heard(what + (": " + name)); });
   };
   const auto chatLine = [heard](const char* what) {
      return Members::ChatNotification([heard, what](const std::string& sender, const std::string& text, bool whisper) {
         heard(std::string(what) + ": " + sender + ": " + text + (whisper ? " (whisper)" : ""));
      });
   };

   client.SetOnLog(AsyncClient::TextDelegate([heard](const std::string& text) { heard("log: " + text); }));
   client.SetOnLobbyConnect(
      AsyncClient::ConnectDelegate([heard](bool success) { heard("lobby connect: " + describeFlag(success)); }));
   client.SetOnGameConnect(
      AsyncClient::ConnectDelegate([heard](bool success) { heard("game connect: " + describeFlag(success)); }));
   client.SetOnLper(AsyncClient::TextDelegate([heard](const std::string& text) { heard("lper: " + text); }));
   client.SetOnUserMessage(AsyncClient::UserMessageDelegate(
      [heard](const UserMessage& message) { heard("user: " + describeUserMessage(message)); }));
   client.SetOnInitialize(AsyncClient::InitializeDelegate([heard] { heard("initialize"); }));
   client.SetOnGameOver(AsyncClient::GameOverDelegate([heard](int number, int endReason) {
      heard("game over: " + std::to_string(number) + " " + std::to_string(endReason));
   }));
   // The state is printed as its number; a game being played reads "game state: 3".
   client.SetOnGameStateChange(
      Stats::GameStateNotification([heard](int state) { heard("game state: " + std::to_string(state)); }));
   client.SetOnLocalPlayerInfo(
      Stats::LocalPlayerInfoNotification([heard](int seat) { heard("local player: " + std::to_string(seat)); }));
   client.SetOnPlayerJoin(Stats::PlayerJoinNotification(
      [heard](int seat, const std::string& name, const std::string& avatar, int avatarFlags, int number) {
         heard("player join: " + std::to_string(seat) + " " + name + " " + avatar + " " + std::to_string(avatarFlags) +
               " " + std::to_string(number));
      }));
   client.SetOnPlayerLeave(Stats::PlayerLeaveNotification([heard](int seat, const std::string& name) {
      heard("player leave: " + std::to_string(seat) + " " + name);
   }));
   client.SetOnScore(Stats::ScoreNotification([heard](int score0, int score1) {
      heard("score: " + std::to_string(score0) + " " + std::to_string(score1));
   }));
   // The seconds go through describeNumber, so a whole minute for seat 0 reads "turn: 0 60".
   client.SetOnTurn(Stats::TurnNotification([heard](int seat, float seconds) {
      heard("turn: " + std::to_string(seat) + " " + describeNumber(seconds));
   }));
   client.SetOnDrawState(Stats::DrawNotification([heard](bool offered0, bool offered1) {
      heard("draw state: " + describeFlag(offered0) + " " + describeFlag(offered1));
   }));
   // Joining a chat names no seat, unlike "player join", whose line starts with one.
   client.SetOnLobbyJoin(member("lobby join"));
   client.SetOnLobbyLeave(leaving("lobby leave"));
   client.SetOnLobbyChatMessage(chatLine("lobby chat"));
   client.SetOnGameChatJoin(member("game chat join"));
   client.SetOnGameChatLeave(leaving("game chat leave"));
   client.SetOnGameChatMessage(chatLine("game chat"));
}
}
