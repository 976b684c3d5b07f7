#pragma once
// Connects online play to the floors below it: the table's physics pumps the manager,
// the pool balls read its turn mode and hand their contacts to it, and the online table
// list reads the lobby.

namespace GameServices
{
void installOnline();
} // namespace GameServices
