#pragma once
// A text field for a number in a range, with up and down arrows at its right edge:
// a click steps by the increment, holding an arrow repeats faster and faster, and a
// drag above or below the field changes the value at a speed set by the distance.
// Every value set is clamped to the range and shown through a printf-style format.
#include "gui/controls/guiTextEditCtrl.h"

class GuiTextEditSliderCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   /// Width of the arrow column.
   static constexpr S32 ArrowColumnWidth = 14;
   /// Holding an arrow repeats after this long, and speeds up each time it passes again.
   static constexpr U32 RepeatInterval = 750;
   /// The most characters a formatted value shows.
   static constexpr U32 MaxValueChars = 19;

   enum ArrowState : S32
   {
      ArrowNone = 0,
      ArrowDragging = 1,
      ArrowUpHeld = 2,
      ArrowDownHeld = 3,
   };

   GuiTextEditSliderCtrl();
   static void initPersistFields();

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   /// Parses the text as a number, clamps it and shows it formatted.
   void setText(const char* text) override;

   F32 getValue() const { return mValue; }
   F32 getRate() const { return mRate; }
   S32 getArrowState() const { return mArrowState; }

   /// True for a format with exactly one floating conversion (flags, width and
   /// precision of at most three digits, e, f or g in either case) besides any "%%".
   static bool isValidFormat(const char* format);

   DECLARE_CONOBJECT(GuiTextEditSliderCtrl);

private:
   void clampAndShow();
   /// The field's format when valid, else the default (warned about once per format).
   const char* effectiveFormat();
   /// The repeat of a held arrow or an outside drag, once per frame.
   void repeatStep();
   void drawArrows(Point2I offset);

   Point2F mRange;
   F32 mIncrement;
   F32 mValue;
   F32 mAccumulator; ///< fractional steps gathered while repeating
   F32 mRate;        ///< steps per frame while repeating, -1 .. 1
   const char* mFormat;
   const char* mCheckedFormat; ///< the format last checked
   bool mFormatValid;
   U32 mPressTime;
   S32 mArrowState;
};
