// The ban list's script functions.
#include "game/net/banList.h"

#include "console/consoleObject.h"
#include "platform/platform.h"

// argv[0] is the function's name, so the arguments start at argv[1], and equal minimum and maximum
// counts make all three required. Exported ban files consist of calls to this function: changing
// its name or argument order would break files already written.
ConsoleStaticMethod(BanList, addAbsolute, void, 4, 4,
                    "( int ID, TransportAddress TA, int banTime )Ban a user until a given time.\n"
                    "@param ID Unique ID of the player.\n"
                    "@param TA Address from which the player connected.\n"
                    "@param banTime Time at which they will be allowed back in.")
{
   gBanList.addAbsolute(Platform::atoi(argv[1]), argv[2], Platform::atoi(argv[3]));
}

// The length counts from the clock at the moment of the call.
ConsoleStaticMethod(BanList, add, void, 4, 4,
                    "( int ID, TransportAddress TA, int banLength )Ban a user for banLength seconds.\n"
                    "@param ID Unique ID of the player.\n"
                    "@param TA Address from which the player connected.\n"
                    "@param banLength Length of the ban in seconds; -1 for ever.")
{
   gBanList.add(Platform::atoi(argv[1]), argv[2], Platform::atoi(argv[3]));
}

// Bans are matched by id alone; the address in argv[2] is not read.
ConsoleStaticMethod(BanList, removeBan, void, 3, 3,
                    "( int ID, TransportAddress TA )Unban someone.\n"
                    "@param ID Unique ID of the player.\n"
                    "@param TA Address from which the player connected.")
{
   gBanList.removeBan(Platform::atoi(argv[1]));
}

// Asking can shorten the list, since the search erases expired bans on its way.
ConsoleStaticMethod(BanList, isBanned, bool, 3, 3,
                    "( int ID, TransportAddress TA )Is someone banned?\n"
                    "@param ID Unique ID of the player.\n"
                    "@param TA Address from which the player connected.")
{
   return gBanList.isBanned(Platform::atoi(argv[1]));
}

ConsoleStaticMethod(BanList, export, void, 2, 2, "(string filename)Dump the banlist to a file.")
{
   gBanList.exportBans(argv[1]);
}
