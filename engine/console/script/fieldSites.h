#pragma once
// The memories of a code block's field access sites: each remembers the dynamic field
// it reached last, so that a repeated access of the same object does not search again.
#include "console/objects/simFieldDictionary.h"
#include "platform/types.h"

#include <vector>

class FieldSiteTable
{
public:
   FieldSiteTable() = default;
   ~FieldSiteTable();
   FieldSiteTable(const FieldSiteTable&) = delete;
   FieldSiteTable& operator=(const FieldSiteTable&) = delete;

   /// The memory of the site at code position `ip` (of a block of codeSize words), made
   /// on the site's first run; null for the sites beyond the most a block can number.
   /// The address holds only until the next site's first run.
   DynamicFieldDictionary::SiteMemory* at(U32 ip, U32 codeSize)
   {
      if (!mNumberOf)
         start(codeSize);
      const U16 number = mNumberOf[ip];
      return number ? &mMemories[number - 1] : addSite(ip);
   }
   /// Forgets every site (the code they belong to is gone).
   void clear();

private:
   enum : U32 { MaxSites = 0xFFFF };
   void start(U32 codeSize);
   DynamicFieldDictionary::SiteMemory* addSite(U32 ip);

   U16* mNumberOf = nullptr; ///< per code position: 1 + the site's memory index, 0 before its first run
   std::vector<DynamicFieldDictionary::SiteMemory> mMemories;
};
