#pragma once
// How screenShot gets the frame it writes. After a swap the front buffer is the
// window itself, which some drivers (Mesa's software renderer among them) do not
// read back; so whoever draws frames (the canvas) installs a redraw, and the shot
// draws the frame again into the back buffer and reads that. Without a redraw the
// front buffer is read.
namespace ScreenShot
{
/// Draws the whole current frame into the back buffer without swapping; null removes it.
void setFrameRedraw(void (*redraw)());
} // namespace ScreenShot
