// The scene graph's own stream "2DSG" (version 2): its container set-up, sorting, clock,
// constant force and physics settings.
#include "M2d/scene/m2dSceneGraph.h"

/// Reads and writes the graph's block; a friend of m2dSceneGraph.
struct m2dSceneGraphStreamBody
{
   // Holds every value of the block, in stream order. Load reads into it completely before
   // touching the graph, and save fills it by position, so a member added or moved here must be
   // matched in the initialiser in save.
   struct Fields
   {
      F32 binSize;
      S32 binCount;
      bool useLayerSorting;
      bool lastInFrontSorting;
      S32 nextDrawOrderKey;
      F32 sceneTime;
      bool scenePaused;
      m2dVector constantForce;
      bool gravitic;
      F32 physicsLimitFPS;
      F32 physicsTargetFPS;
      S32 physicsMaxIterations;
   };

   // One field list serves both directions: save passes a writer with const fields, load a reader
   // with writable ones, so the two cannot disagree on order or type. Changing the chain changes
   // the layout of the stream.
   template <class Transfer, class FieldSet>
   static void transfer(Transfer& io, FieldSet& f)
   {
      io(f.binSize)(f.binCount)(f.useLayerSorting)(f.lastInFrontSorting)(f.nextDrawOrderKey)(f.sceneTime);
      io(f.scenePaused)(f.constantForce)(f.gravitic)(f.physicsLimitFPS)(f.physicsTargetFPS)(f.physicsMaxIterations);
   }

   static bool save(m2dSceneGraph& graph, Stream& stream, U32, U32)
   {
      m2dSceneContainer& container = graph.mContainer;
      // Filled by position, so two neighbouring bools or floats swapped by mistake would still
      // compile and be written under each other's place.
      const Fields f{container.getBinSize(),     S32(container.getBinCount()), graph.mUseLayerSorting,
                     graph.mLastInFrontSorting,  graph.mNextDrawOrderKey,      graph.mSceneTime,
                     graph.mScenePaused,         graph.mConstantForce,         graph.mConstantForceGravitic,
                     graph.mPhysicsLimitFPS,     graph.mPhysicsTargetFPS,      graph.mPhysicsMaxIterations};
      m2dFieldWriter out(stream);
      transfer(out, f);
      return out.ok();
   }

   static bool load(m2dSceneGraph& graph, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
   {
      Fields f{};
      m2dFieldReader in(stream);
      transfer(in, f);
      // A failed read ends here with the graph untouched: its old bins, objects and clock stay.
      if (!in.ok())
         return false;
      // The container checks the bin set-up; deleting the objects runs their callbacks,
      // which may delete the graph.
      graph.initialise(f.binSize, f.binCount, f.useLayerSorting, f.lastInFrontSorting);
      // A graph that those callbacks removed takes none of the remaining fields, and the load
      // reports failure.
      if (graph.isRemoved())
         return false;
      // Assigned after initialise so that the streamed values have the last word over whatever it
      // sets.
      graph.mNextDrawOrderKey = f.nextDrawOrderKey;
      graph.mSceneTime = f.sceneTime;
      graph.mScenePaused = f.scenePaused;
      graph.setConstantForce(f.constantForce, f.gravitic);
      graph.mPhysicsLimitFPS = f.physicsLimitFPS;
      graph.mPhysicsTargetFPS = f.physicsTargetFPS;
      graph.mPhysicsMaxIterations = f.physicsMaxIterations;
      return true;
   }
};

namespace
{
const m2dStreamHandler<m2dSceneGraph> SceneGraphHandlers[] = {
   {2, false, &m2dSceneGraphStreamBody::load, &m2dSceneGraphStreamBody::save},
};
const m2dStreamTable<m2dSceneGraph> SceneGraphStreamTable{"m2dSceneGraph", SceneGraphHandlers};
} // namespace

bool m2dSceneGraph::saveStream(Stream& stream, U32 serial, U32 index)
{
   // The serial and index matter only to the helper; the body's save ignores both.
   return m2dSaveStreamOnce(SceneGraphStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dSceneGraph::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   // The body's load likewise ignores the graph, object list and copy flag passed on here.
   return m2dLoadStreamLevel(SceneGraphStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
