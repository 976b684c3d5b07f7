#pragma once
// Connects the pool game to the frame: the frame's ball sounds are cleared before the
// simulation advances and played once the scenes stepped.

namespace PoolGame
{
void install();
} // namespace PoolGame
