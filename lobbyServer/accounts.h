#pragma once
// The accounts the server knows, from its settings file: who a log-on token belongs to and
// what the others see of that user. Tokens are secrets: nothing here prints or copies one
// beyond the account itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What the other users see of one: the name, the avatar field ("A:<avatar> F:<flags>", or
/// a plain avatar) and the number shown beside them (a rank).
struct PlayerCard
{
   std::string name;
   std::string avatar;
   int32_t number = 0;
};

struct Account
{
   PlayerCard card;
   std::string token;
};

/// The network version every handshake must carry.
inline constexpr std::string_view NetworkVersion = "256";

class Accounts
{
public:
   /// Adds an account; false (with the reason) when its name or token is empty or taken.
   bool add(Account account, std::string& error);
   const Account* byName(std::string_view name) const;

   /// The account of a handshake ("lath", "gath", "cath": key and value pairs): the one whose
   /// token is the "userToken" value, when "netVersion" is the network version; else null.
   const Account* authenticate(const std::vector<std::string>& pairs) const;

   size_t size() const { return mAccounts.size(); }

private:
   std::vector<Account> mAccounts;
};
