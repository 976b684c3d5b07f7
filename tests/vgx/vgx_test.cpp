/*
 * Checks drawing calls by running them against a recorded GL and comparing the logged calls and
 * their arguments with numbers worked out by hand. A base fixture resets the window size, bitmap
 * modulation and anchor colour, which outlive a single draw, and turns the log into vertex blocks
 * and on/off states. A derived fixture adds a fake font with known glyph metrics, so that pen
 * advances and quad corners can be predicted. Tests clear the log between cases, since the lookups
 * search all that was recorded since the last clear.
 */
#include "vgx/vgx.h"

#include "math/mMathFn.h"
#include "platformSDL/windowCreation.h"
#include "vgx/gFontTestSupport.h"
#include "vgx/textureTestSupport.h"

#include <string>

using namespace morvel::test;

namespace
{
class DrawingTest : public TextureTest
{
protected:
   DrawingTest()
   {
      // The clip-rectangle test relies on the height of 600, because its expected viewport is
      // measured from the window's bottom edge.
      Platform::setWindowSize(800, 600);
      vgxClearBitmapModulation();
      vgxSetTextAnchorColor(ColorF(1, 1, 1, 1));
   }

   /// The vertices of every glBegin/glEnd block of a mode, block by block.
   std::vector<std::vector<std::pair<double, double>>> blocks(GLenum mode) const
   {
      // Vertices are kept only while the open block has the requested mode. A matching block
      // without vertices still adds an empty entry, so the result also shows how many blocks there
      // were.
      std::vector<std::vector<std::pair<double, double>>> found;
      bool inside = false;
      for (const GLCall& call : gl.calls)
      {
         if (call.name == "glBegin")
         {
            inside = call.arg(0) == mode;
            if (inside)
               found.emplace_back();
         }
         else if (call.name == "glEnd")
            inside = false;
         else if (inside && call.name == "glVertex2f")
            found.back().emplace_back(call.arg(0), call.arg(1));
      }
      return found;
   }
   // Replays the logged switches of one capability; the last one wins. A capability that was not
   // touched since the last clear reads as off.
   bool enabled(GLenum cap) const
   {
      bool on = false;
      for (const GLCall& call : gl.calls)
         if ((call.name == "glEnable" || call.name == "glDisable") && call.arg(0) == cap)
            on = call.name == "glEnable";
      return on;
   }
};

using Points = std::vector<std::pair<double, double>>;
} // namespace

TEST_F(DrawingTest, SolidShapesUsePixelCentresAndLeaveBlendingOn)
{
   const ColorI red(255, 0, 0, 128);
   vgxDrawLine(0, 0, 3, 0, red);
   EXPECT_EQ(blocks(GL_LINES), std::vector<Points>{Points({{0.5, 0.5}, {3.5, 0.5}})});
   // GL's line rasterisation leaves out the final pixel of a segment, so the end point is expected
   // again as a point of its own.
   EXPECT_EQ(blocks(GL_POINTS), std::vector<Points>{Points({{3.5, 0.5}})});
   EXPECT_EQ(gl.named("glColor4ub")[0].args, (std::vector<double>{255, 0, 0, 128}));
   EXPECT_TRUE(enabled(GL_BLEND));
   EXPECT_FALSE(enabled(GL_TEXTURE_2D));

   gl.clear();
   vgxDrawRect(RectI(Point2I(10, 20), Point2I(4, 3)), red);
   // The edge pixels as spans: top, bottom, left and right between them.
   std::vector<std::vector<double>> spans;
   for (const GLCall& call : gl.named("glRecti"))
      spans.push_back(call.args);
   // With y from 20 to 23, the top span takes row 20 and the bottom one row 22, leaving row 21 for
   // the sides. No pixel is covered twice, which would show as darker corners with a
   // half-transparent colour.
   EXPECT_EQ(spans, (std::vector<std::vector<double>>{{10, 20, 14, 21}, {10, 22, 14, 23}, {10, 21, 11, 22}, {13, 21, 14, 22}}));
   gl.clear();
   // An outline without width makes no GL call at all, whereas the fill below still issues its
   // degenerate rectangle.
   vgxDrawRect(RectI(Point2I(10, 20), Point2I(0, 3)), red);
   EXPECT_TRUE(gl.calls.empty());

   const struct
   {
      RectI rect;
      std::vector<double> recti;
   } fills[] = {
      {RectI(Point2I(10, 10), Point2I(4, 2)), {10, 10, 14, 12}},
      {RectI(Point2I(10, 10), Point2I(0, 5)), {10, 10, 10, 15}},
   };
   for (const auto& fill : fills)
   {
      gl.clear();
      vgxDrawRectFill(fill.rect, red);
      ASSERT_EQ(gl.count("glRecti"), 1u);
      EXPECT_EQ(gl.named("glRecti")[0].args, fill.recti);
      EXPECT_TRUE(enabled(GL_BLEND));
   }
}

TEST_F(DrawingTest, ClipRectMapsWindowPixelsOntoThemselves)
{
   vgxSetClipRect(RectI(Point2I(100, 50), Point2I(200, 150)));
   // The projection puts y 0 at the top and 150 at the bottom, and the translation by -50 brings
   // window rows 50 to 200 into that range. The viewport's lower edge is 600 - (50 + 150) = 400.
   EXPECT_EQ(gl.named("glOrtho")[0].args, (std::vector<double>{100, 300, 150, 0, 0, 1}));
   EXPECT_EQ(gl.named("glTranslatef")[0].args, (std::vector<double>{0, -50, 0}));
   // GL's viewport counts from the bottom of the 600-pixel window.
   EXPECT_EQ(gl.named("glViewport")[0].args, (std::vector<double>{100, 400, 200, 150}));
   EXPECT_EQ(vgxGetClipRect().point, Point2I(100, 50));

   gl.clear();
   vgxSetViewport(RectI(Point2I(0, 0), Point2I(800, 600)));
   EXPECT_EQ(gl.named("glViewport")[0].args, (std::vector<double>{0, 0, 800, 600}));
   // Setting the viewport alone must leave the projection as it was.
   EXPECT_EQ(gl.count("glOrtho"), 0u);
   RectI viewport;
   vgxGetViewport(&viewport);
   EXPECT_EQ(viewport.extent, Point2I(800, 600));

   gl.clear();
   MatrixF m;
   // Row 0, column 3 is index 3 in row-major order and 3 * 4 + 0 = 12 in column-major order. The
   // matrix is passed by pointer, so the caller's copy has to come back in its original layout.
   m[3] = 7; // translation x, row-major
   vgxMultMatrix(&m);
   ASSERT_EQ(gl.count("glMultMatrixf"), 1u);
   EXPECT_EQ(gl.named("glMultMatrixf")[0].data[12], 7); // column-major for GL
   EXPECT_EQ(m[3], 7);                                   // transposed back
}

TEST_F(DrawingTest, TexturedRectanglesMapSourceToDestinationWithFlips)
{
   TextureHandle texture(TextureManager::registerTexture("quad", newPattern(48, 32), BitmapTexture, false));
   vgxSetBitmapModulation(ColorF(1, 0.5f, 2, -1)); // clamped
   // The 48-pixel width is padded to 64, and coordinates are fractions of the padded size: s runs
   // from 16/64 to 32/64, t from 8/32 to 24/32. A flip swaps the two ends of its axis and leaves
   // the destination corners alone.
   const struct
   {
      U32 flip;
      double s0, t0, s1, t1;
   } cases[] = {
      {VgxFlipNone, 0.25, 0.25, 0.5, 0.75},
      {VgxFlipX, 0.5, 0.25, 0.25, 0.75},
      {VgxFlipY, 0.25, 0.75, 0.5, 0.25},
      {VgxFlipX | VgxFlipY, 0.5, 0.75, 0.25, 0.25},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.flip);
      gl.clear();
      // Texture 64 x 32: source (16, 8, 16, 16).
      vgxDrawBitmapStretchSR(texture, RectI(Point2I(5, 6), Point2I(20, 10)), RectI(Point2I(16, 8), Point2I(16, 16)),
                             c.flip);
      EXPECT_EQ(blocks(GL_TRIANGLE_FAN), std::vector<Points>{Points({{5, 6}, {25, 6}, {25, 16}, {5, 16}})});
      std::vector<GLCall> coords = gl.named("glTexCoord2f");
      ASSERT_EQ(coords.size(), 4u);
      // Corners 0 and 2 are diagonally opposite, so together they show both ends of both axes.
      EXPECT_EQ(coords[0].args, (std::vector<double>{c.s0, c.t0}));
      EXPECT_EQ(coords[2].args, (std::vector<double>{c.s1, c.t1}));
      // The modulation 0.5 becomes 128, while 2 and -1 are limited to 255 and 0.
      EXPECT_EQ(gl.named("glColor4ub")[0].args, (std::vector<double>{255, 128, 255, 0}));
      EXPECT_FALSE(enabled(GL_BLEND));
      EXPECT_EQ(gl.named("glBindTexture")[0].arg(1), texture.getGLName());
   }

   gl.clear();
   vgxDrawBitmapStretchSR(texture, RectI(Point2I(5, 6), Point2I(0, 10)), RectI(Point2I(0, 0), Point2I(4, 4)));
   EXPECT_TRUE(gl.calls.empty());

   gl.clear();
   vgxDrawBitmap(texture, Point2I(1, 2));
   // The size is that of the bitmap, 48 x 32, and not of the padded texture: 1 + 48 = 49 and 2 +
   // 32 = 34.
   EXPECT_EQ(blocks(GL_TRIANGLE_FAN), std::vector<Points>{Points({{1, 2}, {49, 2}, {49, 34}, {1, 34}})});
}

TEST_F(DrawingTest, RotatedSquareAndSphereMesh)
{
   vgxDrawRotatedSquare(Point2F(10, 20), 4, 0);
   EXPECT_EQ(blocks(GL_TRIANGLE_FAN), std::vector<Points>{Points({{8, 18}, {8, 22}, {12, 22}, {12, 18}})});
   // The square is drawn under whatever texture and blend state the caller has set up.
   EXPECT_EQ(gl.count("glEnable") + gl.count("glDisable") + gl.count("glBindTexture"), 0u);

   Vector<Point3F> positions, normals;
   Vector<Point2F> texCoords;
   Vector<U16> indices;
   vgxBuildSphereMesh(1, 2, 3, 2, 8, &positions, &texCoords, &normals, &indices);
   // Eight slices need nine longitudes, as the seam is stored twice. At two vertices each that is
   // 18 per ring, and 72 / 18 gives four rings. The 12 indices beyond 72 are repeats, whose
   // triangles have no area.
   EXPECT_EQ(positions.size(), 72u);
   EXPECT_EQ(texCoords.size(), 72u);
   EXPECT_EQ(indices.size(), 84u);
   // First vertex: latitude b of ring 0 (-45 degrees) at longitude 0.
   EXPECT_NEAR(positions[0].y, 2 - 2 * std::sqrt(0.5f), 1e-5);
   EXPECT_NEAR(normals[0].x, std::sqrt(0.5f), 1e-5);
   // The joint between rings repeats the last vertex of one and the first of the next.
   // A ring is 9 longitudes x 2 vertices.
   EXPECT_EQ(indices[18], 16);
   EXPECT_EQ(indices[19], 17);
   EXPECT_EQ(indices[20], 17);
   EXPECT_EQ(indices[21], 18);
   // Building into arrays that are already filled replaces their contents, hence 72 again and not
   // 144. Texture coordinates and normals may be null when they are not wanted.
   vgxBuildSphereMesh(0, 0, 0, 1, 8, &positions, nullptr, nullptr, &indices);
   EXPECT_EQ(positions.size(), 72u);
}

namespace
{
class TextDrawingTest : public DrawingTest
{
protected:
   TextDrawingTest() : fake(makeFakeFont(12, 10))
   {
      // The values are width, height, x-origin, y-origin and advance. The font's baseline is 10,
      // so the top of an 'a' lies at 10 - 6 = 4.
      fake.platform->glyphs['a'] = {4, 6, 1, 6, 6};
      fake.platform->glyphs['b'] = {5, 8, 0, 8, 7};
      fake.platform->glyphs[' '] = {0, 0, 0, 0, 3};
      // Each entry has its own red and green, so a drawn colour identifies the index it came from.
      for (U32 i = 0; i < 10; i++)
         colors[i] = ColorI(U8(10 * i), U8(20 + i), 30, 255);
   }
   /// The colours of the glyph quads drawn, one per quad.
   std::vector<std::vector<double>> quadColors() const
   {
      // A quad takes 32 values, four vertices of eight, with the colour in values 4 to 7. Only the
      // first vertex's colour is read.
      std::vector<std::vector<double>> found;
      for (const GLCall& draw : gl.named("glDrawArrays"))
         for (size_t v = 0; v + 8 <= draw.data.size(); v += 32)
            found.push_back({draw.data.begin() + v + 4, draw.data.begin() + v + 8});
      return found;
   }
   size_t quadCount() const { return quadColors().size(); }

   FakeFont fake;
   ColorI colors[10];
};
} // namespace

TEST_F(TextDrawingTest, ColourCodesPickFromTheTableAndStay)
{
   vgxSetBitmapModulation(ColorF(1, 1, 1, 1));
   // The literal is split because a 'b' directly after \x02 would be read as another hex digit.
   // Code 2 picks index 1 and adds no advance, so the total is 6 + 7 = 13.
   const U32 advance = vgxDrawText(fake.font.get(), Point2I(0, 0), "a\x02" "b", colors, 9);
   EXPECT_EQ(advance, 13u);
   EXPECT_EQ(quadColors(), (std::vector<std::vector<double>>{{255, 255, 255, 255}, {10, 21, 30, 255}}));
   ColorI modulation;
   vgxGetBitmapModulation(&modulation);
   // The colour picked by a code remains the bitmap modulation after the draw. The first two cases
   // below depend on this, so their order matters.
   EXPECT_EQ(modulation, colors[1]);

   // Anchor (15), save (16) and restore (17); a code beyond the table's last index or
   // without a table changes nothing.
   const struct
   {
      const char* text;
      const ColorI* table;
      U32 maxIndex;
      ColorI expected;
   } cases[] = {
      {"\x0e" "a", colors, 8, colors[1]},
      {"\x03" "a", nullptr, 9, colors[1]},
      {"\x03\x0f" "a", colors, 9, ColorI(255, 255, 255, 255)},
      {"\x03\x10\x04\x11" "a", colors, 9, colors[2]},
      {"\x0e" "a", colors, 9, colors[9]},
   };
   // Code 14 stands for index 9, so a last index of 8 rejects it and 9 accepts it. In the save
   // case code 3 sets index 2, code 4 changes the colour, and the restore brings index 2 back.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.text);
      gl.clear();
      vgxDrawText(fake.font.get(), Point2I(0, 0), c.text, c.table, c.maxIndex);
      ASSERT_EQ(quadCount(), 1u);
      const ColorI& e = c.expected;
      EXPECT_EQ(quadColors()[0], (std::vector<double>{double(e.red), double(e.green), double(e.blue), double(e.alpha)}));
   }
}

TEST_F(TextDrawingTest, LengthsTabsAndUnknownUnits)
{
   const struct
   {
      const char* text;
      U32 n;
      U32 advance;
      size_t quads;
   } cases[] = {
      {"ab", 1, 6, 1},   // the a only
      {"ab", 0, 0, 0},   // nothing at all
      {"a\tb", 3, 6 + 9 + 7, 2},
      {"a\x7f" "b", 3, 13, 2}, // a unit the font cannot make advances nothing
      {"a b", 3, 16, 2},       // a space has no box, only an advance
   };
   // The count limits the units read, and zero means none, not the whole string. The tab's advance
   // of 9 equals three spaces of 3.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.text);
      gl.clear();
      EXPECT_EQ(vgxDrawTextN(fake.font.get(), Point2I(3, 4), c.text, c.n), c.advance);
      EXPECT_EQ(quadCount(), c.quads);
   }
   // Geometry: a's box from pen + x-origin, top at baseline - y-origin, moved by at.
   gl.clear();
   // Vertex 0 is the bottom left corner and vertex 2 the top right. With the baseline at 10, the
   // box spans y 4 to 10 before the offset of 4 is added.
   vgxDrawTextN(fake.font.get(), Point2I(3, 4), "a", 1);
   const std::vector<double> vertices = gl.named("glDrawArrays")[0].data;
   EXPECT_EQ(vertices[0], 3 + 1);     // left
   EXPECT_EQ(vertices[1], 4 + 4 + 6); // bottom
   EXPECT_EQ(vertices[8 * 2 + 0], 3 + 1 + 4);
   EXPECT_EQ(vertices[8 * 2 + 1], 4 + 4);
   // Drawn from the glyph's sheet texture, filtered nearest.
   const U32 sheetTexture = fake.font->getTextureHandle(0).getGLName();
   EXPECT_NE(sheetTexture, 0u);
   EXPECT_EQ(gl.named("glBindTexture").back().arg(1), sheetTexture);
   EXPECT_EQ(lastParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
   EXPECT_FALSE(fake.font->getTextureHandle(5).isValid());
}

TEST_F(TextDrawingTest, VeryLongTextIsDrawnInBoundedBatches)
{
   const std::string text(20000, 'a');
   const U32 advance = vgxDrawText(fake.font.get(), Point2I(0, 0), text.c_str());
   EXPECT_EQ(advance, 20000u * 6);
   size_t quads = 0;
   for (const GLCall& draw : gl.named("glDrawArrays"))
   {
      // The third argument is the vertex count, so one draw holds at most 1024 quads and this text
      // needs at least 20 draws. The sum below shows that no glyph is lost or doubled where one
      // batch ends and the next starts.
      EXPECT_LE(draw.arg(2), 4096);
      quads += size_t(draw.arg(2)) / 4;
   }
   EXPECT_EQ(quads, 20000u);
}

TEST_F(TextDrawingTest, RotatedTextTurnsAboutItsStart)
{
   vgxDrawTextN(fake.font.get(), Point2I(100, 100), "a", 1, nullptr, 9, 90);
   const std::vector<double> vertices = gl.named("glDrawArrays")[0].data;
   // Unrotated (1, 10) relative to the start; turned by 90 degrees about z.
   MatrixF rotation;
   // The expected corner comes from the engine's own rotation matrix, so the test follows its
   // direction of turn.
   rotation.set(Point3F(0, 0, mDegToRad(90.0f)));
   EXPECT_NEAR(vertices[0], 100 + rotation[0] * 1 + rotation[1] * 10, 1e-4);
   EXPECT_NEAR(vertices[1], 100 + rotation[4] * 1 + rotation[5] * 10, 1e-4);
   // Without rotation x would be 101, so this fails if the angle is ignored.
   EXPECT_GT(std::abs(vertices[0] - 101), 1);
}
