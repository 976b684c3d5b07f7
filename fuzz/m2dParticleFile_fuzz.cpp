// Any bytes read as an effect file (first byte even) or an emitter file (odd) into an
// effect of a scene that has image maps and an animation; the effect then plays,
// updates, draws to the recording GL table, runs for some seconds within the scene's
// particle bound (m2dSceneRun) and is deleted.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "harness/consoleStartup.h"
#include "harness/recordingGL.h"
#include "harness/scratchDir.h"
#include "m2dSceneRun.h"
#include "vgx/bitmapResources.h"
#include "vgx/gTexManager.h"
#include "vgx/imageFiles.h"

#include <cstdint>
#include <vector>

namespace
{
ScratchDir& scratchDir()
{
   static ScratchDir dir;
   return dir;
}

m2dSceneGraph* startScene()
{
   static morvel::test::RecordingGL gl;
   ScratchDir& dir = scratchDir();
   morvel::test::startConsole();
   ResourceManager::create();
   registerBitmapResourceTypes();
   TextureManager::create();
   dir.writeFile("cells.png", imagefiles::writeWith(imagefiles::patternBitmap(64, 16, GBitmap::RGB),
                                                    &GBitmap::writePNG));
   Sim::init();
   m2dSceneRun::setParticleBound();
   Con::evaluate("datablock m2dImageMapDatablock(Cells) { mode = CELL; textureName = \"cells\"; cellWidth = 16; "
                 "cellHeight = 16; };"
                 "datablock m2dAnimationDatablock(Spin) { imageMap = Cells; animationFrames = \"0 1 2 3\"; "
                 "animationTime = 1; animationCycle = true; };");
   m2dSceneGraph* graph = new m2dSceneGraph;
   graph->registerObject();
   return graph;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ScratchDirScope inside(scratchDir());
   static m2dSceneGraph* graph = startScene();
   if (size == 0)
      return 0;
   m2dParticleEffect* effect = new m2dParticleEffect;
   if (!effect->registerObject())
   {
      delete effect;
      return 0;
   }
   graph->addToScene(effect);
   effect->setSize(m2dVector(10.0f, 10.0f));
   effect->addEmitter();

   std::vector<U8> bytes(data + 1, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   Vector<m2dSceneObject*> none;
   if (data[0] % 2 == 0)
      effect->loadStream(stream, graph, none, true);
   else if (effect->getEmitterCount() > 0)
      effect->getEmitter(0)->loadStream(stream, graph, none, true);

   // A loaded life mode may end the effect during an update.
   SimObjectPtr<m2dParticleEffect> alive(effect);
   const RectF view(-50.0f, -50.0f, 100.0f, 100.0f);
   effect->playEffect(false);
   for (int i = 0; i < 4 && !alive.isNull() && !alive->isRemoved(); i++)
   {
      graph->onUpdateScene(0.05f);
      if (!alive.isNull() && !alive->isRemoved())
         alive->renderObject(view, view);
   }
   if (!alive.isNull() && !alive->isRemoved())
      m2dSceneRun::run(*graph, {1.0f, 2.0f, 4.0f});
   if (!alive.isNull() && !alive->isRemoved())
      alive->deleteObject();
   graph->onUpdateScene(0.05f);
   morvel::test::RecordingGL::current()->clear();
   return 0;
}
