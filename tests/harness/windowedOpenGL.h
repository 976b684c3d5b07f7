#pragma once
// What display tests set before they open the game window.

namespace morvel::test
{
/// Preferences that open the OpenGL device in an 800 x 600 window. The card-profiling
/// run is switched off: it is the card-profile tests' subject, and elsewhere it would
/// only apply the same mode again.
void preferWindowedOpenGL();
} // namespace morvel::test
