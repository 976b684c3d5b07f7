#pragma once
// A game window destroyed from outside (by another program, not through its close button)
// is taken as a request to close it: the X errors that drawing into the lost window
// raises would otherwise end the program at once, without the scripts' onExit.

struct SDL_Window;

namespace LostWindowWatch
{
/// Watches window from now on, in place of the one watched before (whose destruction
/// may still report errors after it is gone: they stay quiet); X errors about any other
/// resource go to the handler that was there before.
void watch(SDL_Window* window);
/// Destroys window and waits for the display's answer, so that the error of a window
/// already lost arrives while it is still watched (SDL gives the display's default
/// handler, which ends the program, back when its video stops).
void destroy(SDL_Window* window);
} // namespace LostWindowWatch
