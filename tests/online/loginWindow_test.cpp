// The login window without a browser: the page address and its settings, the request
// line it sends, the HTML scan of the page's title and result elements, and the script
// events for the lobby server's login pages, local file pages and pages that fail.
#include "client/childProcess.h"
#include "console/simTestSupport.h"
#include "game/net/tcpObject.h"
#include "harness/loopbackClient.h"
#include "harness/socketPump.h"
#include "harness/tcpEventGame.h"
#include "online/loginPageScan.h"
#include "online/loginWindow.h"
#include "online/ruxNetManager.h"
#include "platform/platformNet.h"
#include "platform/platformSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const char* const DefaultQuery =
   "?gameType=000000000&gameVersion=1400&pageType=login&sdkVersion=100&distChannel=0&lang=en&status=0";

// Each callback appends one entry ending in a semicolon to $heard, which is how countEvents()
// counts them. "auth(SUCCESS,,h,42,tk);loaded;" counts as two, so a message or token used in these
// tests must hold no semicolon of its own.
const char* const RecordingScript = R"(
$heard = "";
function ruxOnAuthenticate(%result, %message, %host, %port, %token)
{
   $heard = $heard @ "auth(" @ %result @ "," @ %message @ "," @ %host @ "," @ %port @ "," @ %token @ ");";
}
function ruxOnPageLoaded() { $heard = $heard @ "loaded;"; }
function ruxOnPageFailed() { $heard = $heard @ "failed;"; }
)";

// Gives each test a fresh script log, an empty folder for pages and settings, and a net manager
// made by the script call. Tests drive everything from one thread through pump(), so nothing
// happens in the window between two pumps.
class LoginWindowTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The process id keeps test processes running at the same time out of each other's files.
      // Tests of one process share the name, which works because TearDown() removes the folder
      // with its contents.
      folder = std::filesystem::temp_directory_path() / ("morvel-login-" + std::to_string(::getpid()));
      std::filesystem::create_directories(folder);
      // No test writes none.ini, so settings of the machine cannot leak in. With SKU cleared as
      // well, the channel starts as 0 and the language as "en".
      Platform::setSettingsFile((folder / "none.ini").c_str());
      ::unsetenv("SKU");
      Con::setVariable("$Pref::Net::BindAddress", "127.0.0.1");
      // Evaluated before the manager exists, so no callback can come without a function to take
      // it. It also empties $heard, which would otherwise carry over from the test before.
      Con::evaluate(RecordingScript);
      Con::evaluate("ruxCreateNet();");
   }
   void TearDown() override
   {
      // The manager goes first, while the console and simulation it was created in still stand.
      // SimTest is torn down after the parts this fixture added to it.
      RuxNet::destroyManager();
      // Drops the path into the folder that is deleted below, so a later test does not start with
      // it.
      Platform::setSettingsFile(nullptr);
      ::unsetenv("SKU");
      std::filesystem::remove_all(folder);
      SimTest::TearDown();
      Net::shutdown();
   }

   // Binary mode keeps zero bytes and line ends as given. The temporary stream closes at the end
   // of its statement, so the file is complete before its path is returned.
   std::string writeFile(const std::string& name, const std::string& text)
   {
      std::ofstream(folder / name, std::ios::binary) << text;
      return (folder / name).string();
   }

   /// Opens the login window on the address and waits for the script to hear `events`
   /// callbacks; what it heard.
   std::string open(const std::string& url, int events = 1)
   {
      // $heard is not cleared here. A test that opens a second page must empty it first, or the
      // old entries satisfy the count at once and the wait ends before the new page has done
      // anything.
      Con::setVariable("$ruxLoginURL", url.c_str());
      Con::evaluate("ruxShowBrowser();");
      // The result of the wait is dropped on purpose: when too few callbacks come, the caller's
      // comparison fails and shows what was heard up to then.
      pump([&] { return countEvents() >= events; });
      return Con::getVariable("$heard");
   }
   static int countEvents()
   {
      const std::string heard = Con::getVariable("$heard");
      return int(std::count(heard.begin(), heard.end(), ';'));
   }
   /// Runs the socket layer and the simulation's events until `done` holds.
   static bool pump(const std::function<bool()>& done)
   {
      // Advancing by zero runs the events that are due without moving the clock. They run before
      // `done` is asked, so it sees what this round brought.
      return morvel::test::pumpSocketsUntil([&] {
         Sim::advanceTime(0);
         return done();
      });
   }
   bool printed(const std::string& part) const
   {
      for (const std::string& line : lines())
         if (line.find(part) != std::string::npos)
            return true;
      return false;
   }

   std::filesystem::path folder;
   // As a member it is built before SetUp() and destroyed after TearDown(), so it outlives the
   // manager and every window.
   morvel::test::TCPEventGame game;
};

// Follows the settings in three steps: the address built by hand, the fields read from a settings
// file, and the request line that a real window sends over a socket.
TEST_F(LoginWindowTest, ThePageAddressCarriesTheQueryWithTheSettingsChannelAndLanguage)
{
   RuxSdk::LoginQuery query{"123456789", 1400, "login"};
   RuxSdk::readDistribution(query);
   EXPECT_EQ(RuxSdk::loginPageAddress("http://h/p", query),
             "http://h/p?gameType=123456789&gameVersion=1400&pageType=login&sdkVersion=100&distChannel=0&lang=en&status=0");

   // The game id stands only in the base section, the channel and language only in the "retail"
   // one. Finding all three later shows that both sections are consulted once SKU names the
   // second.
   writeFile("settings.ini", "[HKEY_CURRENT_USER\\Software\\Quorvane]\nLoginGameId=987654321\n"
                             "[HKEY_CURRENT_USER\\Software\\Quorvane\\retail]\nDistChannel=3\nlangCode=de\n");
   Platform::setSettingsFile((folder / "settings.ini").c_str());
   RuxSdk::readDistribution(query);
   EXPECT_EQ(query.distChannel, 0) << "without $SKU the subkey is not read";
   ::setenv("SKU", "retail", 1);
   // The same query object is read again, so fields set by an earlier read have to be replaced:
   // the channel goes from 0 to 3.
   RuxSdk::readDistribution(query);
   EXPECT_EQ(query.distChannel, 3);
   EXPECT_EQ(query.language, "de");
   EXPECT_EQ(RuxSdk::loginGameId(), "987654321");

   // The request goes out with the query exactly as built: '&' is not encoded.
   int port = 0;
   const int listener = morvel::test::openLoopbackListener(&port, true);
   ASSERT_GE(listener, 0);
   Con::setVariable("$ruxLoginURL", ("http://127.0.0.1:" + std::to_string(port) + "/login").c_str());
   Con::evaluate("ruxShowBrowser();");
   int connection = -1;
   std::string request;
   // The test plays the server on the thread that also runs the client. The accepted socket is
   // non-blocking, so recv() returns -1 when nothing waits and the pump can go on. The request may
   // come in pieces; the blank line marks the end of its header.
   ASSERT_TRUE(pump([&] {
      if (connection < 0)
         connection = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
      char bytes[4096];
      ssize_t count;
      while (connection >= 0 && (count = ::recv(connection, bytes, sizeof(bytes), 0)) > 0)
         request.append(bytes, size_t(count));
      return request.find("\r\n\r\n") != std::string::npos;
   }));
   // The window makes its own query: the id is 987654321 from the settings, not the 123456789 of
   // the query built by hand above.
   EXPECT_EQ(request.substr(0, request.find("\r\n")),
             "GET /login?gameType=987654321&gameVersion=1400&pageType=login&sdkVersion=100&distChannel=3&lang=de"
             "&status=0 HTTP/1.1");
   EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos);
   ::close(connection);
   ::close(listener);
}

TEST(LoginPageScan, ReadsTheTitleAndTheFirstValueOfEachResultElement)
{
   // The commented element comes first, so a scan that looked inside comments would report
   // "comment" as the result. The rest mixes letter case, quoting styles and attribute order. In
   // the message, &#233; and the UTF-8 bytes C3 A9 are the same character and both become E9,
   // while the three bytes of the euro sign become one space.
   const LoginPageScan scan = scanLoginPage(
      "<!-- <input id=MP_result value=comment> --><HTML><Title>\n  Log on &amp; play </TITLE>"
      "<input id='MP_result' VALUE='SUCCESS'><input value=\"a &lt;b&gt; &#233;\xC3\xA9\xE2\x82\xAC\" id=MP_message>"
      "<input id=\"MP_token\"><input id=\"MP_token\" value=\"second\"><input id=MP_host value=h.example>"
      "<input id=MP_port value=\"6021\"><input id=mp_proxy value=x><input id=MP_proxy value>");
   EXPECT_EQ(scan.title, "Log on & play");
   EXPECT_EQ(scan.result, "SUCCESS");
   EXPECT_EQ(scan.message, "a <b> \xE9\xE9 ") << "UTF-8 narrowed, characters above 255 a space";
   EXPECT_EQ(scan.token, std::nullopt) << "the first element with the id has no value";
   EXPECT_EQ(scan.host, "h.example");
   EXPECT_EQ(scan.port, "6021");
   EXPECT_EQ(scan.proxy, "") << "ids compare with their case; a bare attribute is an empty text";
}

TEST(LoginPageScan, BadPagesReadNothingPastTheirEndAndCapEachText)
{
   const std::string longValue(1000, 'v');
   // Neither the title nor the value is closed. The title takes the 300 letters and the markup
   // behind them, then is cut to the cap, so the element inside it is never seen as one.
   const LoginPageScan capped = scanLoginPage("<title>" + std::string(300, 't') + "<input id=MP_result value=\"" + longValue);
   EXPECT_EQ(capped.title.size(), LoginPageScan::MaxTextBytes) << "an unclosed title runs to the page's end";
   EXPECT_EQ(capped.result, std::nullopt) << "the title swallows the rest";
   EXPECT_EQ(scanLoginPage("<input id=MP_result value=\"" + longValue).result, std::string(255, 'v'));
   // Pages that break off inside a tag, a value, an entity or a comment, and an entity number far
   // above the last Unicode character. The page that starts with a zero byte needs its length
   // given, or the string would be empty.
   for (const std::string& page : std::vector<std::string>{"", "<", "<input id", "<input id=", "<input id=MP_result value='", "&#", "<!--",
                                  std::string("\0<\xff\xfe", 4), "<title>&#99999999;"})
   {
      const LoginPageScan scan = scanLoginPage(page);
      EXPECT_LE(scan.title.size(), LoginPageScan::MaxTextBytes);
   }
   EXPECT_EQ(scanLoginPage("<input id=MP_result value='").result, "") << "a value cut by the page's end";
}

TEST_F(LoginWindowTest, TheLobbyServersLoginPageLogsOnAndUnknownNamesFail)
{
   // The pages come from a lobby server running as a process of its own, which picks the ports
   // asked for below. The account's token holds an ampersand, so the script gets the right text
   // only if the token survives its way through the HTML.
   morvel::test::LobbyServerProcess server;
   ASSERT_TRUE(server.startWithAccounts({{"Ann", "ann-token&1"}}));
   const std::string site = "http://127.0.0.1:" + std::to_string(server.port("login")) + "/login/";
   const std::string lobby = std::to_string(server.port("lobby"));
   // The comma in "Welcome, Ann" belongs to the message, not to the list of arguments. Both
   // callbacks are awaited, as the page is reported loaded only after its result.
   EXPECT_EQ(open(site + "Ann", 2), "auth(SUCCESS,Welcome, Ann,127.0.0.1," + lobby + ",ann-token&1);loaded;");
   EXPECT_FALSE(printed("ann-token")) << "the token reaches the script only";
   EXPECT_TRUE(gRuxNetManager->isBrowserShown());
   EXPECT_EQ(gRuxNetManager->getLoginWindow()->renderToBitmap(true).size(), 350u * 340u * 4u);

   Con::setVariable("$heard", "");
   // A failed page brings a single callback with empty texts and port 0, and no "loaded;" after
   // it.
   EXPECT_EQ(open(site + "Nobody"), "auth(FAIL_PAGE_NOT_AVAILABLE,,,0,);");
   EXPECT_TRUE(gRuxNetManager->getLoginWindow()->renderToBitmap(true).empty()) << "a failed page is no longer drawn";
   EXPECT_TRUE(server.waitForLine("login page: no such account"));
}

TEST_F(LoginWindowTest, LocalPagesAndFailuresEndInTheirCallbacks)
{
   const std::string results = "<input id=MP_result value=FAIL_CANCELED><input id=MP_message value='Canceled'>";
   // Opening a listener yields a free port, and closing it at once leaves a port where nothing
   // listens, so connecting to it is refused.
   int refusedPort = 0;
   ::close(morvel::test::openLoopbackListener(&refusedPort, false));
   // `events` must equal the number of semicolons in `heard`. A title "canceled" and a result
   // element each bring an authenticate callback, so canceled.html gives two and then "loaded;".
   // The port "0042x" is read up to its first non-digit, as 42. An element behind 2 MB of text has
   // no effect. An address that cannot be used at all gives "failed;", while a usable one whose
   // page cannot be fetched gives FAIL_PAGE_NOT_AVAILABLE.
   struct Case
   {
      std::string url;
      int events;
      std::string heard;
   } cases[] = {
      {"file://" + writeFile("plain.html", "<title>Log on</title><input id=MP_token value=t>"), 1, "loaded;"},
      {"file://" + writeFile("canceled.html", "<title>canceled</title>" + results), 3,
       "auth(FAIL_CANCELED,Canceled,,0,);auth(FAIL_CANCELED,Canceled,,0,);loaded;"},
      {"file://" + writeFile("full.html", "<input id=MP_result value=SUCCESS><input id=MP_host value=h>"
                                          "<input id=MP_port value='0042x'><input id=MP_token value=tk>"),
       2, "auth(SUCCESS,,h,42,tk);loaded;"},
      {"file://" + writeFile("binary.html", std::string("\0\xff<input", 8) + std::string("\0id=MP_result", 13)), 1,
       "loaded;"},
      {"file://" + writeFile("huge.html", std::string(2 << 20, 'x') + "<input id=MP_result value=late>"), 1,
       "loaded;"},
      {"file://" + (folder / "missing.html").string(), 1, "auth(FAIL_PAGE_NOT_AVAILABLE,,,0,);"},
      {"http://127.0.0.1:" + std::to_string(refusedPort) + "/login", 1, "auth(FAIL_PAGE_NOT_AVAILABLE,,,0,);"},
      {"https://127.0.0.1/login", 1, "failed;"},
      {"http://:80/login", 1, "failed;"},
      {"login.example/login", 1, "failed;"},
   };
   for (const Case& test : cases)
   {
      Con::setVariable("$heard", "");
      EXPECT_EQ(open(test.url, test.events), test.heard) << test.url;
      // open() returns as soon as the expected count is reached. One more round lets an event that
      // is still queued show itself.
      Sim::advanceTime(0);
      EXPECT_EQ(Con::getVariable("$heard"), test.heard) << test.url << ": nothing more follows";
   }
   // The script hears the same "failed;" for both reasons; the console line is what tells them
   // apart.
   EXPECT_TRUE(printed("Login window: the page cannot be opened: only http:// and file:// pages open (no TLS here)."));
   EXPECT_TRUE(printed("Login window: the page cannot be opened: the address is malformed."));
}

TEST_F(LoginWindowTest, HidingTheWindowInsideItsCallbackEndsItsEvents)
{
   // This definition replaces the recording one. It notes the call before it hides the window, so
   // the entry is there even though the window closes in the middle of its own events.
   Con::evaluate("function ruxOnAuthenticate(%r, %m, %h, %p, %t) { $heard = $heard @ \"auth;\"; ruxHideBrowser(); }");
   // Title and result would together bring two authenticate callbacks and "loaded;". Just the
   // first may arrive, since the window is gone after it.
   const std::string page = writeFile("canceled.html", "<title>canceled</title><input id=MP_result value=X>");
   EXPECT_EQ(open("file://" + page), "auth;");
   Sim::advanceTime(0);
   EXPECT_EQ(Con::getVariable("$heard"), std::string("auth;"));
   EXPECT_FALSE(gRuxNetManager->isBrowserShown());
   EXPECT_EQ(gRuxNetManager->getLoginWindow(), nullptr);
}

TEST_F(LoginWindowTest, CaptureImageIsA24BitTgaOfTheWindowsPixels)
{
   RuxSdk::setLoginUrl(("file://" + writeFile("page.html", "<title>Log on</title>")).c_str());
   RuxSdk::setLoginWindowRect(10, 20, 350, 340);
   // The text is set beforehand to show that a successful creation empties it.
   std::string error = "earlier";
   std::unique_ptr<LoginWindow> window(RuxSdk::createLoginWindow("1", 1400, "login", nullptr, -1, 0, error));
   ASSERT_NE(window, nullptr);
   EXPECT_EQ(error, "");
   const std::vector<U8> pixels = window->renderToBitmap(true);
   ASSERT_EQ(pixels.size(), 350u * 340u * 4u);
   U8* image = nullptr;
   U32 size = 0;
   window->captureImage(&image, &size);
   // 350 * 340 pixels of 3 bytes are 357000, and the 18-byte header and 26-byte footer make it
   // 357044.
   ASSERT_EQ(size, 350u * 340u * 3u + 44u);
   // Type 2 is uncompressed true colour. Sizes are stored low byte first: 350 is 94 + 1 * 256 and
   // 340 is 84 + 1 * 256.
   const U8 header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 350 & 255, 350 >> 8, 340 & 255, 340 >> 8, 24, 0};
   EXPECT_EQ(std::memcmp(image, header, sizeof(header)), 0);
   // The footer is 8 zero bytes, the 17 characters of the signature and a closing zero byte. That
   // zero is added as a character, because a literal would end before it.
   EXPECT_EQ(std::string(reinterpret_cast<char*>(image) + size - 26, 26), std::string(8, '\0') + "TRUEVISION-XFILE." + '\0');
   // Checks the first pixel, the eleventh of the last row and the last one. The steps differ, 3
   // bytes against 4, as the image leaves out alpha.
   for (const size_t at : {size_t(0), size_t(350 * 339 + 10), size_t(350 * 340 - 1)})
      for (size_t byte = 0; byte < 3; ++byte)
         EXPECT_EQ(image[18 + at * 3 + byte], pixels[at * 4 + byte]) << "pixel " << at;
   EXPECT_EQ(pixels[3], 255) << "alpha is opaque";
   // The image was allocated by the window, so it goes back through the window, which must still
   // exist at this point.
   window->freeImage(image);
}
} // namespace
