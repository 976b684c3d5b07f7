// Field access site memories (see fieldSites.h).
#include "console/script/fieldSites.h"

// Hands out site memories on first run, numbered through a zeroed table that clear() frees.
FieldSiteTable::~FieldSiteTable()
{
   clear();
}

void FieldSiteTable::clear()
{
   delete[] mNumberOf;
   // Null makes the next at() allocate a fresh table.
   mNumberOf = nullptr;
   mMemories.clear();
}

void FieldSiteTable::start(U32 codeSize)
{
   mNumberOf = new U16[codeSize + 1]();
}

DynamicFieldDictionary::SiteMemory* FieldSiteTable::addSite(U32 ip)
{
   // A 65536th number would wrap to 0 in U16.
   if (mMemories.size() >= MaxSites)
      return nullptr;
   mMemories.emplace_back();
   // Taken after the append: the first site gets 1.
   mNumberOf[ip] = U16(mMemories.size());
   return &mMemories.back();
}
