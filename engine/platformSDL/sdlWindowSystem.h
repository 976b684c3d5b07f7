#pragma once
// The window system on SDL: the game window of GameWindow, its cursor and focus,
// and SDL's events as window messages.
class WindowSystem;

namespace SDLWindowSystem
{
/// The one instance (usable before any window exists: it then reports none).
WindowSystem* get();
} // namespace SDLWindowSystem
