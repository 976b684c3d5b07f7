#include "online/client/avatarField.h"

#include "online/client/decimalText.h"

namespace
{
/// The text after the first `key` up to the next space (or the end).
std::string_view valueAfter(std::string_view text, std::string_view key)
{
   const std::string_view rest = text.substr(text.find(key) + key.size());
   return rest.substr(0, rest.find(' '));
}
}

AvatarField ParseAvatarField(std::string_view text)
{
   constexpr size_t None = std::string_view::npos;
   if (text.find(' ') == None || text.find("A:") == None || text.find("F:") == None)
      return AvatarField{std::string(text), 0};
   return AvatarField{std::string(valueAfter(text, "A:")), ReadDecimal(valueAfter(text, "F:"))};
}
