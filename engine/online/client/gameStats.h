#pragma once
// What the game server reports about the match at the current table: the seats' scores
// and draw offers, the game state, whose turn it is with its clock, and the players (two
// seated, the rest spectators). Fed the game connection's system messages; each change is
// passed on through one of seven notifications, never called while the lock is held.
#include "online/client/asyncDelegate.h"
#include "online/client/asyncPacket.h"
#include "online/client/readWriteLock.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct PlayerRecord
{
   std::string name;
   std::string avatar;
   int32_t avatarFlags = 0;
   int32_t number = 0;
   int32_t seat = -1; ///< 0 left, 1 right, SpectatorSeat, -1 unknown
};

class GameStats
{
public:
   static constexpr int32_t SpectatorSeat = -2;

   using GameStateNotification = AsyncDelegate<void(int state)>;
   using LocalPlayerInfoNotification = AsyncDelegate<void(int seat)>;
   using PlayerJoinNotification =
      AsyncDelegate<void(int seat, const std::string& name, const std::string& avatar, int avatarFlags, int number)>;
   using PlayerLeaveNotification = AsyncDelegate<void(int seat, const std::string& name)>;
   using ScoreNotification = AsyncDelegate<void(int score0, int score1)>;
   using TurnNotification = AsyncDelegate<void(int seat, float seconds)>;
   using DrawNotification = AsyncDelegate<void(bool drawOffered0, bool drawOffered1)>;

   /// The turn clock's time in nanoseconds (any fixed origin), or nothing when it cannot be
   /// read. The default is the monotonic clock.
   using Clock = std::function<std::optional<int64_t>()>;
   static std::optional<int64_t> monotonicNanoseconds();

   /// `localUserName` tells the local player's name (the client's user name).
   explicit GameStats(std::function<std::string()> localUserName, Clock clock = monotonicNanoseconds);

   /// Clears the match and empties the first four notifications (game state, local player
   /// info, player join, player leave).
   void reset();

   // Handlers of the game connection's messages.
   void onScore(const AsyncPacket& packet);        ///< "scor": score 0, score 1
   void onGameState(const AsyncPacket& packet);    ///< "chst": the state's name
   void onTurn(const AsyncPacket& packet);         ///< "turn": seat, seconds
   void onDraw(const AsyncPacket& packet);         ///< "draw": seat, flag
   void onUpdatePlayer(const AsyncPacket& packet); ///< "uplr": name, avatar field, number, seat
   void onRemovePlayer(const AsyncPacket& packet); ///< "dplr": name
   void onTurnClock(const AsyncPacket& packet);    ///< "itim": seconds already gone in the turn

   /// The lobby's "stat" as "key = value" lines under a heading. Bytes below 0x20 and 0x7F
   /// are left out: the texts come from the server.
   static void printServerStats(const AsyncPacket& packet, std::FILE* out = stdout);

   int getGameState();
   int getScore0();
   int getScore1();
   bool getDrawOffered0();
   bool getDrawOffered1();
   int getTurnSeat();
   float getTurnTimeLeft();
   /// The local player's seat, -1 when not at the table.
   int getLocalSeat();

   // Seats 0 and 1: the first player (in name order) in that seat; "?" and 0 when none.
   std::string getSeatName(int seat);
   std::string getSeatAvatar(int seat);
   int getSeatAvatarFlags(int seat);
   int getSeatNumber(int seat);

   int getSpectatorCount();
   // The i-th spectator in name order; "?" and 0 when out of range.
   std::string getSpectatorName(int index);
   std::string getSpectatorAvatar(int index);
   int getSpectatorAvatarFlags(int index);
   int getSpectatorNumber(int index);

   void setOnGameState(const GameStateNotification& n) { setDelegate(mLock, mOnGameState, n); }
   void setOnLocalPlayerInfo(const LocalPlayerInfoNotification& n) { setDelegate(mLock, mOnLocalPlayerInfo, n); }
   void setOnPlayerJoin(const PlayerJoinNotification& n) { setDelegate(mLock, mOnPlayerJoin, n); }
   void setOnPlayerLeave(const PlayerLeaveNotification& n) { setDelegate(mLock, mOnPlayerLeave, n); }
   void setOnScore(const ScoreNotification& n) { setDelegate(mLock, mOnScore, n); }
   void setOnTurn(const TurnNotification& n) { setDelegate(mLock, mOnTurn, n); }
   void setOnDraw(const DrawNotification& n) { setDelegate(mLock, mOnDraw, n); }

private:
   /// A copy of the record the predicate picks (the first in name order), or nothing.
   template<class Predicate>
   std::optional<PlayerRecord> findPlayer(Predicate predicate);
   PlayerRecord seatPlayer(int seat);
   PlayerRecord spectator(int index);

   std::function<std::string()> mLocalUserName;
   Clock mClock;

   std::map<std::string, PlayerRecord> mPlayers;
   int32_t mScore0 = 0;
   int32_t mScore1 = 0;
   bool mDrawOffered0 = false;
   bool mDrawOffered1 = false;
   int32_t mGameState = GameStateInitial;
   int64_t mTurnClockBase = 0;
   int32_t mTurnSeat = -1;
   float mTurnSeconds = 0;

   GameStateNotification mOnGameState;
   LocalPlayerInfoNotification mOnLocalPlayerInfo;
   PlayerJoinNotification mOnPlayerJoin;
   PlayerLeaveNotification mOnPlayerLeave;
   ScoreNotification mOnScore;
   TurnNotification mOnTurn;
   DrawNotification mOnDraw;
   ReadWriteLock mLock;
};
