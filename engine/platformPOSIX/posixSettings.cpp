// The settings file that stands in for the registry. It is read afresh on every
// query (queries are rare) and never written.
#include "platform/platformSettings.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string gSettingsFile;

std::string settingsPath()
{
   if (!gSettingsFile.empty())
      return gSettingsFile;
   if (const char* path = std::getenv("MORVEL_SETTINGS"); path && *path)
      return path;
   if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
      return std::string(config) + "/morvel/settings.ini";
   if (const char* home = std::getenv("HOME"); home && *home)
      return std::string(home) + "/.config/morvel/settings.ini";
   return "";
}

std::string trimmed(const char* begin, const char* end)
{
   while (begin < end && Platform::isspace(U8(*begin)))
      ++begin;
   while (end > begin && Platform::isspace(U8(end[-1])))
      --end;
   return std::string(begin, end);
}

bool parseU32(const std::string& text, U32* value)
{
   if (text.empty() || text[0] == '-')
      return false;
   errno = 0;
   char* end = nullptr;
   const unsigned long long number = std::strtoull(text.c_str(), &end, 0);
   if (errno != 0 || *end != 0 || number > 0xFFFFFFFFull)
      return false;
   *value = U32(number);
   return true;
}
} // namespace

namespace Platform
{
bool readSettingU32(const char* key, const char* valueName, U32* value)
{
   const std::string path = settingsPath();
   FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
   if (!file)
      return false;

   bool inKey = false;
   bool found = false;
   char line[1024];
   while (!found && std::fgets(line, sizeof(line), file))
   {
      const size_t length = std::strlen(line);
      if (length == sizeof(line) - 1 && line[length - 1] != '\n')
      {
         // Longer than any setting: skip the rest of it.
         int c;
         while ((c = std::fgetc(file)) != EOF && c != '\n')
            ;
         continue;
      }
      const std::string text = trimmed(line, line + length);
      if (text.empty() || text[0] == ';' || text[0] == '#')
         continue;
      if (text.front() == '[' && text.back() == ']')
      {
         inKey = stricmp(trimmed(text.c_str() + 1, text.c_str() + text.size() - 1).c_str(), key) == 0;
         continue;
      }
      const size_t equals = text.find('=');
      if (!inKey || equals == std::string::npos)
         continue;
      if (stricmp(trimmed(text.c_str(), text.c_str() + equals).c_str(), valueName) == 0)
         found = parseU32(trimmed(text.c_str() + equals + 1, text.c_str() + text.size()), value);
   }
   std::fclose(file);
   return found;
}

void setSettingsFile(const char* path)
{
   gSettingsFile = path ? path : "";
}
} // namespace Platform
