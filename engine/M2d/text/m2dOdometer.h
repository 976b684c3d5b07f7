#pragma once
// m2dOdometer: a number on seven rolling digit wheels inside a frame picture, like a
// mechanical counter. Given a destination, the rightmost wheel spins and every turn
// counts one; near the end of each turn it carries into the next wheel, which rolls
// on to its next digit and carries in turn.
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "core/tVector.h"

class VgxQuadBatch;
struct VgxDrawBox;

/// One wheel; positions are offsets in texture coordinates of the digit column.
struct OdometerDigit
{
   bool rolling = false;
   S32 value = 0;
   F32 position = 0.0f;
   F32 target = 0.0f;
};

class m2dOdometer : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   enum : U32
   {
      WheelCount = 7,
      /// Wheels 1 up show the number's last digits, at most this many.
      ShownDigits = 6,
   };

   ~m2dOdometer() override;
   bool onAdd() override;
   void onRemove() override;
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   const void* getRenderRunKey() override;
   bool getRenderFootprint(VgxDrawBox& box) override;
   void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view) override;

   /// Which picture an image map becomes.
   enum class Image
   {
      Frame,
      DigitW,
      DigitB,
   };
   /// Holds one lock on the new image map; false, changing nothing, for anything that
   /// is not a valid image map.
   bool setImage(Image image, SimObject* imageMap);
   /// Needs both digit images. Sets the destination, and unless destinationOnly puts
   /// the counter at rest on n.
   void setNumber(S32 n, bool destinationOnly);

   S32 getCurrentNumber() const { return mCurrentNumber; }
   S32 getDestination() const { return mDestination; }
   /// Empty outside a scene.
   const Vector<OdometerDigit>& getWheels() const { return mWheels; }

   DECLARE_CONOBJECT(m2dOdometer);

private:
   void initDigits();
   /// The top of the digit's frame in digit image B.
   F32 digitTop(S32 digit) const;
   /// The wheel starts rolling on to its next digit.
   void startRoll(OdometerDigit& wheel);
   void rollDigit(U32 index, F32 elapsed);
   /// The draws of an odometer in their order: the frame, the first wheel (digit image
   /// B) and the other wheels (digit image W).
   enum class DrawPart
   {
      Frame,
      FirstWheel,
      OtherWheels,
   };
   bool hasDigits() const;
   /// The image the part is drawn with; null when it is not drawn.
   const m2dImageMapDatablock* partImage(DrawPart part) const;
   /// The quad of each wheel a wheel part draws and the part of its digit column it
   /// shows, handed to visit(corners, region).
   template <class Visit> void forEachWheelQuad(DrawPart part, Visit visit) const;
   void addPart(VgxQuadBatch& batch, DrawPart part);
   /// Where the part's quads lie, in world units.
   VgxDrawBox partBox(DrawPart part) const;
   /// Texturing off and the digit columns clamped again after the draws, then the
   /// scene object's own drawing.
   void finishDraw(const RectF& view, const RectF& clip);
   SimObjectPtr<m2dImageMapDatablock>& imageSlot(Image image);
   void releaseImages();

   // Weak: a script may delete an image map while the odometer shows it.
   SimObjectPtr<m2dImageMapDatablock> mFrameImage;
   SimObjectPtr<m2dImageMapDatablock> mDigitImageW;
   SimObjectPtr<m2dImageMapDatablock> mDigitImageB;
   Vector<OdometerDigit> mWheels;
   S32 mCurrentNumber = 0;
   S32 mDestination = 0;
};
