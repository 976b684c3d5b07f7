#pragma once
// The cue-ball spin picker: a disk on which the player places the point where the cue
// strikes. The point goes to $cueEnglish in canvas coordinates; its direction from the
// centre (degrees counter-clockwise from the right) and its distance (a share of the
// radius) are read by script.
#include "gui/core/guiControl.h"
#include "vgx/gTexManager.h"

class GuiPoolEnglishCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPoolEnglishCtrl();
   static void initPersistFields();

   void inspectPostApply() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   /// Back to the centre: angle 0, length 0.
   void resetEnglish();
   /// Places the spin point at a local point; a point outside the disk is ignored.
   void setEnglishPoint(const Point2I& local);
   const Point2I& getSpinPoint() const { return mSpinPoint; }
   /// The spin point in canvas coordinates, "x y", in a console return buffer.
   const char* getEnglishText() const;
   F32 getAngle() const { return mAngle; }
   F32 getLength() const { return mLength; }

   DECLARE_CONOBJECT(GuiPoolEnglishCtrl);

private:
   bool takesMouse() const { return mActive && mAwake && mVisible; }

   const char* mColourBallName;
   const char* mGreyBallName;
   const char* mTickName;
   TextureHandle mColourBall;
   TextureHandle mGreyBall;
   TextureHandle mTick;
   Point2I mCentre;
   Point2I mHalfTick;
   Point2I mSpinPoint;
   F32 mAngle;
   F32 mLength;
};
