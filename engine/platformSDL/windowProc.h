#pragma once
// The game window's procedure and the message pump: window messages become
// platform events (keys, mouse buttons, motion, wheel, input-method characters,
// focus changes, quit). Input messages become events at once while input is open.
#include "platform/types.h"
#include "platformSDL/windowMessage.h"

namespace Platform
{
/// Handles one message; input messages only while input is open (else dropped).
void windowProc(const WindowMessage& message);
/// Puts a message into the thread's queue, to be dispatched by the next pump
/// (the system's events arrive this way; tests post messages here).
void postWindowMessage(const WindowMessage& message);
/// Fetches the system's messages and dispatches every queued one; false when a
/// quit was requested.
bool pumpWindowMessages();

/// A key message: the key's engine code, modifiers and character as an input event.
void processKey(U32 virtualKey, U32 message, U32 keyData);
/// A character from the input method, as a make and a break key event.
void processImeChar(U16 character);
/// While the mouse is locked and the window has the focus: the cursor's distance
/// from the window centre becomes axis moves, and the cursor goes back there.
void processLockedMouse();
/// Confines or frees the cursor and shows or hides it, for the focus and the lock.
void updateCursorClip();

/// True once the game window exists.
bool isWindowCreated();
/// While another program's window is in front, waits up to the background sleep
/// time for input and answers true; otherwise false (the pass yields as usual).
bool paceInBackground();

/// Shows or hides the system's cursor (the canvas draws its own over the window).
void setCursorVisible(bool visible);

/// Start-up: every key, button, focus and lock state back to its start, no
/// message waiting; caps lock as the system has it.
void initWindowState();
/// Input opens (the last start-up step) and closes (the first shutdown step, which
/// also unlocks the mouse).
void openWindowMessages();
void closeWindowMessages();

/// The modifier bits the next key and mouse events carry.
U32 getModifierKeys();
bool isMouseLocked();
} // namespace Platform
