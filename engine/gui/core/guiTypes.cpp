/*
 * Implements the cursors and style profiles that controls share, and the console type that stores
 * a profile in a field. A new profile starts as a copy of the default one, and fields set later
 * overwrite it. Two counters work apart: references decide when the font and bitmap are loaded and
 * released, while holds decide when a deleted profile's memory is freed. Text measuring and the
 * cutting of the bitmap into cells work on what the first reference loaded, so that reference has
 * to come first.
 */
#include "gui/core/guiTypes.h"

#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "vgx/gBitmap.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <cstring>

namespace
{
// Without a group of that name the object simply stays ungrouped; this is not an error.
void joinGuiDataGroup(SimObject* object)
{
   SimGroup* group = nullptr;
   if (Sim::findObject("GuiDataGroup", group))
      group->addObject(object);
}

GuiControlProfile* findDefaultProfile()
{
   GuiControlProfile* profile = nullptr;
   Sim::findObject("GuiDefaultProfile", profile);
   return profile;
}
} // namespace

//------------------------------------------------------------------------------
// Cursors

IMPLEMENT_CONOBJECT(GuiCursor);

// The extent is a 1 by 1 placeholder until render has loaded the texture and can read the real
// size.
GuiCursor::GuiCursor() : mBitmapName(StringTable->insert("")), mHotSpot(0, 0), mExtent(1, 1) {}

void GuiCursor::initPersistFields()
{
   Parent::initPersistFields();
   addField("hotSpot", TypePoint2I, Offset(mHotSpot, GuiCursor));
   addField("bitmapName", TypeFilename, Offset(mBitmapName, GuiCursor));
}

void GuiCursor::render(const Point2I& position)
{
   if (!mTextureHandle && mBitmapName && *mBitmapName)
   {
      mTextureHandle = TextureHandle(mBitmapName);
      if (mTextureHandle)
         mExtent.set(S32(mTextureHandle.getBitmapWidth()), S32(mTextureHandle.getBitmapHeight()));
   }
   // Modulation is drawing state shared with other code, so a colour left by earlier text or
   // bitmaps would tint the cursor.
   vgxClearBitmapModulation();
   if (mTextureHandle)
      vgxDrawBitmap(mTextureHandle, position);
}

bool GuiCursor::onAdd()
{
   if (!Parent::onAdd())
      return false;
   joinGuiDataGroup(this);
   return true;
}

bool findGuiCursors(std::initializer_list<GuiNamedCursor> wanted)
{
   // The first pass only tests the slots, so once all are filled a call costs no name lookups.
   bool all = true;
   for (const GuiNamedCursor& entry : wanted)
      all = all && bool(*entry.slot);
   if (all)
      return true;
   // One empty slot makes this pass look up all names again. With three names and one missing, two
   // slots are filled, the third keeps what it had, and the result is false, so the next call
   // searches again.
   all = true;
   for (const GuiNamedCursor& entry : wanted)
   {
      GuiCursor* cursor = nullptr;
      if (Sim::findObject(entry.name, cursor))
         *entry.slot = cursor;
      else
         all = false;
   }
   return all;
}

//------------------------------------------------------------------------------
// Profiles

IMPLEMENT_CONOBJECT(GuiControlProfile);

static const EnumTable::Enums gJustifyEnums[] = {
   {GuiControlProfile::LeftJustify, "left"},
   {GuiControlProfile::RightJustify, "right"},
   {GuiControlProfile::CenterJustify, "center"},
};
// The count must match the entries of gJustifyEnums.
static const EnumTable gJustifyTable(3, gJustifyEnums);

GuiControlProfile::GuiControlProfile()
   : mTabable(false), mCanKeyFocus(false), mModal(false), mOpaque(false), mFillColor(0, 0, 0, 0),
     mFillColorHL(0, 0, 0, 0), mFillColorNA(0, 0, 0, 0), mBorder(0), mBorderThickness(1),
     mBorderColor(0, 0, 0, 0), mBorderColorHL(0, 0, 0, 0), mBorderColorNA(0, 0, 0, 0),
     mBevelColorHL(0, 0, 0, 0), mBevelColorLL(0, 0, 0, 0), mFontType(StringTable->insert("")), mFontSize(0),
     mAlignment(LeftJustify), mAutoSizeWidth(false), mAutoSizeHeight(false), mReturnTab(false),
     mNumbersOnly(false), mMouseOverSelected(false), mCursorColor(0, 0, 0, 0), mTextOffset(0, 0),
     mBitmapName(StringTable->insert("")), mRefCount(0),
     mHolders(0), mOrphaned(false)
{
   for (ColorI& colour : mFontColors)
      colour = ColorI(0, 0, 0, 0);
   // While no default profile exists, as when the default itself is being built, the plain values
   // above stand.
   if (GuiControlProfile* def = findDefaultProfile())
      copyStyle(*def);
}

// Defined here, where GFont is a complete type; the header only declares it.
GuiControlProfile::~GuiControlProfile() = default;

// The counts, the loaded font and texture and the cell rectangles are not copied: they belong to
// one profile, and the copy loads its own on its first reference. A new style field has to be
// added here to be inherited from the default.
void GuiControlProfile::copyStyle(const GuiControlProfile& from)
{
   mTabable = from.mTabable;
   mCanKeyFocus = from.mCanKeyFocus;
   mOpaque = from.mOpaque;
   mFillColor = from.mFillColor;
   mFillColorHL = from.mFillColorHL;
   mFillColorNA = from.mFillColorNA;
   mBorder = from.mBorder;
   mBorderThickness = from.mBorderThickness;
   mBorderColor = from.mBorderColor;
   mBorderColorHL = from.mBorderColorHL;
   mBorderColorNA = from.mBorderColorNA;
   mBevelColorHL = from.mBevelColorHL;
   mBevelColorLL = from.mBevelColorLL;
   mFontType = from.mFontType;
   mFontSize = from.mFontSize;
   for (U32 i = 0; i < FontColorCount; i++)
      mFontColors[i] = from.mFontColors[i];
   mBitmapName = from.mBitmapName;
   mTextOffset = from.mTextOffset;
   mSoundButtonDown = from.mSoundButtonDown;
   mSoundButtonOver = from.mSoundButtonOver;
   mModal = from.mModal;
   mAlignment = from.mAlignment;
   mAutoSizeWidth = from.mAutoSizeWidth;
   mAutoSizeHeight = from.mAutoSizeHeight;
   mReturnTab = from.mReturnTab;
   mNumbersOnly = from.mNumbersOnly;
   mCursorColor = from.mCursorColor;
}

void GuiControlProfile::initPersistFields()
{
   Parent::initPersistFields();
   addField("tab", TypeBool, Offset(mTabable, GuiControlProfile));
   addField("canKeyFocus", TypeBool, Offset(mCanKeyFocus, GuiControlProfile));
   addField("mouseOverSelected", TypeBool, Offset(mMouseOverSelected, GuiControlProfile));
   addField("modal", TypeBool, Offset(mModal, GuiControlProfile));
   addField("opaque", TypeBool, Offset(mOpaque, GuiControlProfile));
   addField("fillColor", TypeColorI, Offset(mFillColor, GuiControlProfile));
   addField("fillColorHL", TypeColorI, Offset(mFillColorHL, GuiControlProfile));
   addField("fillColorNA", TypeColorI, Offset(mFillColorNA, GuiControlProfile));
   addField("border", TypeS32, Offset(mBorder, GuiControlProfile));
   addField("borderThickness", TypeS32, Offset(mBorderThickness, GuiControlProfile));
   addField("borderColor", TypeColorI, Offset(mBorderColor, GuiControlProfile));
   addField("borderColorHL", TypeColorI, Offset(mBorderColorHL, GuiControlProfile));
   addField("borderColorNA", TypeColorI, Offset(mBorderColorNA, GuiControlProfile));
   addField("bevelColorHL", TypeColorI, Offset(mBevelColorHL, GuiControlProfile));
   addField("bevelColorLL", TypeColorI, Offset(mBevelColorLL, GuiControlProfile));
   addField("fontType", TypeString, Offset(mFontType, GuiControlProfile));
   addField("fontSize", TypeS32, Offset(mFontSize, GuiControlProfile));
   addField("fontColors", TypeColorI, Offset(mFontColors, GuiControlProfile), FontColorCount);
   // The aliases name the first six entries of the same array, in order: fontColorNA is i = 2, two
   // ColorI past the start, so it and fontColors[2] share storage and the last one written wins.
   static const char* const aliases[] = {"fontColor",    "fontColorHL",   "fontColorNA",
                                         "fontColorSEL", "fontColorLink", "fontColorLinkHL"};
   for (U32 i = 0; i < 6; i++)
      addField(aliases[i], TypeColorI, Offset(mFontColors, GuiControlProfile) + i * sizeof(ColorI));
   addField("justify", TypeEnum, Offset(mAlignment, GuiControlProfile), 1, &gJustifyTable);
   addField("textOffset", TypePoint2I, Offset(mTextOffset, GuiControlProfile));
   addField("autoSizeWidth", TypeBool, Offset(mAutoSizeWidth, GuiControlProfile));
   addField("autoSizeHeight", TypeBool, Offset(mAutoSizeHeight, GuiControlProfile));
   addField("returnTab", TypeBool, Offset(mReturnTab, GuiControlProfile));
   addField("numbersOnly", TypeBool, Offset(mNumbersOnly, GuiControlProfile));
   addField("cursorColor", TypeColorI, Offset(mCursorColor, GuiControlProfile));
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiControlProfile));
   addField("soundButtonDown", TypeAudioProfilePtr, Offset(mSoundButtonDown, GuiControlProfile));
   addField("soundButtonOver", TypeAudioProfilePtr, Offset(mSoundButtonOver, GuiControlProfile));
}

bool GuiControlProfile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   joinGuiDataGroup(this);
   return true;
}

void GuiControlProfile::hold()
{
   mHolders++;
}

// May delete the profile, so the caller must not touch it afterwards unless it has another hold.
void GuiControlProfile::letGo()
{
   if (mHolders > 0)
      mHolders--;
   if (mHolders == 0 && mOrphaned)
      delete this;
}

void GuiControlProfile::destroySelf()
{
   if (mHolders > 0)
      mOrphaned = true;
   else
      delete this;
}

// The pointer is changed and the new hold taken before the old one is dropped, because letGo may
// delete the previous profile and nothing should still name it by then. Moving to the same profile
// returns early and leaves its count alone.
void moveProfileHold(GuiControlProfile*& held, GuiControlProfile* profile)
{
   if (held == profile)
      return;
   GuiControlProfile* previous = held;
   held = profile;
   if (held)
      held->hold();
   if (previous)
      previous->letGo();
}

void GuiControlProfile::incRefCount()
{
   // Only the step from 0 to 1 loads; later references share the result. A failed font or bitmap
   // is logged and left empty, and the reference still counts, so decRefCount must still be
   // called.
   if (mRefCount++ != 0)
      return;
   const char* cacheDirectory = Con::getVariable("$GUI::fontCacheDirectory");
   mFont = GFont::create(mFontType, U32(mFontSize), cacheDirectory);
   if (!mFont)
      Con::errorf("Failed to load/create profile font (%s/%d)", mFontType, mFontSize);
   if (mBitmapName && *mBitmapName)
   {
      // This texture type keeps the bitmap's pixels in memory, which constructBitmapArrayRects
      // reads.
      mTextureHandle = TextureHandle(mBitmapName, BitmapKeepTexture);
      if (!mTextureHandle)
         Con::errorf("Failed to load profile bitmap (%s)", mBitmapName);
   }
}

void GuiControlProfile::decRefCount()
{
   // An extra release is ignored: a count below zero would make the next incRefCount skip its
   // loading.
   if (mRefCount == 0)
      return;
   if (--mRefCount == 0)
   {
      mFont = nullptr;
      mTextureHandle = TextureHandle();
   }
}

GFont* GuiControlProfile::getFont() const
{
   return mFont.getObject();
}

U32 GuiControlProfile::getStringWidth(const char* text) const
{
   GFont* font = getFont();
   return font ? font->getStrWidth(reinterpret_cast<const UTF8*>(text)) : 0;
}

U32 GuiControlProfile::getFontHeight() const
{
   GFont* font = getFont();
   return font ? font->getHeight() : 0;
}

// The upper-left pixel gives the separator colour, so row 0 is always skipped. In a 5 by 4 bitmap
// with rows 0 and 3 and column 2 in that colour, the scan starts at row 1 and yields (0,1) and
// (3,1), each 2 by 2, and returns 2. Cells are numbered left to right, then top to bottom.
S32 GuiControlProfile::constructBitmapArrayRects()
{
   // Only a non-empty list counts as built, so after a failure, such as a call before the first
   // reference, a later call tries again.
   if (mBitmapArrayRects.size())
      return mBitmapArrayRects.size();
   const GBitmap* bitmap = mTextureHandle.getBitmap();
   ColorI separator;
   if (!bitmap || !bitmap->getColor(0, 0, separator))
   {
      Con::errorf("Failed to create bitmap array from %s for profile %s - couldn't ascertain seperator color!",
                  mBitmapName, getName() ? getName() : "");
      return 0;
   }
   const S32 width = S32(bitmap->getWidth());
   const S32 height = S32(bitmap->getHeight());
   auto isSeparator = [&](S32 x, S32 y) {
      ColorI colour;
      bitmap->getColor(U32(x), U32(y), colour);
      return colour == separator;
   };
   S32 y = 0;
   while (y < height)
   {
      // Column 0 alone decides whether a row is a separator row, so each row of cells must begin
      // at the left edge.
      if (isSeparator(0, y))
      {
         y++;
         continue;
      }
      const S32 top = y;
      S32 x = 0;
      while (x < width)
      {
         if (isSeparator(x, top))
         {
            x++;
            continue;
         }
         // The width is measured along the cell's top row and the height down its left column.
         // Separator-coloured pixels further inside therefore do not split it, and neighbours may
         // differ in height.
         const S32 left = x;
         S32 right = left + 1;
         while (right < width && !isSeparator(right, top))
            right++;
         S32 bottom = top + 1;
         while (bottom < height && !isSeparator(left, bottom))
            bottom++;
         mBitmapArrayRects.push_back(RectI(left, top, right - left, bottom - top));
         x = right;
      }
      // The next row of cells starts where the first column meets a separator again, whatever the
      // height of the other cells.
      while (y < height && !isSeparator(0, y))
         y++;
   }
   return mBitmapArrayRects.size();
}

// More cells than needed are accepted. A bitmap that could not be cut counts as 0 cells and logs
// its own error before this one.
bool GuiControlProfile::hasBitmapCells(S32 cells, const char* userClass)
{
   const S32 found = constructBitmapArrayRects();
   if (found >= cells)
      return true;
   Con::errorf("%s - profile %s has %d bitmap cells, needs %d", userClass, getName() ? getName() : "", found,
               cells);
   return false;
}

//------------------------------------------------------------------------------
// The console type: a profile field holds a reference (and keeps the profile alive).

namespace
{
const char* getProfileData(void* dptr, const EnumTable*, U32)
{
   // A null reference and a nameless profile both read as "".
   GuiControlProfile* profile = *static_cast<GuiControlProfile**>(dptr);
   return profile && profile->getName() ? profile->getName() : "";
}

void setProfileData(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // An unknown name, or an argument count other than one, selects the default profile instead of
   // leaving the field unchanged.
   GuiControlProfile* profile = nullptr;
   if (argc != 1 || !Sim::findObject(argv[0], profile))
      Sim::findObject("GuiDefaultProfile", profile);
   GuiControlProfile*& held = *static_cast<GuiControlProfile**>(dptr);
   if (profile == held)
      return;
   // The field already names the new profile when the old one gives up its reference, which may
   // release that profile's font and bitmap.
   GuiControlProfile* previous = held;
   held = profile;
   if (profile)
      profile->incRefCount();
   if (previous)
      previous->decRefCount();
}
} // namespace

void GuiProfileType::registerType()
{
   Con::registerType("GuiProfile", TypeGuiProfile, sizeof(GuiControlProfile*), getProfileData, setProfileData);
}
