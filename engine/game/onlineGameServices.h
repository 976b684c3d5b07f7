#pragma once
// Connects online play to the application: the online layer starts and ends with the
// program, and the frame and the scenes' full steps pump the manager (the pool game's
// online links, installed beside, say which scene is the table).

namespace GameServices
{
void installOnline();
} // namespace GameServices
