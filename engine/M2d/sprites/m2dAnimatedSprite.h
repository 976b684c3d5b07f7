#pragma once
// m2dAnimatedSprite: a scene object that shows a frame animation. It advances its
// animation controller with the scene's time, draws the current frame over its corners
// and calls the script back once ("onAnimationEnd") when an animation it started has
// finished. m2dAnimatedSpriteDatablock names the animation started when it is added.
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneObjectDatablock.h"

class VgxQuadBatch;

class m2dAnimatedSpriteDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:
   static void initPersistFields();

   const char* mStartAnimation = "";

   DECLARE_CONOBJECT(m2dAnimatedSpriteDatablock);
};

class m2dAnimatedSprite : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   bool onAdd() override;
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   const void* getRenderRunKey() override;
   void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view) override;
   /// The sprite's "2DAS" block (whether the end was reported, then the controller's
   /// "2DAC" level) follows the scene object's.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   /// Both start an animation whose end is reported once.
   bool playAnimation(const char* name, bool autoRestore);
   bool playDynamicAnimation(const char* imageMapName, const char* frameList, F32 animationTime, bool cycle,
                             bool randomStart, bool autoRestore);
   /// Ends the animation where it is; its end is reported at the next update unless it
   /// was reported already.
   void stopAnimation() { mController.stopAnimation(); }

   const m2dAnimationController& getController() const { return mController; }
   bool isEndReported() const { return mEndReported; }
   /// Adds the sprite's current frame to `batch`; false without a texture.
   bool addQuad(VgxQuadBatch& batch);

   DECLARE_CONOBJECT(m2dAnimatedSprite);

private:
   friend struct m2dAnimatedSpriteStreamBody;

   m2dAnimationController mController;
   bool mEndReported = true;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DAS"), 4};
};
