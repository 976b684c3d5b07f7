#pragma once
// The game window and its companions: the single-instance test, opening the window on
// the first display device when a script creates the canvas, the game and curtain
// windows the devices (re-)create on mode changes, and the window size the drawing
// code reads.
#include "math/mPoint.h"
#include "platformSDL/displayDevice.h"

struct SDL_Window;

namespace Platform
{
/// Takes the lock of that name for this process; false when another process holds it
/// or it cannot be made. Held until releaseOtherInstances.
bool excludeOtherInstances(const char* name);
void releaseOtherInstances();

/// Installs the display devices found and opens the window on the preferred one; false
/// when no device could be activated.
bool initWindow(const Point2I& initialSize, const char* title);
/// Tries the preferred device, then D3D, OpenGL and Voodoo2, with the preferred mode.
bool selectStartDevice();
/// The mode the preference text asks for: width, height and depth separated by spaces
/// or an "x"; 800, 600 and 16 where absent.
Resolution parseResolutionPreference(const char* text);

/// The game window at 0 0 with the current title, borderless when full screen; it
/// becomes GameWindow's window (closed with GameWindow::close).
SDL_Window* createGameWindow(U32 width, U32 height, bool fullScreen);
/// The grey backdrop shown behind a full-screen change, and closing it.
SDL_Window* createCurtainWindow(U32 width, U32 height);
void destroyCurtainWindow(SDL_Window* curtain);
void minimizeWindow();

/// The game window's client size, kept by the display devices.
void setWindowSize(U32 width, U32 height);
const Point2I& getWindowSize();
} // namespace Platform
