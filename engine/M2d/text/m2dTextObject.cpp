// The text object's state and layout: fonts fitted to the screen resolution, the text
// measured in the rendering window's world units and shortened to the maximum width.
#include "M2d/text/m2dTextObject.h"

#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "platform/scriptConversions.h"
#include "platformSDL/videoManager.h"
#include "vgx/gFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Keeps the text object's state and turns text, font and camera scale into a size in world units.
// A new text or script field only marks the layout dirty, while a font change lays out at once.
// layout() needs a rendering window, a text and a font, and stays dirty until it has them. It
// measures in font pixels and multiplies by the camera's scale; mText keeps the full string while
// mDisplayText may be shortened.
IMPLEMENT_CONOBJECT(m2dTextObject);

namespace
{
const EnumTable::Enums gAlignmentEnums[] = {
   {m2dTextObject::AlignLeft, "left"},
   {m2dTextObject::AlignCenter, "center"},
   {m2dTextObject::AlignRight, "right"},
};
const EnumTable gAlignmentTable(3, gAlignmentEnums);

Resource<GFont> createFont(const char* faceName, S32 size)
{
   return GFont::create(faceName, U32(size), Con::getVariable("$GUI::fontCacheDirectory"));
}

/// Fewer than this many characters are dropped whole rather than shortened.
constexpr U32 ShortestShortenedText = 5;
} // namespace

S32 m2dFittedFontSize(S32 requested, const Resolution& resolution)
{
   F64 size = F64(requested);
   if (resolution.w == 1024 && resolution.h == 768)
      size = std::ceil(size * 1.2);
   else if (resolution.w == 1280 && resolution.h == 1024)
      size = std::ceil(size * 1.4);
   // Even sizes only; a size past the S32 range stays at its largest even value.
   S32 fitted = scriptFloatToS32(std::min(size, F64(S32_MAX - 1)));
   // 14 at 1024 x 768 becomes 16.8, then 17, then 18 here; at 1280 x 1024 it becomes 19.6, then
   // 20, and stays.
   if (fitted % 2)
      fitted++;
   return fitted;
}

m2dTextObject::m2dTextObject()
   : mFontName(StringTable->insert("Arial")), mResolution(Video::getResolution())
{
   // Made in the body because mFont is declared before mFontName and mFontSizeInUse; an
   // initialiser for it would read both before they are set.
   mFont = createFont(mFontName, mFontSizeInUse);
}

m2dTextObject::~m2dTextObject() = default;

void m2dTextObject::initPersistFields()
{
   Parent::initPersistFields();
   addField("alignment", TypeEnum, Offset(mAlignment, m2dTextObject), 1, &gAlignmentTable);
   addField("maxWidth", TypeF32, Offset(mMaxWidth, m2dTextObject));
   addField("hasMaxWidth", TypeBool, Offset(mHasMaxWidth, m2dTextObject));
}

void m2dTextObject::onStaticModified(const char* fieldName)
{
   Parent::onStaticModified(fieldName);
   // Fields are registered by offset, with no setter of this class to mark the change.
   mLayoutDirty = true;
}

void m2dTextObject::setText(const char* text)
{
   mText = StringTable->insert(text, true);
   mDisplayText = mText;
   mLayoutDirty = true;
}

void m2dTextObject::setFont(const char* faceName)
{
   // The new name stays even if its font cannot be made, so a later setFontSize tries this face
   // again.
   mFontName = StringTable->insert(faceName);
   Resource<GFont> font = createFont(mFontName, mFontSizeInUse);
   if (font)
      mFont = font;
   // The cover is matched by text pointer alone, so the same text in a new font would otherwise
   // keep its old measurements.
   mTextCoverOf = nullptr;
   layout();
}

void m2dTextObject::setFontSize(S32 size)
{
   // The unfitted size is kept so that readyToDraw can fit it afresh when the resolution no longer
   // equals mResolution. Fitting an already fitted size would enlarge it twice.
   mRequestedFontSize = size;
   mResolution = Video::getResolution();
   mFontSizeInUse = m2dFittedFontSize(size, mResolution);
   mFont = Resource<GFont>();
   mFont = createFont(mFontName, mFontSizeInUse);
   mTextCoverOf = nullptr;
   layout();
}

m2dSceneWindow* m2dTextObject::getRenderWindow() const
{
   m2dSceneGraph* graph = getSceneGraph();
   return graph ? graph->getCurrentRenderWindow() : nullptr;
}

void m2dTextObject::layout()
{
   // Set before the early return, so a layout that cannot run yet is tried again at the next draw.
   mLayoutDirty = true;
   m2dSceneWindow* window = getRenderWindow();
   if (!window || !mText || !mFont)
      return;
   const m2dCameraView& view = window->getCurrentCamera();
   mTextWidth = S32(mFont->getStrWidth(mText));
   mTextHeight = S32(mFont->getHeight());
   mDisplayText = mText;
   // The maximum is in world units: 200 pixels at a scale of 0.1 make 20, which is over a maximum
   // of 10.
   if (mHasMaxWidth && F32(mTextWidth) * view.scaleX > mMaxWidth)
      shortenToFit(view.scaleX);
   // Uses the shortened width, if any. A text dropped whole gives width 0 but keeps the font's
   // height.
   m2dSceneObject::setSize(m2dVector(F32(mTextWidth) * view.scaleX, F32(mTextHeight) * view.scaleY));
   mLayoutDirty = false;
}

void m2dTextObject::shortenToFit(F32 scaleX)
{
   // This empty result stands when the text is too short to shorten or no candidate fits.
   mDisplayText = StringTable->insert("", true);
   mTextWidth = 0;
   const U32 bytes = U32(std::strlen(mText));
   if (utf8CharCount(mText, bytes) < ShortestShortenedText)
      return;
   // Whole characters only, so "..." never follows half of one.
   std::string candidate;
   // Longest candidate first, so the first that fits wins. "Hello" tries "Hell..." down to "H...";
   // the loop ends before a bare "...".
   for (U32 end = utf8PrevCharStart(mText, bytes); end > 0; end = utf8PrevCharStart(mText, end))
   {
      candidate.assign(mText, end);
      candidate += "...";
      const S32 width = S32(mFont->getStrWidth(candidate.c_str()));
      if (F32(width) * scaleX <= mMaxWidth)
      {
         mDisplayText = StringTable->insert(candidate.c_str(), true);
         mTextWidth = width;
         return;
      }
   }
}

// Measures mText, not mDisplayText, so the maximum width has no effect here.
F32 m2dTextObject::getTextSizeX() const
{
   m2dSceneWindow* window = getRenderWindow();
   if (!window || !mText || !mFont)
      return 0.0f;
   return F32(mFont->getStrWidth(mText)) * window->getCurrentCamera().scaleX;
}

F32 m2dTextObject::getTextSizeY() const
{
   m2dSceneWindow* window = getRenderWindow();
   if (!window || !mText || !mFont)
      return 0.0f;
   return F32(mFont->getHeight()) * window->getCurrentCamera().scaleY;
}

F32 m2dTextObject::getCanvasSizeX()
{
   layout();
   m2dSceneWindow* window = getRenderWindow();
   if (!window)
      return 0.0f;
   const m2dVector& position = getPosition();
   const m2dVector corner = position + getPhysics().getSize();
   // Only the x difference counts, so position plus size serves as the far point even though the
   // text may be centred on the position.
   return window->worldToWindowPoint(corner).x - window->worldToWindowPoint(position).x;
}

Point2I m2dTextObject::textOrigin(Alignment alignment, const Point2F& anchor, S32 textWidth, S32 textHeight)
{
   F32 x;
   switch (alignment)
   {
   case AlignRight:
      x = anchor.x - F32(textWidth);
      break;
   case AlignCenter:
      // Halved as a whole number: a width of 31 at anchor 100 starts at 85, where right alignment
      // gives 69.
      x = anchor.x + F32(-(textWidth / 2));
      break;
   default:
      x = anchor.x;
      break;
   }
   // An anchor far outside the window clamps rather than wrapping.
   return Point2I(scriptFloatToS32(x), scriptFloatToS32(anchor.y + F32(-(textHeight / 2))));
}
