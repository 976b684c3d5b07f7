#pragma once
// The login window: the online service's login page, opened with a query that names
// the game, and read for the outcome of the log-on. The page reports it through the
// "value" attributes of the elements "MP_result", "MP_message", "MP_token", "MP_host",
// "MP_port" and "MP_proxy" (read, not used). There is no browser engine: the page is
// fetched (http:// or file://), scanned, and drawn as a plain panel with its title.
#include "online/client/asyncDelegate.h"
#include "platform/types.h"

#include <string>
#include <vector>

class LoginWindow
{
public:
   using ResultCallback = AsyncDelegate<void(const char* result, const char* message, const char* host,
                                             const char* port, const char* token)>;
   using LoadedCallback = AsyncDelegate<void()>;

   static constexpr S32 SdkVersion = 100;

   /// Destroys the window; a page still on its way is dropped.
   virtual ~LoginWindow() = default;
   /// Shows the window unless navigation failed (the panel has no window of its own to
   /// show, move or give a cursor: the canvas draws it, so these three do nothing here).
   virtual void show() = 0;
   /// The window's pixels: width x height x 4 bytes, bottom-up rows of blue, green, red,
   /// alpha (255); empty once navigation failed (the window is hidden).
   virtual std::vector<U8> renderToBitmap(bool caret) = 0;
   virtual void setResultCallback(const ResultCallback& callback) = 0;
   virtual void setLoadedCallback(const LoadedCallback& callback) = 0;
   virtual void setShowCursor(bool show) = 0;
   /// Moves the window to (x, y) of its parent, keeping its size.
   virtual void move(S32 x, S32 y) = 0;
   /// The window's pixels as an uncompressed 24-bit TGA file in memory (header, bottom-up
   /// rows, TGA 2.0 footer): width x height x 3 + 44 bytes. Free it with freeImage.
   virtual void captureImage(U8** image, U32* size) = 0;
   virtual void freeImage(U8* image) = 0;
};

namespace RuxSdk
{
/// The login page's address (the settings' LoginUrl until set).
void setLoginUrl(const char* url);
/// Where the next login window opens, in the game window's client coordinates (the
/// canvas draws it at its own place: only the size counts).
void setLoginWindowRect(S32 left, S32 top, S32 width, S32 height);
/// Opens a login window on the page address; null (with a console line saying why)
/// when the page cannot be opened. The two integers have no effect; `error` is set empty.
LoginWindow* createLoginWindow(const char* gameId, S32 gameVersion, const char* pageType, void* parentWindow,
                               S32 unused1, S32 unused2, std::string& error);

/// The game's id with the login service, from the settings ("000000000" when not set).
std::string loginGameId();
/// The settings' login page address, empty when not set.
std::string defaultLoginUrl();

/// What the page address carries besides the page: the channel and language come from
/// the settings under the subkey named by $SKU.
struct LoginQuery
{
   std::string gameId;
   S32 gameVersion = 0;
   std::string pageType;
   S32 distChannel = 0;
   std::string language = "en";
};
/// The channel and language read from the settings (0 and "en" when anything is missing).
void readDistribution(LoginQuery& query);
/// "<url>?gameType=..&gameVersion=..&pageType=..&sdkVersion=100&distChannel=..&lang=..&status=0";
/// the values go in as they are.
std::string loginPageAddress(const std::string& url, const LoginQuery& query);
} // namespace RuxSdk
