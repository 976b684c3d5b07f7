#pragma once
// SDL, loaded the first time something calls it (lazyLibrary.h): a run that opens no
// window, finds no joystick and shows no message box never loads SDL and the dozens of
// display and sound libraries it brings along, which were about half of such a run's
// start-up. Calls go through sdl(), the table of the SDL functions the engine uses.
#include "platformPOSIX/lazyLibrary.h"

#include <SDL.h>

// SDL_syswm.h brings the window system's headers along, whose names clash with the
// engine's: its one function is declared here as it declares it.
typedef struct SDL_SysWMinfo SDL_SysWMinfo;
extern "C" DECLSPEC SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

#define MORVEL_SDL_FUNCTIONS(X)                                                                                        \
   X(AddEventWatch) X(CaptureMouse) X(ClearError) X(CreateWindow) X(DelEventWatch) X(Delay) X(DestroyWindow)           \
   X(FillRect) X(GL_CreateContext) X(GL_DeleteContext) X(GL_GetCurrentContext) X(GL_GetCurrentWindow)                 \
   X(GL_GetProcAddress) X(GL_GetSwapInterval) X(GL_MakeCurrent) X(GL_SetAttribute) X(GL_SetSwapInterval)              \
   X(GL_SwapWindow) X(GetClipboardText) X(GetClosestDisplayMode) X(GetCurrentDisplayMode) X(GetDesktopDisplayMode)    \
   X(GetDisplayMode) X(GetError) X(GetGlobalMouseState) X(GetKeyboardState) X(GetModState) X(GetNumDisplayModes)      \
   X(GetWindowBordersSize) X(GetWindowDisplayIndex) X(GetWindowFlags) X(GetWindowGammaRamp) X(GetWindowID)            \
   X(GetWindowPosition) X(GetWindowSize) X(GetWindowSurface) X(GetWindowWMInfo) X(HasClipboardText)                   \
   X(InitSubSystem) X(JoystickClose) X(JoystickGetAttached) X(JoystickGetAxis) X(JoystickGetButton)                   \
   X(JoystickGetHat) X(JoystickNameForIndex) X(JoystickNumAxes) X(JoystickNumButtons) X(JoystickNumHats)              \
   X(JoystickOpen) X(JoystickUpdate) X(MapRGB) X(MinimizeWindow) X(NumJoysticks) X(PollEvent) X(Quit)                 \
   X(QuitSubSystem) X(RaiseWindow) X(SetClipboardText) X(SetHint) X(SetRelativeMouseMode) X(SetWindowBordered)        \
   X(SetWindowDisplayMode) X(SetWindowFullscreen) X(SetWindowGammaRamp) X(SetWindowMouseGrab)                         \
   X(SetWindowPosition) X(SetWindowSize) X(ShowCursor) X(ShowMessageBox) X(ShowWindow) X(StartTextInput)              \
   X(StopTextInput) X(UpdateWindowSurface) X(WaitEventTimeout) X(WarpMouseInWindow) X(WasInit) X(free)

namespace SDLLibrary
{
/// The functions, each named as SDL names it without the SDL_ prefix.
struct Functions
{
#define MORVEL_SDL_FIELD(name) MORVEL_LAZY_FIELD(SDL_, name)
   MORVEL_SDL_FUNCTIONS(MORVEL_SDL_FIELD)
#undef MORVEL_SDL_FIELD
};

/// Whether SDL is in the program (loaded here, or by whatever else loaded it), without
/// loading it.
bool isLoaded();
/// SDL_WasInit without loading SDL: before it is loaded, nothing of it is started.
Uint32 wasInit(Uint32 flags);
/// SDL_SetHint, kept until SDL is loaded when it is not yet.
void setHint(const char* name, const char* value);
} // namespace SDLLibrary

/// The functions, loading SDL on the first call.
const SDLLibrary::Functions& sdl();
