// The quad batch: which quads share a draw, what each draw hands GL, and the colour it
// leaves current.
#include "vgx/vgxQuadBatch.h"

#include "vgx/textureTestSupport.h"

#include <string>
#include <vector>

using namespace morvel::test;

namespace
{
class VgxQuadBatchTest : public TextureTest
{
protected:
   static VgxQuadState state(U32 texture, bool blend = true)
   {
      VgxQuadState s;
      s.texture = texture;
      s.blend = blend;
      return s;
   }
   /// A unit quad at (x, 0).
   static void addQuadAt(VgxQuadBatch& batch, F32 x, const ColorF& colour = ColorF(1, 1, 1, 1))
   {
      const Point2F corners[4] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
      const Point2F texCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      batch.addQuad(corners, texCoords, colour);
   }
   /// The left edge of each quad of each draw.
   std::vector<std::vector<double>> drawnQuads() const
   {
      std::vector<std::vector<double>> draws;
      for (const GLCall& draw : gl.named("glDrawArrays"))
      {
         EXPECT_EQ(draw.arg(0), GL_QUADS);
         draws.emplace_back();
         for (size_t v = 0; v < draw.data.size(); v += 32)
            draws.back().push_back(draw.data[v]);
      }
      return draws;
   }
};

TEST_F(VgxQuadBatchTest, QuadsUnderOneStateShareADrawInTheirOrder)
{
   // Each step: 'A'/'B' uses the state of texture 1/2, '0' the state without a texture,
   // 'f' forgets the state; each use adds a quad at the next x.
   const struct
   {
      const char* steps;
      const char* answers; // useState's answers, one per use
      std::vector<std::vector<double>> draws;
   } cases[] = {
      {"AAA", "tff", {{0, 1, 2}}},
      {"AABA", "tftt", {{0, 1}, {2}, {3}}},
      {"00", "tt", {{0}, {1}}},
      {"AfA", "tt", {{0}, {1}}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.steps);
      gl.clear();
      std::string answers;
      {
         VgxQuadBatch batch;
         F32 x = 0;
         for (const char* step = c.steps; *step; ++step)
         {
            if (*step == 'f')
            {
               batch.forgetState();
               continue;
            }
            const U32 texture = *step == 'A' ? 1 : (*step == 'B' ? 2 : 0);
            answers += batch.useState(state(texture)) ? 't' : 'f';
            addQuadAt(batch, x++);
         }
      }
      EXPECT_EQ(answers, c.answers);
      EXPECT_EQ(drawnQuads(), c.draws);
   }
   // Blending on and off are different states.
   VgxQuadBatch batch;
   EXPECT_TRUE(batch.useState(state(1, true)));
   EXPECT_TRUE(batch.useState(state(1, false)));
   EXPECT_FALSE(batch.useState(state(1, false)));
}

TEST_F(VgxQuadBatchTest, ColoursGoAsGivenAndTheLastStaysCurrent)
{
   {
      VgxQuadBatch batch;
      batch.useState(state(1));
      addQuadAt(batch, 0, ColorF(0.25f, 0.5f, 0.75f, 1.0f));
      addQuadAt(batch, 1, ColorF(0.1f, 0.2f, 0.3f, 0.4f));
      const Point2F corners[4] = {{5, 6}, {7, 6}, {7, 8}, {5, 8}};
      const Point2F texCoords[4] = {{0.5f, 0.25f}, {1, 0.25f}, {1, 1}, {0.5f, 1}};
      batch.addQuad(corners, texCoords, ColorI(10, 20, 30, 40));
   }
   // Float and byte colours never share a draw.
   const std::vector<GLCall> draws = gl.named("glDrawArrays");
   ASSERT_EQ(draws.size(), 2u);
   const std::vector<GLCall> colourArrays = gl.named("glColorPointer");
   ASSERT_EQ(colourArrays.size(), 2u);
   EXPECT_EQ(colourArrays[0].arg(1), GL_FLOAT);
   EXPECT_EQ(colourArrays[1].arg(1), GL_UNSIGNED_BYTE);
   // Vertex 4 of the first draw (x, y, s, t, r, g, b, a) is the second quad's first corner.
   const std::vector<double> second(draws[0].data.begin() + 32, draws[0].data.begin() + 40);
   EXPECT_EQ(second, (std::vector<double>{1, 0, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f}));
   EXPECT_EQ(draws[1].data, (std::vector<double>{5, 6, 0.5, 0.25, 10, 20, 30, 40, 7, 6, 1, 0.25, 10, 20, 30, 40,
                                                 7, 8, 1, 1, 10, 20, 30, 40, 5, 8, 0.5, 1, 10, 20, 30, 40}));
   const std::vector<GLCall> floatColour = gl.named("glColor4f");
   ASSERT_EQ(floatColour.size(), 1u);
   EXPECT_EQ(floatColour[0].args, (std::vector<double>{0.1f, 0.2f, 0.3f, 0.4f}));
   EXPECT_EQ(gl.sequence().back(), "glColor4ub");
   EXPECT_EQ(gl.named("glColor4ub").back().args, (std::vector<double>{10, 20, 30, 40}));
}
} // namespace
