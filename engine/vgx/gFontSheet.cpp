#include "vgx/gFontSheet.h"

#include "core/stringTable.h"
#include "vgx/gBitmap.h"

namespace
{
void ignoreSheet(GFontSheet&)
{
}

const FontSheetTextures::Hooks gStandIns = {&ignoreSheet, &ignoreSheet, &ignoreSheet};
const FontSheetTextures::Hooks* gHooks = &gStandIns;
} // namespace

void FontSheetTextures::install(const Hooks* hooks)
{
   gHooks = hooks ? hooks : &gStandIns;
}

GFontSheet::GFontSheet(const char* textureName, GBitmap* bitmap)
   : mTextureName(StringTable->insert(textureName)), mBitmap(bitmap)
{
   gHooks->registerSheet(*this);
}

GFontSheet::~GFontSheet()
{
   // The hook runs before the bitmap is deleted because it may still compare or detach the
   // pointer.
   gHooks->releaseSheet(*this);
   delete mBitmap;
}

void GFontSheet::sendChanges()
{
   if (!mChanged)
      return;
   mChanged = false;
   gHooks->refreshSheet(*this);
}
