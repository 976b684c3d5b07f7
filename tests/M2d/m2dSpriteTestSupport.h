#pragma once
// Fixture of the sprite, scroller and animation tests: the object model and the texture
// manager under a recording GL table, a CELL image map of four 16 × 16 frames
// ("Cells"), a FULL one ("Whole") and a scene graph to add objects to.
#include "M2d/m2dSceneGraph.h"
#include "console/objects/simBase.h"
#include "math/mRandom.h"
#include "vgx/textureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

class M2dSpriteTest : public morvel::test::TextureTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      gSceneRandom.setSeed(1376);
      writeImage("cells.png", imagefiles::patternBitmap(64, 16, GBitmap::RGB), &GBitmap::writePNG);
      writeImage("whole.png", imagefiles::patternBitmap(32, 32, GBitmap::RGB), &GBitmap::writePNG);
      run("datablock m2dImageMapDatablock(Cells) { mode = CELL; textureName = \"cells\"; cellWidth = 16; "
          "cellHeight = 16; };"
          "datablock m2dImageMapDatablock(Whole) { mode = FULL; textureName = \"whole\"; };");
      graph = new m2dSceneGraph;
      graph->registerObject();
   }
   void TearDown() override
   {
      graph->deleteObject();
      Sim::shutdown();
   }

   static std::string run(const std::string& script) { return Con::evaluate(script.c_str()); }

   /// Registers an object of class T in the scene (its datablock named by config).
   template <class T>
   T* add(const char* config = nullptr)
   {
      T* object = new T;
      if (config)
         object->setDataField(StringTable->insert("config"), nullptr, config);
      if (!object->registerObject())
      {
         delete object;
         return nullptr;
      }
      graph->addToScene(object);
      return object;
   }

   size_t countMessages(const std::string& part) const
   {
      const std::vector<std::string> texts = capture.texts();
      return size_t(std::count_if(texts.begin(), texts.end(),
                                  [&](const std::string& text) { return text.find(part) != std::string::npos; }));
   }

   m2dSceneGraph* graph = nullptr;
};
