#pragma once
// Pieces of frames cut from a profile's bitmap array: corners drawn at their own
// size, edges and centres stretched from sources shrunk by one pixel on the sides
// that are stretched, so the filtering never pulls in the separator pixels around
// a cell.
#include "math/mRect.h"
#include "vgx/gTexManager.h"

class GuiControlProfile;

namespace GuiBitmapFrame
{
/// The number of cells in the profile's bitmap array; 0 (and no error) when the
/// profile names no bitmap, which simply means a control without a bitmap frame.
S32 cellCount(GuiControlProfile* profile);

void drawCorner(const TextureHandle& texture, const Point2I& at, const RectI& source);
/// Stretched horizontally: the source loses a pixel at its left and right.
void drawHorizontalEdge(const TextureHandle& texture, const RectI& destination, const RectI& source);
/// Stretched vertically: the source loses a pixel at its top and bottom.
void drawVerticalEdge(const TextureHandle& texture, const RectI& destination, const RectI& source);
/// Stretched both ways: the source loses a pixel on every side.
void drawCentre(const TextureHandle& texture, const RectI& destination, const RectI& source);

/// Cells of a nine-piece frame.
constexpr S32 NinePieceCells = 9;
/// A frame of nine cells (row by row) over bounds: the corners, the top and bottom
/// edges, the side edges, then the centre.
void drawNinePiece(const TextureHandle& texture, const RectI& bounds, const RectI* cells);
} // namespace GuiBitmapFrame
