/*
 * Turns the settings text into server values and accounts in one walk over its lines. Entries
 * before the first section go to the server reader, later ones to the account being filled, which
 * is added when the next section starts or the text ends. Values are stored as they are read, so
 * after a failure the settings may hold part of the text.
 */
#include "serverSettings.h"

#include "wholeNumber.h"

#include <arpa/inet.h>
#include <fstream>
#include <iterator>
#include <optional>

namespace
{
constexpr int32_t LongestTurnSeconds = 24 * 60 * 60;

std::string_view trimmed(std::string_view text)
{
   const size_t start = text.find_first_not_of(" \t\r");
   // A blank text has no last character to search for, so it must leave here before the arithmetic
   // below.
   if (start == std::string_view::npos)
      return {};
   return text.substr(start, text.find_last_not_of(" \t\r") + 1 - start);
}

/// Reads one entry outside the account sections; the reason when it cannot.
std::optional<std::string> readServerEntry(std::string_view key, std::string_view value, ServerSettings& settings)
{
   for (size_t i = 0; i < ServiceNames.size(); ++i)
      if (key == std::string(ServiceNames[i]) + "Port")
      {
         // The number is written straight into the settings: "80x" stores 80 and is still refused,
         // because the whole text must be used up.
         if (!readWholeNumber(value, settings.ports[i]))
            return std::string(key) + " is not a port number";
         return std::nullopt;
      }
   if (key == "loginPort")
   {
      if (!readWholeNumber(value, settings.loginPort))
         return "loginPort is not a port number";
   }
   else if (key == "listenAddress")
   {
      // The parsed address serves as a check and is then dropped; the settings keep the text.
      // inet_pton needs a NUL-terminated string, hence the copy of the view.
      in_addr address;
      if (::inet_pton(AF_INET, std::string(value).c_str(), &address) != 1)
         return "listenAddress is not an IPv4 address";
      settings.listenAddress = std::string(value);
   }
   else if (key == "gameTransport")
   {
      if (value != "tcp" && value != "udp")
         return "gameTransport is neither tcp nor udp";
      settings.gamesOverUdp = value == "udp";
   }
   else if (key == "turnSeconds")
   {
      // The range is tested after the value is stored, and the test for a readable number comes
      // first so that an old value is not judged instead.
      if (!readWholeNumber(value, settings.turnSeconds) || settings.turnSeconds < 1 ||
          settings.turnSeconds > LongestTurnSeconds)
         return "turnSeconds is not a number of seconds from 1 to a day";
   }
   else if (key == "lobbyServerVersion" || key == "gameServerVersion" || key == "chatServerVersion")
   {
      if (value.empty())
         return std::string(key) + " is empty";
      std::string& version = key == "lobbyServerVersion" ? settings.lobbyServerVersion
                             : key == "gameServerVersion" ? settings.gameServerVersion
                                                           : settings.chatServerVersion;
      version = std::string(value);
   }
   else
      return "unknown key " + std::string(key);
   return std::nullopt;
}

// Takes name, token and avatar as given, even when empty; the account as a whole is judged when
// its section is closed. A repeated key replaces the earlier value.
std::optional<std::string> readAccountEntry(std::string_view key, std::string_view value, Account& account)
{
   if (key == "name")
      account.card.name = std::string(value);
   else if (key == "token")
      account.token = std::string(value);
   else if (key == "avatar")
      account.card.avatar = std::string(value);
   else if (key == "number")
   {
      if (!readWholeNumber(value, account.card.number))
         return "number is not a whole number";
   }
   else
      return "unknown account key " + std::string(key);
   return std::nullopt;
}
}

bool readSettings(std::string_view text, ServerSettings& settings, std::string& error)
{
   std::optional<Account> account; ///< the section being read
   size_t accountLine = 0;
   // Adds the pending account, if there is one. A refusal is reported at the line of its section
   // header, since the fault may lie in several entries or in a missing one.
   const auto closeAccount = [&]() {
      std::string problem;
      if (account && !settings.accounts.add(std::move(*account), problem))
      {
         error = "line " + std::to_string(accountLine) + ": " + problem;
         return false;
      }
      account.reset();
      return true;
   };

   size_t lineNumber = 0;
   // The bound includes text.size(), so a last line without a newline is read too. For "a=1\n" the
   // second pass starts at 4, finds an empty line and sets at to 5, which ends the loop.
   for (size_t at = 0; at <= text.size(); ++lineNumber)
   {
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view line = trimmed(text.substr(at, end - at));
      at = end + 1;
      // A "#" counts as a comment only at the start of a line; after a value it stays part of that
      // value.
      if (line.empty() || line.front() == '#')
         continue;
      const std::string where = "line " + std::to_string(lineNumber + 1) + ": ";
      if (line.front() == '[')
      {
         if (line != "[account]")
         {
            error = where + "unknown section";
            return false;
         }
         if (!closeAccount())
            return false;
         account.emplace();
         accountLine = lineNumber + 1;
         continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos)
      {
         error = where + "not a \"key = value\" entry";
         return false;
      }
      // The first "=" splits the entry, so "token = ab=c" gives the value "ab=c".
      const std::string_view key = trimmed(line.substr(0, equals));
      const std::string_view value = trimmed(line.substr(equals + 1));
      // Once a section is open there is no way back to the server's keys: turnSeconds below an
      // account is an unknown account key.
      const std::optional<std::string> problem =
         account ? readAccountEntry(key, value, *account) : readServerEntry(key, value, settings);
      if (problem)
      {
         error = where + *problem;
         return false;
      }
   }
   return closeAccount();
}

bool readSettingsFile(const std::string& path, ServerSettings& settings, std::string& error)
{
   std::ifstream file(path, std::ios::binary);
   const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
   // An unopened file yields an empty text, which readSettings would accept as all defaults, so
   // this check has to come first.
   if (!file.is_open() || file.bad())
   {
      error = "cannot read the settings file " + path;
      return false;
   }
   if (!readSettings(text, settings, error))
   {
      error = path + " " + error;
      return false;
   }
   return true;
}
