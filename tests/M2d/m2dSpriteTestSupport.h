#pragma once
// Fixture of the sprite, scroller and animation tests: the object model and the texture
// manager under a recording GL table, a CELL image map of four 16 × 16 frames
// ("Cells"), a FULL one ("Whole") and a scene graph to add objects to; the textured
// quads drawn are read back from the recording.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/objects/simBase.h"
#include "math/mRandom.h"
#include "vgx/textureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

/// One corner of a textured quad as drawn: texture point, then world point.
struct M2dTexturedVertex
{
   F32 s, t, x, y;
};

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
      object->setModStaticFields(true);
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

   /// A chunked image of 600 x 300 pixels ("Big": 3 x 2 chunks).
   void addBigChunkedImage()
   {
      writeImage("big.png", imagefiles::patternBitmap(600, 300, GBitmap::RGB), &GBitmap::writePNG);
      run("datablock m2dChunkedImageDatablock(Big) { textureName = \"big\"; };");
   }

   /// Places the object (size and position) and brings its corners up to date.
   static void place(m2dSceneObject* object, const m2dVector& position, const m2dVector& size)
   {
      object->setSize(size);
      object->setPosition(position);
      object->updateSpatialConfig(false);
   }

   /// Every GL_QUADS block recorded, and every quad of a GL_QUADS array draw, as its
   /// corners in order.
   std::vector<std::vector<M2dTexturedVertex>> texturedQuads() const
   {
      std::vector<std::vector<M2dTexturedVertex>> quads;
      F32 s = 0.0f, t = 0.0f;
      for (const morvel::test::GLCall& call : gl.calls)
      {
         if (call.name == "glDrawArrays" && call.arg(0) == GL_QUADS)
         {
            // Each vertex: x, y, s, t, r, g, b, a.
            for (size_t v = 0; v + 8 <= call.data.size(); v += 8)
            {
               if (v % 32 == 0)
                  quads.emplace_back();
               quads.back().push_back({F32(call.data[v + 2]), F32(call.data[v + 3]), F32(call.data[v]),
                                       F32(call.data[v + 1])});
            }
         }
         else if (call.name == "glBegin")
            quads.emplace_back();
         else if (call.name == "glTexCoord2f")
         {
            s = F32(call.arg(0));
            t = F32(call.arg(1));
         }
         else if (call.name == "glVertex2f" && !quads.empty())
            quads.back().push_back({s, t, F32(call.arg(0)), F32(call.arg(1))});
      }
      return quads;
   }

   m2dSceneGraph* graph = nullptr;
};
