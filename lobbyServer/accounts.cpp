/*
 * Keeps the list of known accounts and answers lookups by name or by the pairs of a handshake.
 * Both search the list from the front; since add refuses a name or token already present, a search
 * has at most one match. The pointers handed out point into the list, so a later add may
 * invalidate them.
 */
#include "accounts.h"

namespace
{
/// The value of the first pair whose key is `key`; null when none (a key without a value
/// at the end has none).
const std::string* pairValue(const std::vector<std::string>& pairs, std::string_view key)
{
   // Keys sit at even indexes: with three strings only index 0 is tried, as index 2 has no value
   // after it.
   for (size_t i = 0; i + 1 < pairs.size(); i += 2)
      if (pairs[i] == key)
         return &pairs[i + 1];
   return nullptr;
}
}

bool Accounts::add(Account account, std::string& error)
{
   std::string problem;
   if (account.card.name.empty() || account.token.empty())
      problem = "an account needs a name and a token";
   else if (byName(account.card.name))
      problem = "a second account named " + account.card.name;
   else
      for (const Account& known : mAccounts)
         if (known.token == account.token)
            problem = "the account " + account.card.name + " has the token of " + known.card.name;
   if (!problem.empty())
   {
      // Written only on refusal; the list is then unchanged.
      error = problem;
      return false;
   }
   mAccounts.push_back(std::move(account));
   return true;
}

const Account* Accounts::byName(std::string_view name) const
{
   for (const Account& account : mAccounts)
      if (account.card.name == name)
         return &account;
   return nullptr;
}

const Account* Accounts::authenticate(const std::vector<std::string>& pairs) const
{
   const std::string* version = pairValue(pairs, "netVersion");
   const std::string* token = pairValue(pairs, "userToken");
   if (!version || *version != NetworkVersion || !token)
      return nullptr;
   for (const Account& account : mAccounts)
      if (account.token == *token)
         return &account;
   return nullptr;
}
