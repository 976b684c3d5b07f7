#pragma once
// m2dActiveTile: content of a tile that is an object of its own rather than a picture.
// The tile map gives it an update every scene update, a draw call for every cell it
// fills and a reset call, and saves it with its layer ("2DAT", a level without a
// body). The class itself only occupies its cell; derived classes give tiles their
// behaviour through the three hooks. An m2dActiveTileDatablock may configure it.
#include "M2d/scene/m2dBaseDatablock.h"
#include "M2d/files/m2dStreamScheme.h"
#include "console/objects/simObject.h"
#include "math/mRect.h"

struct m2dSceneStats;

class m2dActiveTileDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dActiveTileDatablock() : m2dBaseDatablock(true) {}

   DECLARE_CONOBJECT(m2dActiveTileDatablock);
};

class m2dActiveTile : public SimObject
{
   typedef SimObject Parent;

public:
   /// Fails for a datablock that is set but not a valid one.
   bool onAdd() override;

   virtual void resetTile() {}
   virtual void updateTile(F32 /*sceneTime*/, F32 /*elapsed*/, m2dSceneStats& /*stats*/) {}
   /// The quad is the cell's four world corners.
   virtual void renderTile(const RectF& /*view*/, const RectF& /*clip*/, const m2dVector* /*quad*/) {}
   virtual bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   virtual bool saveStream(Stream& stream, U32 serial, U32 index);

   m2dActiveTileDatablock* getDatablock() const { return mDatablock; }
   void setDatablock(m2dActiveTileDatablock* datablock) { mDatablock = datablock; }

   DECLARE_CONOBJECT(m2dActiveTile);

private:
   SimObjectPtr<m2dActiveTileDatablock> mDatablock;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DAT"), 1};
};
