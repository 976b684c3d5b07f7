#pragma once
// Connects the pool game to the online layer below it: received packets play on the
// table and only the table's steps pump the streams, the balls read the manager's turn
// mode and hand their contacts to it, and the online table list reads the lobby's tables.

namespace RuxPoolLinks
{
void install();
} // namespace RuxPoolLinks
