#pragma once
// SDL events as the game window's messages: keys with virtual keys and scan
// codes, mouse motion, buttons and wheel, focus as the activation pair, moves,
// exposure, the close button and the system's quit request.
#include "platform/types.h"

union SDL_Event;

namespace SDLEvents
{
/// Posts the messages of one event to the thread's queue (none for events of
/// other windows or of kinds the game window does not know).
void translate(const SDL_Event& event);
/// The scan code (0x80 added for extended keys) of an SDL scan code; 0 for keys
/// the keyboard tables do not have.
U8 scanCodeOf(U32 sdlScanCode);
} // namespace SDLEvents
