#pragma once
// How screenShot gets the frame it writes. After a swap the front buffer is the
// window itself, which some drivers (Mesa's software renderer among them) do not
// read back; so whoever draws frames (the canvas) installs a redraw, and the shot
// draws the frame again into the back buffer and reads that. Without a redraw the
// front buffer is read.
class GBitmap;

namespace ScreenShot
{
/// Draws the whole current frame into the back buffer without swapping; null removes it.
void setFrameRedraw(void (*redraw)());
/// Reads the frame (the canvas fills the window) into a new RGB bitmap, top row first;
/// null when there is nothing to read.
GBitmap* readFrame();
} // namespace ScreenShot
