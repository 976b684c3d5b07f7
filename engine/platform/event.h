#pragma once
// The platform event records: everything that reaches the engine from outside
// arrives as one of these. Each begins with a 16-bit type and a 16-bit size (of
// the whole record); the journal stores the first `size` bytes as they are in
// memory (all fields little-endian on the engine's targets).
#include "platform/platformNet.h"
#include "platform/types.h"

#include <cstddef>

enum EventType : U16
{
   InputEventType = 0,
   MouseMoveEventType = 1,
   PacketReceiveEventType = 2,
   TimeEventType = 3,
   QuitEventType = 4,
   ConsoleEventType = 5,
   ConnectedReceiveEventType = 6,
   ConnectedAcceptEventType = 7,
   ConnectedNotifyEventType = 8,
   EventTypeCount = 9,
};

struct Event
{
   U16 type;
   U16 size; ///< of the whole record, header included
};

/// Modifier bits held when an input or mouse event was made.
enum InputModifier : U8
{
   ModLShift = 0x01,
   ModRShift = 0x02,
   ModLControl = 0x04,
   ModRControl = 0x08,
   ModLAlt = 0x10,
   ModRAlt = 0x20,
   ModLOpt = 0x40,
   ModROpt = 0x80,
   ModShift = ModLShift | ModRShift,
   ModControl = ModLControl | ModRControl,
   ModAlt = ModLAlt | ModRAlt,
   ModOpt = ModLOpt | ModROpt,
};

/// One state change of a key, button or axis.
struct InputEvent : Event
{
   enum DeviceType : U16
   {
      MouseDevice = 1,
      KeyboardDevice = 2,
      JoystickDevice = 3,
   };
   enum ObjectType : U16
   {
      ButtonObject = 2,
      KeyObject = 10,
      XAxisObject = 0x20B,
      YAxisObject = 0x20C,
      ZAxisObject = 0x20D, ///< the mouse wheel
   };
   enum Action : U8
   {
      Make = 1,   ///< press
      Break = 2,  ///< release
      Move = 3,   ///< axis movement
      Repeat = 4, ///< auto-repeat of a held key
   };
   /// objectCode of mouse button n is FirstButtonCode + n (left, right, middle).
   static constexpr U16 FirstButtonCode = 256;

   U32 deviceInstance = 0; ///< instance of the device of its type (0 for the system mouse and keyboard)
   F32 value = 0;          ///< 1 press, 0 release; the movement for an axis
   U16 deviceType = 0;
   U16 objectType = 0;
   U16 ascii = 0;          ///< the character the key produces, 0 for none
   U16 objectCode = 0;     ///< engine key code, button code, 0 for axes
   U8 action = 0;
   U8 modifier = 0;
   U8 reserved[2] = {0, 0};

   InputEvent() : Event{InputEventType, 24} {}
};

/// The cursor position inside the window's client area.
struct MouseMoveEvent : Event
{
   S32 x = 0;
   S32 y = 0;
   U8 modifier = 0;
   U8 reserved[3] = {0, 0, 0};

   MouseMoveEvent() : Event{MouseMoveEventType, 16} {}
};

/// One datagram.
struct PacketReceiveEvent : Event
{
   static constexpr U16 HeaderSize = 20;
   static constexpr U16 MaxDataSize = 1500;

   NetAddress sourceAddress = {};
   U8 data[MaxDataSize];

   PacketReceiveEvent() : Event{PacketReceiveEventType, HeaderSize} {}
   /// Sets the size for n bytes of data (at most MaxDataSize).
   void setDataSize(U32 n) { size = U16(HeaderSize + (n < MaxDataSize ? n : MaxDataSize)); }
   U32 getDataSize() const { return size - HeaderSize; }
};

/// Whole real milliseconds since the previous time event.
struct TimeEvent : Event
{
   U32 elapsedTime = 0;

   TimeEvent() : Event{TimeEventType, 8} {}
};

struct QuitEvent : Event
{
   QuitEvent() : Event{QuitEventType, 4} {}
};

/// One line of script text; the record ends just after the text's NUL.
struct ConsoleEvent : Event
{
   static constexpr U16 HeaderSize = 4;
   static constexpr U32 MaxTextLength = 511;

   char data[MaxTextLength + 1];

   ConsoleEvent() : Event{ConsoleEventType, HeaderSize + 1} { data[0] = 0; }
   /// Copies the line (cut at MaxTextLength characters) and sets the size.
   void setText(const char* text);
};

/// Bytes received on a stream socket.
struct ConnectedReceiveEvent : Event
{
   static constexpr U16 HeaderSize = 8;
   static constexpr U16 MaxDataSize = 1500;

   U32 tag = 0; ///< the socket the bytes came from
   U8 data[MaxDataSize];

   ConnectedReceiveEvent() : Event{ConnectedReceiveEventType, HeaderSize} {}
   void setDataSize(U32 n) { size = U16(HeaderSize + (n < MaxDataSize ? n : MaxDataSize)); }
   U32 getDataSize() const { return size - HeaderSize; }
};

/// A connection accepted on a listening socket.
struct ConnectedAcceptEvent : Event
{
   U32 portTag = 0;       ///< the listening socket
   U32 connectionTag = 0; ///< the new socket
   NetAddress address = {};

   ConnectedAcceptEvent() : Event{ConnectedAcceptEventType, 28} {}
};

/// A change of a stream socket's state.
struct ConnectedNotifyEvent : Event
{
   enum State : U32
   {
      DNSResolved = 0, ///< host name resolved, connecting
      DNSFailed = 1,
      Connected = 2,
      ConnectFailed = 3,
      Disconnected = 4,
   };

   U32 state = 0;
   U32 tag = 0;

   ConnectedNotifyEvent() : Event{ConnectedNotifyEventType, 12} {}
};

// Records are journaled as raw bytes: their layout is fixed.
static_assert(sizeof(Event) == 4);
static_assert(sizeof(InputEvent) == 24);
static_assert(sizeof(MouseMoveEvent) == 16);
static_assert(sizeof(PacketReceiveEvent) == 1520);
static_assert(sizeof(TimeEvent) == 8);
static_assert(sizeof(QuitEvent) == 4);
static_assert(sizeof(ConsoleEvent) == 516);
static_assert(sizeof(ConnectedReceiveEvent) == 1508);
static_assert(sizeof(ConnectedAcceptEvent) == 28);
static_assert(sizeof(ConnectedNotifyEvent) == 12);

/// Smallest and largest valid sizes of a record of the given type; false for an
/// unknown type.
bool getEventSizeLimits(U16 type, U16* minSize, U16* maxSize);
