// The manager's login window: opened centred in the game window (a little below the
// middle), its page drawn as the texture "ruxLoginTexture" after the controls of each
// frame, its events turned into the script's ruxOnPageLoaded and ruxOnAuthenticate.
#include "console/console.h"
#include "console/consoleObject.h"
#include "game/version.h"
#include "gui/core/guiCanvas.h"
#include "online/ruxNetManager.h"
#include "platformSDL/windowCreation.h"
#include "vgx/gBitmap.h"
#include "vgx/gTexManager.h"
#include "vgx/vgx.h"

#include <cstring>

namespace
{
constexpr S32 PageWidth = 350;
constexpr S32 PageHeight = 340;

/// Where the page sits in the game window.
Point2I pagePlace()
{
   const Point2I& size = Platform::getWindowSize();
   return Point2I((size.x - PageWidth) / 2, (size.y - PageHeight) / 2 + 30);
}

void drawLoginOverlay()
{
   if (RuxNetManager* manager = gRuxNetManager; manager && manager->isBrowserShown())
      manager->updateLoginTexture();
}
} // namespace

void RuxNetManager::showLoginWindow()
{
   hideLoginWindow();
   const Point2I place = pagePlace();
   RuxSdk::setLoginUrl(Con::getVariable("$ruxLoginURL"));
   RuxSdk::setLoginWindowRect(place.x, place.y, PageWidth, PageHeight);
   std::string error;
   mLoginWindow.reset(RuxSdk::createLoginWindow(RuxSdk::loginGameId().c_str(), VersionNumber, "login",
                                                nullptr, -1, 0, error));
   if (!mLoginWindow)
   {
      RuxNet::callScript("ruxOnPageFailed");
      return;
   }
   mLoginWindow->setShowCursor(true);
   mLoginWindow->setLoadedCallback(LoginWindow::LoadedCallback([] { RuxNet::callScript("ruxOnPageLoaded"); }));
   // The token goes to the script only, never to the console.
   mLoginWindow->setResultCallback(LoginWindow::ResultCallback(
      [](const char* result, const char* message, const char* host, const char* port, const char* token) {
         RuxNet::callScript("ruxOnAuthenticate", {result, message, host, port, token});
      }));
   mBrowserShown = true;
   GuiCanvas::frameHooks().drawLoginOverlay = drawLoginOverlay;
}

void RuxNetManager::hideLoginWindow()
{
   if (!mLoginWindow)
      return;
   mBrowserShown = false;
   GuiCanvas::frameHooks().drawLoginOverlay = nullptr;
   mLoginWindow.reset();
}

void RuxNetManager::updateLoginTexture()
{
   const std::vector<U8> source = mLoginWindow->renderToBitmap(true);
   // A window hidden after a failed navigation draws nothing.
   if (source.size() != size_t(PageWidth) * PageHeight * 4)
      return;
   GBitmap* bitmap = new GBitmap(PageWidth, PageHeight, false, GBitmap::RGBA);
   for (S32 row = 0; row < PageHeight; ++row)
   {
      const U8* from = &source[size_t(row) * PageWidth * 4];
      U8* to = bitmap->getAddress(0, PageHeight - 1 - row);
      for (S32 x = 0; x < PageWidth; ++x, from += 4, to += 4)
      {
         to[0] = from[2];
         to[1] = from[1];
         to[2] = from[0];
         to[3] = from[3];
      }
   }
   TextureHandle texture(TextureManager::registerTexture("ruxLoginTexture", bitmap, BitmapTexture, true));
   // The page shows in its own colours, whatever tint the controls left.
   vgxClearBitmapModulation();
   vgxDrawBitmap(texture, pagePlace());
}

ConsoleFunction(ruxShowBrowser, void, 1, 1, "ruxShowBrowser()")
{
   if (RuxNetManager* manager = gRuxNetManager)
      manager->showLoginWindow();
}

ConsoleFunction(ruxHideBrowser, void, 1, 1, "ruxHideBrowser()")
{
   if (RuxNetManager* manager = gRuxNetManager)
      manager->hideLoginWindow();
}
