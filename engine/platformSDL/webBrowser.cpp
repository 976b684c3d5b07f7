// Opening a web page. The browser command comes from the settings (the command the
// system registers for http addresses), else xdg-open. It is started directly,
// never through a shell: the command's words and the address are separate
// arguments, so nothing in an address can add arguments or run anything else.
#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformSettings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
const char* const BrowserCommandKey = "HKEY_CLASSES_ROOT\\http\\shell\\open\\command";
const char* const DefaultBrowser = "xdg-open";
constexpr U32 MaxCommandLength = 512;

bool isOnPath(const char* program)
{
   const char* path = std::getenv("PATH");
   if (!path)
      return false;
   std::string directories = path;
   size_t start = 0;
   while (start <= directories.size())
   {
      const size_t end = std::min(directories.find(':', start), directories.size());
      const std::string candidate = directories.substr(start, end - start) + "/" + program;
      if (end > start && ::access(candidate.c_str(), X_OK) == 0)
         return true;
      start = end + 1;
   }
   return false;
}

/// The words of a command line; double quotes group words with spaces.
std::vector<std::string> splitCommand(const char* command)
{
   std::vector<std::string> words;
   std::string word;
   bool quoted = false;
   bool inWord = false;
   for (const char* c = command; *c; ++c)
   {
      if (*c == '"')
      {
         quoted = !quoted;
         inWord = true;
      }
      else if (!quoted && Platform::isspace(U8(*c)))
      {
         if (inWord && !word.empty())
            words.push_back(word);
         word.clear();
         inWord = false;
      }
      else
      {
         word += *c;
         inWord = true;
      }
   }
   if (!word.empty())
      words.push_back(word);
   return words;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
   return Platform::strnicmp(text.c_str(), prefix, Platform::strlen(prefix)) == 0;
}

/// The address as the browser gets it: http and https addresses as they are, an
/// address without a scheme as http. False for any other scheme (files, scripts,
/// other handlers) and for text a program could take as an option.
bool webAddress(const char* address, std::string* url)
{
   const std::string text = address;
   if (text.empty() || text[0] == '-')
      return false;
   if (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://"))
   {
      *url = text;
      return true;
   }
   // A scheme is letters, digits, '+', '-' and '.' after a letter, then ':'; a
   // host with a port ("localhost:8080") has a digit after the ':'.
   size_t end = 0;
   while (end < text.size() && (Platform::isalnum(U8(text[end])) || text[end] == '+' || text[end] == '-' ||
                                text[end] == '.'))
      ++end;
   const bool hasScheme = end > 0 && Platform::isalpha(U8(text[0])) && end < text.size() && text[end] == ':' &&
                          !(end + 1 < text.size() && Platform::isdigit(U8(text[end + 1])));
   if (hasScheme)
      return false;
   *url = "http://" + text;
   return true;
}

bool spawnDetached(const std::vector<std::string>& words)
{
   std::vector<char*> argv;
   for (const std::string& word : words)
      argv.push_back(const_cast<char*>(word.c_str()));
   argv.push_back(nullptr);

   posix_spawnattr_t attributes;
   posix_spawnattr_init(&attributes);
   // A process group of its own, as a browser started from the desktop has.
   posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
   posix_spawnattr_setpgroup(&attributes, 0);
   posix_spawn_file_actions_t files;
   posix_spawn_file_actions_init(&files);
   // The terminal's input stays the game console's.
   posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

   pid_t pid = 0;
   const int result = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
   posix_spawn_file_actions_destroy(&files);
   posix_spawnattr_destroy(&attributes);
   if (result != 0)
      return false;
   // Collect its exit status whenever it ends, so it leaves no zombie behind.
   std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
   return true;
}
} // namespace

namespace Platform
{
bool openWebBrowser(const char* address)
{
   std::string url;
   if (!address || !webAddress(address, &url))
   {
      Con::errorf("Platform::openWebBrowser - Only web addresses open in the browser: '%s'.", textOrNull(address));
      return false;
   }
   char command[MaxCommandLength];
   if (!readSettingText(BrowserCommandKey, "@", command, sizeof(command)))
   {
      if (!isOnPath(DefaultBrowser))
      {
         Con::errorf("Platform::openWebBrowser - Failed to open the HKCR\\http registry key!!!");
         return false;
      }
      strcpyBounded(command, sizeof(command), DefaultBrowser);
   }
   // The address takes the place of the command's placeholder.
   if (char* placeholder = strstr(command, "%1"))
      *placeholder = 0;
   std::vector<std::string> words = splitCommand(command);
   if (words.empty())
   {
      Con::errorf("Platform::openWebBrowser - Failed to query the open command registry key!!!");
      return false;
   }
   words.push_back(url);
   if (!spawnDetached(words))
   {
      Con::errorf("Platform::openWebBrowser - Failed to start '%s'.", words[0].c_str());
      return false;
   }
   return true;
}
} // namespace Platform
