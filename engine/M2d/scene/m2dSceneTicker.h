#pragma once
// m2dSceneTicker: advances every scene graph once per time event of the application.
// One ticker is made at start-up; it is registered with the object model only while a
// scene graph exists. It holds the simulation's pause flag: a paused simulation stops
// every graph but those that ask to be updated anyway.
#include "core/tVector.h"
#include "sim/gameBase.h"

class m2dSceneGraph;

class m2dSceneTicker : public GameBase
{
   typedef GameBase Parent;

public:
   /// Start-up: makes the one ticker (again after destroy).
   static void create();
   static void destroy();
   /// The ticker; null before create.
   static m2dSceneTicker* get();

   /// What a game built on the scenes does around each frame's step (the pool its ball
   /// sounds): `beforeFrame` before the frame's simulation events run, `afterScenes` once
   /// the scenes stepped unpaused. Null entries do nothing; the game installs its own.
   struct FrameHooks
   {
      void (*beforeFrame)() = nullptr;
      void (*afterScenes)() = nullptr;
   };
   static void setFrameHooks(const FrameHooks& hooks);
   /// The frame's start: runs `beforeFrame`.
   static void beginFrame();
   /// The frame's scene step: the ticker's advanceTime (nothing without a ticker), then
   /// `afterScenes` when it advanced; true when it advanced.
   static bool advanceScenes(F32 elapsed);

   /// Script cannot make another: the application advances only the one.
   bool onAdd() override;

   /// Updates every graph by the elapsed seconds (those that update while paused even
   /// then); true when the simulation is not paused. The first call of the process
   /// advances nothing.
   virtual bool advanceTime(F32 elapsed);

   /// Registers the ticker when it is not yet.
   void addSceneGraph(m2dSceneGraph* graph);
   /// Unregisters the ticker when no graph is left.
   void removeSceneGraph(m2dSceneGraph* graph);

   void setSimPaused(bool paused) { mSimPaused = paused; }
   bool isSimPaused() const { return mSimPaused; }

   DECLARE_CONOBJECT(m2dSceneTicker);

private:
   Vector<m2dSceneGraph*> mGraphs;
   bool mSkipFirst = true;
   bool mSimPaused = false;
};
