// The static sprite's configuration, and the image map and frame it shows.
#include "M2d/sprites/m2dStaticSprite.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dStaticSpriteDatablock);
IMPLEMENT_CONOBJECT(m2dStaticSprite);

void m2dStaticSpriteDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("imageMap", Typem2dImageMapDatablock, Offset(mImageMap, m2dStaticSpriteDatablock));
   addField("frame", TypeS32, Offset(mFrame, m2dStaticSpriteDatablock));
}

void m2dStaticSprite::onRemove()
{
   mImageMap.release();
   Parent::onRemove();
}

void m2dStaticSprite::applyDatablock()
{
   Parent::applyDatablock();
   const auto* config = dynamic_cast<const m2dStaticSpriteDatablock*>(getConfigDatablock());
   if (!config)
      return;
   // The result of setImageMap is not used: if the name or frame is refused, the sprite keeps the
   // picture it had.
   if (config->isValid())
      setImageMap(config->mImageMap, config->mFrame);
   else
      Con::warnf("m2dStaticSprite::onAdd() - m2dStaticSprite Datablock is invalid! (%s)", getIdString());
}

bool m2dStaticSprite::setImageMap(const char* name, S32 frame)
{
   // The datablock's image map name is empty by default, so a datablock that names none passes
   // here without a warning.
   if (!name || !*name)
      return false;
   m2dImageMapDatablock* imageMap = m2dUsableDatablock<m2dImageMapDatablock>(Sim::findObject(name));
   if (!imageMap)
   {
      Con::warnf("m2dStaticSprite::setImageMap() - m2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // The cast lets one comparison reject both ends: −1 becomes 4294967295, so with 4 frames only 0
   // to 3 pass.
   if (U32(frame) >= imageMap->getImageMapFrameCount())
   {
      Con::warnf("m2dStaticSprite::setImageMap() - Invalid Frame #%d for m2dImageMapDatablock Datablock! (%s)", frame,
                 name);
      return false;
   }
   // Stored together, and only after both checks, so a failed call cannot pair a new image map
   // with the old frame.
   mImageMap.hold(imageMap);
   mFrame = U32(frame);
   return true;
}

bool m2dStaticSprite::setFrame(S32 frame)
{
   const m2dImageMapDatablock* imageMap = mImageMap.get();
   if (!imageMap)
   {
      Con::warnf("m2dStaticSprite::setFrame() - Cannot set Frame without existing m2dImageMapDatablock Datablock!");
      return false;
   }
   // Checked against the image map held now, before storing, because addQuad passes mFrame on
   // without a check of its own.
   if (U32(frame) >= imageMap->getImageMapFrameCount())
   {
      Con::warnf("m2dStaticSprite::setFrame() - Invalid Frame #%d for m2dImageMapDatablock Datablock! (%s)", frame,
                 getIdString());
      return false;
   }
   mFrame = U32(frame);
   return true;
}
