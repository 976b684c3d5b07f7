#pragma once
// Connects online play to the floor below it: the scenes' full steps pump the manager (the
// pool game's online links, which the composition root installs, say which scene is the table).

namespace GameServices
{
void installOnline();
} // namespace GameServices
