/*
 * Draws the ruler by walking the longer side pixel by pixel, turning each pixel into a ruler
 * coordinate and asking tickStart() where its tick begins. The origin is read from the named
 * scroll view on each draw, and onPreRender() requests a redraw, so scrolling shows without a
 * notice from the view.
 */
#include "gui/editor/guiEditorRuler.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/containers/guiScrollCtrl.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiEditorRuler);

GuiEditorRuler::GuiEditorRuler() : mRefCtrl(StringTable->insert("")) {}

void GuiEditorRuler::initPersistFields()
{
   Parent::initPersistFields();
   addField("refCtrl", TypeString, Offset(mRefCtrl, GuiEditorRuler));
}

void GuiEditorRuler::onPreRender()
{
   setUpdate();
}

// Coordinate 100 gives 1, 40 gives 4 and 30 gives 6. Negative multiples also leave remainder 0, so
// -20 gives 4 and ticks go on before the origin.
S32 GuiEditorRuler::tickStart(S32 c)
{
   if (c % 10 != 0)
      return 0;
   if (c % 100 == 0)
      return 1;
   return c % 20 == 0 ? 4 : 6;
}

void GuiEditorRuler::onRender(Point2I offset, const RectI& updateRect)
{
   vgxDrawRectFill(updateRect, ColorI(255, 255, 255, 255));
   Point2I scrolled(0, 0);
   GuiScrollCtrl* view = nullptr;
   // An empty or unknown name leaves the origin at 0. With a child position of -50, pixel 50 has
   // coordinate 100.
   if (mRefCtrl && *mRefCtrl && Sim::findObject(mRefCtrl, view))
      scrolled = view->getChildPos();
   const ColorI black(0, 0, 0, 255);
   const Point2I extent = getExtent();
   if (extent.x > extent.y)
   {
      for (S32 i = 0; i < extent.x; i++)
      {
         if (const S32 top = tickStart(i - scrolled.x))
            vgxDrawLine(offset.x + i, offset.y + top, offset.x + i, offset.y + 10, black);
      }
   }
   else
   {
      for (S32 j = 0; j < extent.y; j++)
      {
         if (const S32 top = tickStart(j - scrolled.y))
            vgxDrawLine(offset.x + top, offset.y + j, offset.x + 10, offset.y + j, black);
      }
   }
}
