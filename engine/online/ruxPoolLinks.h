#pragma once
// Connects the online layer to the pool game below it: the balls hand their contacts to
// the one online manager, and the online table list reads the lobby's tables.

namespace RuxPoolLinks
{
void install();
} // namespace RuxPoolLinks
