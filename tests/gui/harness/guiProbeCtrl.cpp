/*
 * Each handler appends an entry to one process-wide list, so the order of calls across several
 * probes can be checked. Mouse-down, mouse-up, accelerator and focus-loss handlers go on to the
 * parent, key handlers do so unless consumeKeys is set, and the other mouse handlers stop after
 * logging.
 */
#include "gui/harness/guiProbeCtrl.h"

IMPLEMENT_CONOBJECT(GuiProbeCtrl);

std::vector<std::string>& GuiProbeCtrl::log()
{
   static std::vector<std::string> entries;
   return entries;
}

// Swapping with an empty list hands over the entries and clears the log in one step. GuiTest does
// not empty the log, so entries left by one test stay until this is called.
std::vector<std::string> GuiProbeCtrl::takeLog()
{
   std::vector<std::string> entries;
   entries.swap(log());
   return entries;
}

// A probe named p pressed at 10,20 logs "p.down 10,20"; key handlers pass no event and log just
// "p.keyDown". Unnamed probes show as "?".
void GuiProbeCtrl::note(const char* handler, const GuiEvent* event)
{
   std::string entry = std::string(getName() ? getName() : "?") + "." + handler;
   if (event)
      entry += " " + std::to_string(event->mousePoint.x) + "," + std::to_string(event->mousePoint.y);
   log().push_back(entry);
}

void GuiProbeCtrl::onMouseDown(const GuiEvent& event)
{
   note("down", &event);
   if (lockOnMouseDown)
      mouseLock();
   Parent::onMouseDown(event);
}

void GuiProbeCtrl::onMouseUp(const GuiEvent& event)
{
   note("up", &event);
   // The flag is read again here, so it must not change between press and release, or the lock and
   // unlock no longer pair up.
   if (lockOnMouseDown)
      mouseUnlock();
   Parent::onMouseUp(event);
}

void GuiProbeCtrl::onMouseMove(const GuiEvent& event)
{
   note("move", &event);
}

void GuiProbeCtrl::onMouseDragged(const GuiEvent& event)
{
   note("drag", &event);
}

void GuiProbeCtrl::onMouseEnter(const GuiEvent& event)
{
   note("enter", &event);
}

void GuiProbeCtrl::onMouseLeave(const GuiEvent& event)
{
   note("leave", &event);
}

void GuiProbeCtrl::onRightMouseDown(const GuiEvent& event)
{
   note("rightDown", &event);
}

bool GuiProbeCtrl::onMouseWheelUp(const GuiEvent& event)
{
   note("wheelUp", &event);
   return true;
}

bool GuiProbeCtrl::onMouseWheelDown(const GuiEvent& event)
{
   note("wheelDown", &event);
   return true;
}

bool GuiProbeCtrl::onKeyDown(const GuiEvent& event)
{
   note("keyDown");
   return consumeKeys ? true : Parent::onKeyDown(event);
}

bool GuiProbeCtrl::onKeyUp(const GuiEvent& event)
{
   note("keyUp");
   return consumeKeys ? true : Parent::onKeyUp(event);
}

bool GuiProbeCtrl::onKeyRepeat(const GuiEvent& event)
{
   note("keyRepeat");
   return consumeKeys ? true : Parent::onKeyRepeat(event);
}

void GuiProbeCtrl::acceleratorKeyPress(U32 index)
{
   note("accelerator");
   Parent::acceleratorKeyPress(index);
}

void GuiProbeCtrl::onLoseFirstResponder()
{
   note("loseFocus");
   Parent::onLoseFirstResponder();
}
