/*
 * Turns a script line into a verb, a service and decoded words. The line is split at blanks before
 * any escape is decoded, so a space written as an escape stays inside its word. Verb and service
 * are taken as they stand, and whether they exist is not checked here.
 */
#include "faultScript.h"

#include "online/client/asyncPacket.h"

#include <algorithm>

namespace
{
std::vector<std::string_view> splitWords(std::string_view line)
{
   std::vector<std::string_view> words;
   size_t at = 0;
   while (at < line.size())
   {
      const size_t start = line.find_first_not_of(" \t\r", at);
      if (start == std::string_view::npos)
         break;
      // The last word has no blank after it: the search gives npos, and min turns that into the
      // line's length.
      const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
      words.push_back(line.substr(start, end - start));
      at = end;
   }
   return words;
}
}

bool unescapeFaultWord(std::string_view word, std::string& bytes)
{
   bytes.clear();
   for (size_t at = 0; at < word.size(); ++at)
   {
      if (word[at] != '\\')
      {
         bytes += word[at];
         continue;
      }
      if (++at == word.size())
         return false;
      switch (word[at])
      {
      case 's': bytes += ' '; break;
      case '0': bytes += '\0'; break;
      case '\\': bytes += '\\'; break;
      case 'x':
      {
         // Here at is on the x, so three characters must remain. For "\x41" the size is 4 and at
         // is 1, which just fits, and the byte is 4 * 16 + 1 = 65.
         if (word.size() - at < 3 || HexDigitValue(word[at + 1]) < 0 || HexDigitValue(word[at + 2]) < 0)
            return false;
         bytes += char(HexDigitValue(word[at + 1]) * 16 + HexDigitValue(word[at + 2]));
         at += 2;
         break;
      }
      default: return false;
      }
   }
   return true;
}

bool parseFaultCommand(std::string_view line, FaultCommand& command, std::string& error)
{
   const std::vector<std::string_view> words = splitWords(line);
   if (words.size() < 2)
   {
      error = "a command names its verb and its service";
      return false;
   }
   command.verb = std::string(words[0]);
   command.service = std::string(words[1]);
   // The caller may reuse a command, so words of an earlier line must go.
   command.words.clear();
   for (size_t i = 2; i < words.size(); ++i)
   {
      command.words.emplace_back();
      if (!unescapeFaultWord(words[i], command.words.back()))
      {
         // Words are counted from 1 with the verb as the first, so the first word after the
         // service is word 3.
         error = "malformed escape in word " + std::to_string(i + 1);
         return false;
      }
   }
   return true;
}
