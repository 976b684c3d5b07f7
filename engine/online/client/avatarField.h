#pragma once
// The avatar field of table rows and chat members: either a plain avatar text, or "A:"
// followed by the avatar and "F:" followed by decimal flags, separated by spaces.
#include <cstdint>
#include <string>
#include <string_view>

struct AvatarField
{
   std::string avatar;
   int32_t flags = 0;
};

AvatarField ParseAvatarField(std::string_view text);
