#pragma once
// The SDL video system and the game window's handle. The window made here is a
// plain one; the display devices create the real game window through setGameWindow.
#include "platform/types.h"

struct SDL_Window;

namespace GameWindow
{
/// True when the environment names a display to connect to.
bool isDisplayNamed();
/// Starts SDL's video system when a display exists; false without one.
bool startVideo();
/// Stops SDL (after the window is gone).
void stopVideo();

/// Opens a plain window of the given client size and makes it the game window;
/// null without a display.
SDL_Window* open(const char* title, S32 width, S32 height);
/// Makes window the game window (null: none).
void setGameWindow(SDL_Window* window);
/// The game window, null before one exists.
SDL_Window* get();
/// Destroys the game window when one exists.
void close();
} // namespace GameWindow
