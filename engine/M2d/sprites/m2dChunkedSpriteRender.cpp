// Drawing the chunked sprite: the image's chunks over the quad, or over each cell of a
// grid of copies. Chunks are laid out in image pixels, so the partly filled chunks of
// the last column and row cover only the pixels they hold and nothing shows a seam.
#include "M2d/sprites/m2dChunkedSprite.h"
#include "M2d/scene/m2dTexturedQuad.h"
#include "platformSDL/glBinding.h"

void m2dChunkedSprite::renderObject(const RectF& view, const RectF& clip)
{
   const m2dChunkedImageDatablock* image = mChunkedImage.get();
   if (!image)
      return;
   const ChunkedTextureHandle texture = image->getChunkedTexture();
   if (texture.getTextureCountWidth() == 0 || texture.getTextureCountHeight() == 0)
      return;
   setBlendOptions();
   const m2dVector* c = getWorldCorners();
   if (mRepeatX == 1 && mRepeatY == 1)
      renderChunks(texture, c);
   else
   {
      const m2dVector h((c[1].x - c[0].x) / F32(mRepeatX), (c[1].y - c[0].y) / F32(mRepeatX));
      const m2dVector v((c[3].x - c[0].x) / F32(mRepeatY), (c[3].y - c[0].y) / F32(mRepeatY));
      for (U32 row = 0; row < mRepeatY; ++row)
         for (U32 column = 0; column < mRepeatX; ++column)
         {
            const m2dVector origin = c[0] + h * F32(column) + v * F32(row);
            const m2dVector cell[4] = {origin, origin + h, origin + h + v, origin + v};
            renderChunks(texture, cell);
         }
   }
   glDisable(GL_TEXTURE_2D);
   Parent::renderObject(view, clip);
}

void m2dChunkedSprite::renderChunks(const ChunkedTextureHandle& texture, const m2dVector quad[4])
{
   constexpr U32 Chunk = ChunkedTextureManager::ChunkSize;
   const U32 columns = texture.getTextureCountWidth();
   const U32 rows = texture.getTextureCountHeight();
   const F32 width = F32(texture.getWidth());
   const F32 height = F32(texture.getHeight());
   // World vectors of one image pixel across and down.
   const m2dVector u((quad[1].x - quad[0].x) / width, (quad[1].y - quad[0].y) / width);
   const m2dVector v((quad[3].x - quad[0].x) / height, (quad[3].y - quad[0].y) / height);

   const TextureHandle lastColumn = texture.getSubTexture(columns - 1, 0);
   const TextureHandle lastRow = texture.getSubTexture(0, rows - 1);
   // Chunks released with the textures (and not rebuilt yet) are not drawn.
   if (lastColumn.getWidth() == 0 || lastRow.getHeight() == 0)
      return;
   const F32 lastS = (width - F32(Chunk * (columns - 1))) / F32(lastColumn.getWidth());
   const F32 lastT = (height - F32(Chunk * (rows - 1))) / F32(lastRow.getHeight());

   for (U32 row = 0; row < rows; ++row)
      for (U32 column = 0; column < columns; ++column)
      {
         const bool lastInRow = column == columns - 1;
         const bool lastInColumn = row == rows - 1;
         const m2dVector origin = quad[0] + u * F32(Chunk * column) + v * F32(Chunk * row);
         const m2dVector across = u * F32(lastInRow ? lastColumn.getBitmapWidth() : Chunk);
         const m2dVector down = v * F32(lastInColumn ? lastRow.getBitmapHeight() : Chunk);
         const m2dVector corners[4] = {origin, origin + across, origin + across + down, origin + down};
         m2dBeginTexture(texture.getSubTexture(column, row).getGLName());
         m2dDrawTexturedQuad(corners, {0.0f, 0.0f, lastInRow ? lastS : 1.0f, lastInColumn ? lastT : 1.0f});
      }
}
