#pragma once
// Steps the display devices that draw through the GL table share: the texture
// manager's kill and resurrection around a context change, tearing the old window and
// context down before an activation, the driver report, the detection's hidden test
// window and the curtain behind a full-screen change.
#include "core/tVector.h"
#include "platformSDL/displayDevice.h"
#include "platformSDL/glTypes.h"

struct SDL_Window;

namespace GLDeviceSteps
{
/// A glGetString text, "" for null.
const char* glText(GLenum name);
/// Vendor, renderer, version and extensions separated by tabs, in a console return buffer.
const char* driverInfo();
/// "OpenGL driver information:" and the vendor, renderer and version lines.
void printDriverInfo();
/// True when the driver's vendor or renderer is not the one the card profile was made for.
bool isNewCard(const char* vendor, const char* renderer);
/// The gamma the game window's red ramp stands for; false without a readable ramp.
bool readWindowGamma(F32& gamma);

void killTextures();
void resurrectTextures();
void releaseDeviceContext();

/// The game window's client area centred on the desktop.
void centreWindow(U32 width, U32 height);
/// A display change that failed: the desktop restored, the full-screen flag and its
/// preference set to `fullScreenAfter`, the error printed and the "Display Change
/// Failed" box shown. Always false.
bool failDisplayChange(bool fullScreenAfter, const char* error);
/// "Pixel format set:" and the bit counts of the format.
void printPixelFormat(const PixelFormatDescriptor& format);
/// A new rendering context on the device context, made current; false when either
/// step fails.
bool createRenderContext();

/// The mode a device that offers windows takes for a request. A windowed request it
/// cannot honour (full-screen only, or not smaller than the desktop) warns, calls the
/// game's screenModeForceFullscreen() and becomes full screen. Full screen takes the
/// nearest mode of `modes` (at 16 bits on a full-screen-only device); windowed takes
/// `windowedDepth`. False, with a warning, below 800 x 600 or without a listed mode.
/// Warnings name `deviceClass`.
bool chooseScreenMode(const char* deviceClass, const Vector<Resolution>& modes, bool fullScreenOnly,
                      U32 windowedDepth, Resolution& mode, bool& fullScreen);

/// Lets the rendering context go, when there is one: the textures killed first when
/// `killFirst` (`texturesKilled` set), made not current, `deleteLine` printed and the
/// context deleted when `deleteIt`. False when the system refuses either step.
bool releaseRenderContext(bool killFirst, const char* deleteLine, bool deleteIt, bool& texturesKilled);
/// Releases the device context and destroys the game window, those that exist.
void releaseWindow();
/// Before an activation: the textures killed and the rendering context deleted
/// (printing `deleteLine`) when one exists, then the window released.
bool tearDown(const char* deleteLine, bool& texturesKilled);
} // namespace GLDeviceSteps

/// The hidden window a detection asks for pixel formats, gone with the object.
struct TestWindow
{
   SDL_Window* window = nullptr;
   GLDeviceContext* context = nullptr;

   TestWindow();
   ~TestWindow();
   TestWindow(const TestWindow&) = delete;
   TestWindow& operator=(const TestWindow&) = delete;

   /// The best accelerated format for the bit counts, described; 0 for none.
   S32 choose(U32 colorBits, U32 depthBits, U32 stencilBits, PixelFormatDescriptor& format);
};

/// The curtain shown behind a full-screen change, closed however the change ends.
struct Curtain
{
   SDL_Window* window = nullptr;
   ~Curtain();
   void close();
};
