/*
 * Mirrors the game server's view of a match and answers queries about it. The message handlers
 * change the fields under the write lock and, except for the turn clock, then notify from copied
 * values once that lock is released, so a receiver can call the getters back. Getters take the
 * read lock and return copies. Seat and spectator lookups share one search over the name-ordered
 * map, and a failed search becomes a placeholder record.
 */
#include "online/client/gameStats.h"

#include "online/client/avatarField.h"
#include "online/client/decimalText.h"

#include <algorithm>
#include <time.h>

namespace
{
constexpr double NanosecondsPerSecond = 1e9;

PlayerRecord unknownPlayer()
{
   return PlayerRecord{"?", "?", 0, 0, -1};
}

/// The text without bytes below 0x20 and 0x7F, so a server's text cannot steer a terminal.
std::string printable(const std::string& text)
{
   std::string kept;
   // The cast keeps bytes from 0x80 up, as in UTF-8 text, which a signed char would compare as
   // negative and drop.
   for (char c : text)
      if ((unsigned char)c >= 0x20 && c != 0x7f)
         kept += c;
   return kept;
}
}

std::optional<int64_t> GameStats::monotonicNanoseconds()
{
   timespec now;
   if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
      return std::nullopt;
   return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

GameStats::GameStats(std::function<std::string()> localUserName, Clock clock)
   : mLocalUserName(std::move(localUserName)), mClock(std::move(clock))
{
   reset();
}

void GameStats::reset()
{
   WriteLock writing(mLock);
   mScore0 = mScore1 = 0;
   mDrawOffered0 = mDrawOffered1 = false;
   mGameState = GameStateInitial;
   mTurnClockBase = 0;
   mTurnSeat = -1;
   mTurnSeconds = 0;
   mPlayers.clear();
   // The score, turn and draw notifications stay set across a reset.
   mOnGameState = {};
   mOnLocalPlayerInfo = {};
   mOnPlayerJoin = {};
   mOnPlayerLeave = {};
}

void GameStats::onScore(const AsyncPacket& packet)
{
   int score0, score1;
   {
      WriteLock writing(mLock);
      score0 = mScore0 = ReadDecimal(packet.arg(0));
      score1 = mScore1 = ReadDecimal(packet.arg(1));
   }
   readDelegate(mLock, mOnScore)(score0, score1);
}

void GameStats::onGameState(const AsyncPacket& packet)
{
   const int state = ParseGameState(packet);
   {
      WriteLock writing(mLock);
      mGameState = state;
      if (state == GameStatePlaying)
      {
         // A game that starts has a clean turn record.
         mDrawOffered0 = mDrawOffered1 = false;
         mTurnSeat = -1;
         mTurnSeconds = 0;
      }
   }
   readDelegate(mLock, mOnGameState)(state);
}

void GameStats::onTurn(const AsyncPacket& packet)
{
   int seat;
   float seconds;
   {
      WriteLock writing(mLock);
      seat = mTurnSeat = ReadDecimal(packet.arg(0));
      seconds = mTurnSeconds = ReadDecimalFraction(packet.arg(1));
   }
   readDelegate(mLock, mOnTurn)(seat, seconds);
}

void GameStats::onDraw(const AsyncPacket& packet)
{
   bool offered0, offered1;
   {
      WriteLock writing(mLock);
      // Only the value 1 is an offer. A seat other than 0 and 1 changes neither flag, though the
      // current pair is still notified.
      const int seat = ReadDecimal(packet.arg(0));
      const bool offered = ReadDecimal(packet.arg(1)) == 1;
      if (seat == 0)
         mDrawOffered0 = offered;
      else if (seat == 1)
         mDrawOffered1 = offered;
      offered0 = mDrawOffered0;
      offered1 = mDrawOffered1;
   }
   readDelegate(mLock, mOnDraw)(offered0, offered1);
}

void GameStats::onUpdatePlayer(const AsyncPacket& packet)
{
   const AvatarField avatar = ParseAvatarField(packet.arg(1));
   const PlayerRecord player{packet.arg(0), avatar.avatar, avatar.flags, ReadDecimal(packet.arg(2)),
                             ReadDecimal(packet.arg(3))};
   {
      WriteLock writing(mLock);
      // A repeated name replaces the whole record, which is how a player changes seat.
      mPlayers[player.name] = player;
   }
   // One copy serves both the test and the call, so both see the same delegate. The local player's
   // seat is reported before the join.
   const LocalPlayerInfoNotification localInfo = readDelegate(mLock, mOnLocalPlayerInfo);
   if (localInfo.isSet() && player.name == mLocalUserName())
      localInfo(player.seat);
   readDelegate(mLock, mOnPlayerJoin)(player.seat, player.name, player.avatar, player.avatarFlags, player.number);
}

void GameStats::onRemovePlayer(const AsyncPacket& packet)
{
   const std::string& name = packet.arg(0);
   // Stays -1 for a name that is not in the map; the leave is still notified.
   int seat = -1;
   {
      WriteLock writing(mLock);
      const auto found = mPlayers.find(name);
      if (found != mPlayers.end())
      {
         seat = found->second.seat;
         mPlayers.erase(found);
      }
   }
   const LocalPlayerInfoNotification localInfo = readDelegate(mLock, mOnLocalPlayerInfo);
   if (localInfo.isSet() && name == mLocalUserName())
      localInfo(-1);
   readDelegate(mLock, mOnPlayerLeave)(seat, name);
}

void GameStats::onTurnClock(const AsyncPacket& packet)
{
   const std::optional<int64_t> now = mClock();
   if (!now)
      return;
   // The turn started that long ago; kept inside the counter's range whatever was sent.
   const double base = double(*now) - double(ReadDecimalFraction(packet.arg(0))) * NanosecondsPerSecond;
   WriteLock writing(mLock);
   // With the clock at 100 s and 12.5 s gone, the base is 87.5 s. The limits lie inside the 64-bit
   // range of about 9.2e18, so the conversion is defined even for huge values.
   mTurnClockBase = int64_t(std::clamp(base, -4e18, 4e18));
}

float GameStats::getTurnTimeLeft()
{
   const std::optional<int64_t> now = mClock();
   ReadLock reading(mLock);
   if (!now)
      return mTurnSeconds;
   // The turn's seconds less the time since the base: 30 s with a base of 87.5 s leaves 12.5 s at
   // 105 s. The result goes negative once the turn has run out.
   return float(double(mTurnSeconds) - (double(*now) - double(mTurnClockBase)) / NanosecondsPerSecond);
}

void GameStats::printServerStats(const AsyncPacket& packet, std::FILE* out)
{
   std::fputs("SERVER STATS\n------------\n", out);
   // A key without a value (an odd count) is printed with an empty one.
   for (size_t at = 0; at < packet.args.size(); at += 2)
      std::fprintf(out, "%s = %s\n", printable(packet.args[at]).c_str(), printable(packet.arg(at + 1)).c_str());
   std::fputs("\n", out);
   std::fflush(out);
}

int GameStats::getGameState()
{
   ReadLock reading(mLock);
   return mGameState;
}

int GameStats::getScore0()
{
   ReadLock reading(mLock);
   return mScore0;
}

int GameStats::getScore1()
{
   ReadLock reading(mLock);
   return mScore1;
}

bool GameStats::getDrawOffered0()
{
   ReadLock reading(mLock);
   return mDrawOffered0;
}

bool GameStats::getDrawOffered1()
{
   ReadLock reading(mLock);
   return mDrawOffered1;
}

int GameStats::getTurnSeat()
{
   ReadLock reading(mLock);
   return mTurnSeat;
}

template<class Predicate>
std::optional<PlayerRecord> GameStats::findPlayer(Predicate predicate)
{
   // The predicate runs with the read lock held, so it must not call methods that take the lock
   // again. The record is returned by value because the map may change once the lock is gone.
   ReadLock reading(mLock);
   for (const auto& [name, player] : mPlayers)
      if (predicate(player))
         return player;
   return std::nullopt;
}

int GameStats::getLocalSeat()
{
   // Asked before the search so that the callback does not run under the lock. A local spectator
   // gives -2.
   const std::string local = mLocalUserName();
   return findPlayer([&](const PlayerRecord& player) { return player.name == local; }).value_or(unknownPlayer()).seat;
}

PlayerRecord GameStats::seatPlayer(int seat)
{
   return findPlayer([&](const PlayerRecord& player) { return player.seat == seat; }).value_or(unknownPlayer());
}

PlayerRecord GameStats::spectator(int index)
{
   int position = 0;
   // The position advances only for spectators, thanks to the short circuit. With "a" in seat 0
   // and "b" and "d" watching, index 1 passes "b" at position 0 and picks "d"; a negative index
   // matches no one.
   return findPlayer([&](const PlayerRecord& player) {
             return player.seat == SpectatorSeat && position++ == index;
          })
      .value_or(unknownPlayer());
}

std::string GameStats::getSeatName(int seat)
{
   // Each getter searches anew, so two calls in a row can describe different players if a message
   // is handled in between.
   return seatPlayer(seat).name;
}

std::string GameStats::getSeatAvatar(int seat)
{
   return seatPlayer(seat).avatar;
}

int GameStats::getSeatAvatarFlags(int seat)
{
   return seatPlayer(seat).avatarFlags;
}

int GameStats::getSeatNumber(int seat)
{
   return seatPlayer(seat).number;
}

int GameStats::getSpectatorCount()
{
   // Valid spectator indexes run from 0 to one below this count.
   ReadLock reading(mLock);
   return int(std::count_if(mPlayers.begin(), mPlayers.end(),
                            [](const auto& entry) { return entry.second.seat == SpectatorSeat; }));
}

std::string GameStats::getSpectatorName(int index)
{
   return spectator(index).name;
}

std::string GameStats::getSpectatorAvatar(int index)
{
   return spectator(index).avatar;
}

int GameStats::getSpectatorAvatarFlags(int index)
{
   return spectator(index).avatarFlags;
}

int GameStats::getSpectatorNumber(int index)
{
   return spectator(index).number;
}
