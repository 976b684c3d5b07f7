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
// While not empty, this path wins over the environment.
std::string gSettingsFile;

// The first non-empty source wins. With only HOME=/home/user set, the path is
// /home/user/.config/morvel/settings.ini; with none, the empty result makes findSetting report a
// missing value.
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

// The end pointer is one past the last character; text of spaces alone gives an empty string.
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
   // strtoull accepts a minus sign and wraps the number around, so negatives are refused
   // beforehand.
   if (text.empty() || text[0] == '-')
      return false;
   errno = 0;
   char* end = nullptr;
   // Base 0 follows the prefix: "16" and "0x10" both give 16, while "010" is octal and gives 8.
   const unsigned long long number = std::strtoull(text.c_str(), &end, 0);
   // Three separate refusals: overflow of the 64-bit parse, trailing text as in "12px", and
   // numbers that do not fit 32 bits.
   if (errno != 0 || *end != 0 || number > 0xFFFFFFFFull)
      return false;
   *value = U32(number);
   return true;
}

/// The text of a value, trimmed; false when the file, the key or the value is missing.
bool findSetting(const char* key, const char* valueName, std::string* text)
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
      // A full buffer with no newline means the line goes on; its remainder would otherwise be
      // read as a line of its own.
      if (length == sizeof(line) - 1 && line[length - 1] != '\n')
      {
         // Longer than any setting: skip the rest of it.
         int c;
         while ((c = std::fgetc(file)) != EOF && c != '\n')
            ;
         continue;
      }
      const std::string lineText = trimmed(line, line + length);
      if (lineText.empty() || lineText[0] == ';' || lineText[0] == '#')
         continue;
      if (lineText.front() == '[' && lineText.back() == ']')
      {
         // Spaces inside the brackets are ignored and so is case. A key may appear in several
         // places, since each header switches inKey afresh.
         inKey = Platform::stricmp(trimmed(lineText.c_str() + 1, lineText.c_str() + lineText.size() - 1).c_str(),
                                   key) == 0;
         continue;
      }
      // The first equals sign splits the line, so "path = a=b" has the value "a=b".
      const size_t equals = lineText.find('=');
      if (!inKey || equals == std::string::npos)
         continue;
      if (Platform::stricmp(trimmed(lineText.c_str(), lineText.c_str() + equals).c_str(), valueName) == 0)
      {
         *text = trimmed(lineText.c_str() + equals + 1, lineText.c_str() + lineText.size());
         // Ends the loop, so the first match wins over later duplicates.
         found = true;
      }
   }
   std::fclose(file);
   return found;
}
} // namespace

namespace Platform
{
// The output is written only on success, so a caller can preset its default.
bool readSettingU32(const char* key, const char* valueName, U32* value)
{
   std::string text;
   return findSetting(key, valueName, &text) && parseU32(text, value);
}

bool readSettingText(const char* key, const char* valueName, char* buffer, U32 size)
{
   std::string text;
   // A buffer of size 0 has no room even for the terminator.
   if (size == 0 || !findSetting(key, valueName, &text))
      return false;
   strcpyBounded(buffer, size, text.c_str());
   return true;
}

void setSettingsFile(const char* path)
{
   // Null or an empty path brings back the search through the environment.
   gSettingsFile = path ? path : "";
}
} // namespace Platform
