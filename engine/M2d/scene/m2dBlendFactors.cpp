/*
 * Two constant tables pair blend factor names with their values, and two linear searches, which
 * take either table, translate between name and value. The tables differ, so a lookup must use the
 * right one: SRC_COLOR gives 768 from the destination table but −1 from the source table.
 */
#include "M2d/scene/m2dBlendFactors.h"

#include "platform/platform.h"

#include <iterator>

namespace
{
const EnumTable::Enums SrcBlendFactors[] = {
   {0, "ZERO"},        {1, "ONE"},          {774, "DST_COLOR"},          {775, "ONE_MINUS_DST_COLOR"},
   {770, "SRC_ALPHA"}, {771, "ONE_MINUS_SRC_ALPHA"}, {772, "DST_ALPHA"}, {773, "ONE_MINUS_DST_ALPHA"},
   {776, "SRC_ALPHA_SATURATE"},
};
const EnumTable::Enums DstBlendFactors[] = {
   {0, "ZERO"},        {1, "ONE"},          {768, "SRC_COLOR"},          {769, "ONE_MINUS_SRC_COLOR"},
   {770, "SRC_ALPHA"}, {771, "ONE_MINUS_SRC_ALPHA"}, {772, "DST_ALPHA"}, {773, "ONE_MINUS_DST_ALPHA"},
};
} // namespace

const EnumTable m2dSrcBlendFactorTable(S32(std::size(SrcBlendFactors)), SrcBlendFactors);
const EnumTable m2dDstBlendFactorTable(S32(std::size(DstBlendFactors)), DstBlendFactors);

S32 m2dBlendFactorFromName(const EnumTable& table, const char* name)
{
   for (S32 i = 0; i < table.size; ++i)
      if (Platform::stricmp(table.table[i].label, name) == 0)
         return table.table[i].index;
   // Zero cannot mark a failed search, since it is the value of ZERO.
   return -1;
}

const char* m2dBlendFactorToName(const EnumTable& table, S32 value)
{
   for (S32 i = 0; i < table.size; ++i)
      if (table.table[i].index == value)
         return table.table[i].label;
   return "";
}
