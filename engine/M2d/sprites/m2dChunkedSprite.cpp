// The chunked sprite's configuration, the image it shows and its repeats.
#include "M2d/sprites/m2dChunkedSprite.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

// Sets up the chunked sprite from its configuration datablock. onAdd passes the configured image
// name and repeats through the same setters that other callers use, so the same checks apply. The
// image is held from setChunkedImage until another replaces it or onRemove releases it.
IMPLEMENT_CO_DATABLOCK_V1(m2dChunkedSpriteDatablock);
IMPLEMENT_CONOBJECT(m2dChunkedSprite);

void m2dChunkedSpriteDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef m2dChunkedSpriteDatablock Self;
   addField("chunkedImage", TypeString, Offset(mChunkedImage, Self));
   addField("repeatX", TypeS32, Offset(mRepeatX, Self));
   addField("repeatY", TypeS32, Offset(mRepeatY, Self));
}

bool m2dChunkedSprite::onAdd()
{
   if (!Parent::onAdd())
      return false;
   const auto* config = dynamic_cast<const m2dChunkedSpriteDatablock*>(getConfigDatablock());
   // The cast also gives null for a configuration of another kind; the sprite is then added with
   // its current image and repeats.
   if (!config)
      return true;
   // An invalid configuration only warns, and the sprite is still added.
   if (config->isValid())
   {
      setChunkedImage(config->mChunkedImage);
      setRepeat(config->mRepeatX, config->mRepeatY);
   }
   else
      Con::warnf("m2dChunkedSprite::onAdd() - m2dChunkedSprite Datablock is invalid! (%s)", getIdString());
   return true;
}

void m2dChunkedSprite::onRemove()
{
   Parent::onRemove();
   mChunkedImage.release();
}

bool m2dChunkedSprite::setChunkedImage(const char* name)
{
   if (!name || !*name)
      return false;
   m2dChunkedImageDatablock* image = m2dUsableDatablock<m2dChunkedImageDatablock>(Sim::findObject(name));
   if (!image)
   {
      Con::warnf("m2dChunkedSprite::setChunkedImage() - m2dChunkedImageDatablock Datablock is invalid! (%s)",
                 getIdString());
      return false;
   }
   // Reached only with a usable datablock, so a bad name never displaces the held image.
   mChunkedImage.hold(image);
   return true;
}

namespace
{
// Limits the value while it is still signed, as -1 cast to U32 would be 4294967295. So 0 gives 1,
// 300 gives 256 and 3 stays 3.
U32 checkedRepeat(S32 value)
{
   if (value < 1)
   {
      Con::warnf("m2dChunkedSprite::setRepeat() - Repeats cannot be less than one!");
      return 1;
   }
   if (value > m2dChunkedSprite::MaxRepeat)
   {
      Con::warnf("m2dChunkedSprite::setRepeat() - Repeats cannot be more than %d!", m2dChunkedSprite::MaxRepeat);
      return m2dChunkedSprite::MaxRepeat;
   }
   return U32(value);
}
} // namespace

void m2dChunkedSprite::setRepeat(S32 x, S32 y)
{
   // Each direction is limited separately, so one bad value does not affect the other.
   mRepeatX = checkedRepeat(x);
   mRepeatY = checkedRepeat(y);
}
