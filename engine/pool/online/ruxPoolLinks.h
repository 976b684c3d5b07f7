#pragma once
// Connects the pool game to the online layer below it: received packets play on the
// table and only the table's steps pump the streams.

namespace RuxPoolLinks
{
void install();
} // namespace RuxPoolLinks
