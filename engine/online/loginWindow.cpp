#include "online/loginWindow.h"

#include "console/console.h"
#include "console/objects/simObject.h"
#include "online/loginPageFetch.h"
#include "online/loginPageScan.h"
#include "platform/platformSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
const char* const ServiceKey = "HKEY_CURRENT_USER\\Software\\Quorvane";
const char* const DefaultGameId = "000000000";

struct LoginSdkState
{
   std::string url;
   bool urlSet = false;
   S32 width = 350, height = 340;
};
LoginSdkState gLoginSdk;

constexpr U8 PanelBlue = 0xF4, PanelGreen = 0xF0, PanelRed = 0xEC;
constexpr U8 BarBlue = 0x80, BarGreen = 0x40, BarRed = 0x20;
constexpr U8 EdgeGrey = 0x60;
constexpr S32 TitleBarHeight = 24;

class PageLoginWindow final : public LoginWindow
{
public:
   PageLoginWindow(S32 width, S32 height) : mWidth(width > 0 ? width : 0), mHeight(height > 0 ? height : 0) {}

   ~PageLoginWindow() override
   {
      if (SimObject* fetch = mFetch)
         fetch->deleteObject();
   }

   bool open(const std::string& address, std::string& error)
   {
      std::weak_ptr<bool> alive = mAlive;
      SimObject* fetch = LoginPageFetch::start(
         address,
         [this, alive](bool loaded, const std::string& page) {
            if (!alive.expired())
               pageArrived(loaded, page);
         },
         error);
      mFetch = fetch;
      return fetch != nullptr;
   }

   // The panel shows whenever it is drawn and the page did not fail: there is no window
   // of its own to show, move or give a cursor, and no caret without a page to type in.
   void show() override {}
   void setShowCursor(bool) override {}
   void move(S32, S32) override {}

   std::vector<U8> renderToBitmap(bool) override
   {
      if (mHidden)
         return {};
      std::vector<U8> pixels(size_t(mWidth) * mHeight * 4);
      for (S32 y = 0; y < mHeight; ++y)
      {
         // Rows go bottom-up: row 0 of the image is the window's last.
         const S32 fromTop = mHeight - 1 - y;
         for (S32 x = 0; x < mWidth; ++x)
         {
            U8* pixel = &pixels[(size_t(y) * mWidth + x) * 4];
            const bool edge = x == 0 || fromTop == 0 || x == mWidth - 1 || fromTop == mHeight - 1;
            const bool bar = fromTop < TitleBarHeight;
            pixel[0] = edge ? EdgeGrey : bar ? BarBlue : PanelBlue;
            pixel[1] = edge ? EdgeGrey : bar ? BarGreen : PanelGreen;
            pixel[2] = edge ? EdgeGrey : bar ? BarRed : PanelRed;
            pixel[3] = 255;
         }
      }
      drawTitle(pixels);
      return pixels;
   }

   void setResultCallback(const ResultCallback& callback) override { setDelegate(mLock, mResult, callback); }
   void setLoadedCallback(const LoadedCallback& callback) override { setDelegate(mLock, mLoaded, callback); }
   void captureImage(U8** image, U32* size) override
   {
      const std::vector<U8> pixels = renderPanel();
      const U32 body = U32(mWidth) * U32(mHeight) * 3;
      *size = body + 44;
      U8* tga = new U8[*size]();
      tga[2] = 2;
      tga[12] = U8(mWidth & 0xFF);
      tga[13] = U8(mWidth >> 8);
      tga[14] = U8(mHeight & 0xFF);
      tga[15] = U8(mHeight >> 8);
      tga[16] = 24;
      for (size_t i = 0, n = size_t(mWidth) * mHeight; i < n; ++i)
         std::memcpy(&tga[18 + i * 3], &pixels[i * 4], 3);
      std::memcpy(&tga[18 + body + 8], "TRUEVISION-XFILE.", 18);
      *image = tga;
   }

   void freeImage(U8* image) override { delete[] image; }

private:
   /// The screen's pixels of the window, whether or not it is hidden.
   std::vector<U8> renderPanel()
   {
      const bool hidden = mHidden;
      mHidden = false;
      std::vector<U8> pixels = renderToBitmap(false);
      mHidden = hidden;
      return pixels;
   }

   /// The title as a row of light marks in the title bar, one per character: without a
   /// font renderer here, the panel shows how long the title is and that it changed.
   void drawTitle(std::vector<U8>& pixels) const
   {
      const S32 top = mHeight - 1 - 8;
      for (size_t i = 0; i < mTitle.size() && S32(8 + i * 6 + 4) < mWidth; ++i)
         for (S32 dy = 0; dy < 8 && top - dy >= 0; ++dy)
            for (S32 dx = 0; dx < 4; ++dx)
               if (mTitle[i] != ' ')
                  std::memset(&pixels[(size_t(top - dy) * mWidth + 8 + i * 6 + dx) * 4], 0xFF, 3);
   }

   void pageArrived(bool loaded, const std::string& page)
   {
      mFetch = nullptr;
      std::weak_ptr<bool> alive = mAlive;
      if (!loaded)
      {
         navigateError();
         return;
      }
      const LoginPageScan scan = scanLoginPage(page);
      // The browser's order: the title changes as the page is read, then the document completes.
      mTitle = scan.title;
      if (scan.title == "canceled")
      {
         readResults(scan);
         if (alive.expired())
            return;
      }
      readResults(scan);
      if (alive.expired())
         return;
      readDelegate(mLock, mLoaded)();
   }

   void navigateError()
   {
      mHidden = true;
      readDelegate(mLock, mResult)("FAIL_PAGE_NOT_AVAILABLE", "", "", "0", "");
   }

   void readResults(const LoginPageScan& scan)
   {
      if (!scan.result)
         return;
      // A decimal number as the browser's integer reading takes it: leading digits, else 0.
      const long number = std::strtol(scan.port.value_or("0").c_str(), nullptr, 10);
      const std::string port = std::to_string(std::clamp<long>(number, INT32_MIN, INT32_MAX));
      readDelegate(mLock, mResult)(scan.result->c_str(), scan.message.value_or("").c_str(),
                                   scan.host.value_or("").c_str(), port.c_str(), scan.token.value_or("").c_str());
   }

   S32 mWidth, mHeight;
   bool mHidden = false;
   std::string mTitle;
   SimObjectPtr<SimObject> mFetch;
   ResultCallback mResult;
   LoadedCallback mLoaded;
   ReadWriteLock mLock;
   /// Expires with the window: a callback may destroy it mid-event.
   std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
} // namespace

void RuxSdk::setLoginUrl(const char* url)
{
   gLoginSdk.url = url;
   gLoginSdk.urlSet = true;
}

void RuxSdk::setLoginWindowRect(S32, S32, S32 width, S32 height)
{
   // The canvas draws the panel at its own place; only the size is the window's.
   gLoginSdk.width = width;
   gLoginSdk.height = height;
}

std::string RuxSdk::loginGameId()
{
   char id[64];
   return Platform::readSettingText(ServiceKey, "LoginGameId", id, sizeof(id)) && id[0] ? id : DefaultGameId;
}

std::string RuxSdk::defaultLoginUrl()
{
   char url[2048];
   return Platform::readSettingText(ServiceKey, "LoginUrl", url, sizeof(url)) ? url : "";
}

void RuxSdk::readDistribution(LoginQuery& query)
{
   query.distChannel = 0;
   query.language = "en";
   const char* sku = std::getenv("SKU");
   if (!sku)
      return;
   const std::string key = std::string(ServiceKey) + "\\" + sku;
   U32 channel = 0;
   if (Platform::readSettingU32(key.c_str(), "DistChannel", &channel))
      query.distChannel = S32(channel);
   char language[257];
   if (Platform::readSettingText(key.c_str(), "langCode", language, sizeof(language)))
      query.language = language;
}

std::string RuxSdk::loginPageAddress(const std::string& url, const LoginQuery& query)
{
   return url + "?gameType=" + query.gameId + "&gameVersion=" + std::to_string(query.gameVersion) +
          "&pageType=" + query.pageType + "&sdkVersion=" + std::to_string(LoginWindow::SdkVersion) +
          "&distChannel=" + std::to_string(query.distChannel) + "&lang=" + query.language + "&status=0";
}

LoginWindow* RuxSdk::createLoginWindow(const char* gameId, S32 gameVersion, const char* pageType, void*, S32, S32,
                                       std::string& error)
{
   error.clear();
   LoginQuery query;
   query.gameId = gameId;
   query.gameVersion = gameVersion;
   query.pageType = pageType;
   readDistribution(query);
   const std::string url = gLoginSdk.urlSet ? gLoginSdk.url : defaultLoginUrl();
   auto window = std::make_unique<PageLoginWindow>(gLoginSdk.width, gLoginSdk.height);
   std::string reason;
   if (!window->open(loginPageAddress(url, query), reason))
   {
      // The address may carry what the settings hold; the line names only the failure.
      Con::errorf("Login window: the page cannot be opened: %s.", reason.c_str());
      return nullptr;
   }
   return window.release();
}
