/*
 * Keeps one process-wide link; resetting overwrites it in place, so references stay valid.
 */
#include "online/ruxGameLink.h"

namespace
{
RuxNet::GameLink gGameLink;
} // namespace

namespace RuxNet
{
GameLink& gameLink()
{
   return gGameLink;
}

void resetGameLink()
{
   gGameLink = GameLink();
}
} // namespace RuxNet
