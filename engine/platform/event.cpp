#include "platform/event.h"

#include "platform/platform.h"

void ConsoleEvent::setText(const char* text)
{
   Platform::strcpyBounded(data, sizeof(data), text);
   size = U16(HeaderSize + Platform::strlen(data) + 1);
}

bool getEventSizeLimits(U16 type, U16* minSize, U16* maxSize)
{
   struct Limits
   {
      U16 min, max;
   };
   static const Limits limits[EventTypeCount] = {
      {sizeof(InputEvent), sizeof(InputEvent)},
      {sizeof(MouseMoveEvent), sizeof(MouseMoveEvent)},
      // Data events carry 1 to 1500 bytes, as the socket layer posts them.
      {PacketReceiveEvent::HeaderSize + 1, sizeof(PacketReceiveEvent)},
      {sizeof(TimeEvent), sizeof(TimeEvent)},
      {sizeof(QuitEvent), sizeof(QuitEvent)},
      {ConsoleEvent::HeaderSize + 1, sizeof(ConsoleEvent)},
      {ConnectedReceiveEvent::HeaderSize + 1, sizeof(ConnectedReceiveEvent)},
      {sizeof(ConnectedAcceptEvent), sizeof(ConnectedAcceptEvent)},
      {sizeof(ConnectedNotifyEvent), sizeof(ConnectedNotifyEvent)},
   };
   if (type >= EventTypeCount)
      return false;
   *minSize = limits[type].min;
   *maxSize = limits[type].max;
   return true;
}
