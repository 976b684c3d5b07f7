#pragma once
// Connects online play to the application: the online layer starts and ends with the
// program, the frame and the table's physics pump the manager, the pool balls read its
// turn mode and hand their contacts to it, and the online table list reads the lobby.

namespace GameServices
{
void installOnline();
} // namespace GameServices
