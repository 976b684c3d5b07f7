// The text object's script methods.
#include "M2d/scene/m2dStringElements.h"
#include "M2d/text/m2dTextObject.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

namespace
{
/// Reads "R G B A" (each kept to its low 8 bits); warns naming the method when short.
bool colourArgument(const char* method, const char* text, ColorF& colour)
{
   // Checked before anything is written, so a short string leaves the caller's colour as it was.
   // Elements after the fourth are ignored.
   if (m2dGetStringElementCount(text) < 4)
   {
      Con::warnf("m2dTextObject::%s - Color should be in this format: \"R G B A\".", method);
      return false;
   }
   F32 components[4];
   // The mask wraps rather than clamps: 255 gives 1.0, 256 gives 0 and -1 gives 1.0.
   for (U32 i = 0; i < 4; i++)
      components[i] = F32(scriptAtoi(m2dGetStringElement(text, i)) & 0xFF) / 255.0f;
   colour = ColorF(components[0], components[1], components[2], components[3]);
   return true;
}
} // namespace

ConsoleMethod(m2dTextObject, setText, void, 3, 3, "(text) - Sets the string to display.")
{
   object->setText(argv[2]);
}

ConsoleMethod(m2dTextObject, getText, const char*, 2, 2, "() - Returns the Text of the object")
{
   const char* text = object->getText();
   // The text is null until setText has been called; scripts get an empty string instead.
   return text ? text : "";
}

ConsoleMethod(m2dTextObject, setFont, void, 3, 3, "(name) - Sets the font.")
{
   object->setFont(argv[2]);
}

// Sets the requested font size, not the object's world size, which layout() derives from the
// measured text.
ConsoleMethod(m2dTextObject, setSize, void, 3, 3, "(name) - Sets the font size.")
{
   object->setFontSize(scriptAtoi(argv[2]));
}

// The method's name is passed as a string for the warning, and the setter runs only when the
// colour was read, so a malformed argument keeps the old one.
#define M2D_TEXT_COLOUR_METHOD(method, setter, usage)                                    \
   ConsoleMethod(m2dTextObject, method, void, 3, 3, usage)                               \
   {                                                                                      \
      ColorF colour;                                                                      \
      if (colourArgument(#method, argv[2], colour))                                       \
         object->setter(colour);                                                          \
   }

// Colours do not affect the measured size, so none of these asks for a new layout. A banner or
// border with alpha above 0 makes getRenderRunKey return null, and the object is then drawn on its
// own.
M2D_TEXT_COLOUR_METHOD(setFontColor, setFontColor, "(R/G/B/A) - Sets the font color.")
M2D_TEXT_COLOUR_METHOD(setShadowColor, setShadowColor, "(R/G/B/A) - Sets the shadow color (set alpha to 0 to disable).")
M2D_TEXT_COLOUR_METHOD(setBorderColor, setBorderColor, "(R/G/B/A) - Sets the border color (set alpha to 0 to disable).")
M2D_TEXT_COLOUR_METHOD(setBannerColor, setBannerColor, "(R/G/B/A) - Sets the banner color (set alpha to 0 to disable).")

ConsoleMethod(m2dTextObject, setShadowOffset, void, 3, 3, "(name) - Sets the font offset.")
{
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dTextObject::setShadowOffset - Offset should be in this format: \"X Y\".");
      return;
   }
   // The offset is in text pixels, added to the text's origin at draw time, so it does not scale
   // with the zoom and needs no new layout.
   object->setShadowOffset(Point2I(scriptAtoi(m2dGetStringElement(argv[2], 0)),
                                   scriptAtoi(m2dGetStringElement(argv[2], 1))));
}

ConsoleMethod(m2dTextObject, getTextSizeX, F32, 2, 2, "getTextSizeX();")
{
   return object->getTextSizeX();
}

ConsoleMethod(m2dTextObject, getTextSizeY, F32, 2, 2, "getTextSizeY();")
{
   return object->getTextSizeY();
}

// Unlike the two getters above, this lays the text out first, so calling it can change the
// object's size and display text.
ConsoleMethod(m2dTextObject, getCanvasSizeX, F32, 2, 2, "getCanvasSizeX();")
{
   return object->getCanvasSizeX();
}
