// GuiFrameSetCtrl's script methods.
#include "gui/containers/guiFrameSetCtrl.h"

#include "console/console.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platform/scriptConversions.h"

#include <algorithm>
#include <cstring>

namespace
{
/// Stores the policy named exactly (letter case counts); other texts change nothing.
void setPolicyByName(S32& policy, const char* name)
{
   const EnumTable& table = GuiScrollCtrl::barPolicyTable();
   for (S32 i = 0; i < table.size; ++i)
   {
      if (std::strcmp(table.table[i].label, name) == 0)
      {
         policy = table.table[i].index;
         return;
      }
   }
}

/// A frame's border policy from frameBorder and frameMovable: dynamic without a name.
void setFramePolicy(GuiFrameSetCtrl* frameSet, S32 argc, const char** argv, S32 GuiFrameSetCtrl::FrameSetting::*policy)
{
   // The pointer to member selects which of the two policies is written, so frameBorder and
   // frameMovable can share this code.
   GuiControl* control;
   GuiFrameSetCtrl::FrameSetting* setting;
   // An index without a control and setting ends the call without a message.
   if (!frameSet->getFrameSetting(scriptAtoi(argv[2]), control, setting))
      return;
   // The count includes the method name and the object, so 3 means that only the frame index was
   // given.
   if (argc == 3)
      setting->*policy = ScrollBarDynamic;
   else
      setPolicyByName(setting->*policy, argv[3]);
}

/// Whether an index names an offset; the message otherwise.
bool offsetIndexValid(const Vector<S32>& offsets, S32 index, const char* message)
{
   if (index >= 0 && index < S32(offsets.size()))
      return true;
   Con::errorf("%s", message);
   return false;
}

void setOffset(GuiFrameSetCtrl* frameSet, Vector<S32>& offsets, S32 index, S32 offset, const char* rangeMessage,
               const char* invalidMessage)
{
   if (!offsetIndexValid(offsets, index, rangeMessage))
      return;
   // An offset may equal its neighbours but not pass them: between 100 and 200, the values 100 to
   // 200 are accepted. The first and last entries have one neighbour each, and the control's
   // extent is not checked here.
   if ((index > 0 && offset < offsets[index - 1]) || (index + 1 < S32(offsets.size()) && offset > offsets[index + 1]))
   {
      Con::errorf("%s", invalidMessage);
      return;
   }
   offsets[index] = offset;
   // Leaving out the balancing keeps the new offset, though the minimum-size step of the layout
   // may still push it.
   frameSet->layoutFrames(false);
}

void dropLastOffset(GuiFrameSetCtrl* frameSet, Vector<S32>& offsets, const char* emptyMessage)
{
   if (offsets.empty())
   {
      Con::errorf("%s", emptyMessage);
      return;
   }
   // The last remaining entry may go too; with no columns or no rows the layout finds no frames
   // and parks every child.
   offsets.pop_back();
   // Balancing spreads the remaining columns and rows evenly, so offsets set earlier are lost.
   frameSet->layoutFrames(true);
}
} // namespace

ConsoleMethod(GuiFrameSetCtrl, frameBorder, void, 3, 4, "(int index, bool enable=true)")
{
   setFramePolicy(object, argc, argv, &GuiFrameSetCtrl::FrameSetting::borderEnable);
}

ConsoleMethod(GuiFrameSetCtrl, frameMovable, void, 3, 4, "(int index, bool enable=true)")
{
   setFramePolicy(object, argc, argv, &GuiFrameSetCtrl::FrameSetting::borderMovable);
}

ConsoleMethod(GuiFrameSetCtrl, frameMinExtent, void, 5, 5, "(int index, int w, int h)")
{
   GuiControl* control;
   GuiFrameSetCtrl::FrameSetting* setting;
   // Negative sizes are stored as 0. No layout is started here, so the new minimum shows its
   // effect at the next layout or drag.
   if (object->getFrameSetting(scriptAtoi(argv[2]), control, setting))
      setting->minExtent.set(std::max(scriptAtoi(argv[3]), 0), std::max(scriptAtoi(argv[4]), 0));
}

ConsoleMethod(GuiFrameSetCtrl, addColumn, void, 2, 2, "")
{
   // The 0 is a placeholder. If the grid has a row, the balancing layout that follows computes all
   // offsets anew.
   object->columnOffsets().push_back(0);
   object->layoutFrames(true);
}

ConsoleMethod(GuiFrameSetCtrl, addRow, void, 2, 2, "")
{
   // The balancing that follows respaces the columns as well as the rows.
   object->rowOffsets().push_back(0);
   object->layoutFrames(true);
}

ConsoleMethod(GuiFrameSetCtrl, removeColumn, void, 2, 2, "")
{
   dropLastOffset(object, object->columnOffsets(), "No columns exist to remove");
}

ConsoleMethod(GuiFrameSetCtrl, removeRow, void, 2, 2, "")
{
   dropLastOffset(object, object->rowOffsets(), "No rows exist to remove");
}

ConsoleMethod(GuiFrameSetCtrl, getColumnCount, S32, 2, 2, "")
{
   return S32(object->columnOffsets().size());
}

ConsoleMethod(GuiFrameSetCtrl, getRowCount, S32, 2, 2, "")
{
   return S32(object->rowOffsets().size());
}

ConsoleMethod(GuiFrameSetCtrl, getColumnOffset, S32, 3, 3, "(int index)")
{
   const S32 index = scriptAtoi(argv[2]);
   // An invalid index logs the message and gives 0. Since 0 is also a normal offset, script can't
   // tell the two apart by the result and should check the count first.
   return offsetIndexValid(object->columnOffsets(), index, "Column index out of range")
             ? object->columnOffsets()[index]
             : 0;
}

ConsoleMethod(GuiFrameSetCtrl, getRowOffset, S32, 3, 3, "(int index)")
{
   const S32 index = scriptAtoi(argv[2]);
   return offsetIndexValid(object->rowOffsets(), index, "Row index out of range") ? object->rowOffsets()[index] : 0;
}

ConsoleMethod(GuiFrameSetCtrl, setColumnOffset, void, 4, 4, "(int index, int offset)")
{
   setOffset(object, object->columnOffsets(), scriptAtoi(argv[2]), scriptAtoi(argv[3]), "Column index out of range",
             "Invalid column offset");
}

ConsoleMethod(GuiFrameSetCtrl, setRowOffset, void, 4, 4, "(int index, int offset)")
{
   // A rejected index or offset leaves the rows unchanged and starts no layout.
   setOffset(object, object->rowOffsets(), scriptAtoi(argv[2]), scriptAtoi(argv[3]), "Row index out of range",
             "Invalid row offset");
}
