#pragma once
// RemoteCommandEvent: script on one end of a connection calls a script function on the
// other. The command name is a tagged string; on a connection this end started the
// peer's "clientCmd" + name runs, on one it accepted "serverCmd" + name with the
// connection's id first. Tagged arguments travel as indexes of the connection's string
// map and arrive expanded, with the arguments after them put in for their %1..%9.
#include "sim/netEvent.h"

#include <string>

class RemoteCommandEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   /// The most arguments a command carries, its name included.
   static constexpr S32 MaxArguments = 20;
   /// Room for one argument as received, and for one expanded.
   static constexpr U32 ArgumentSize = 1024;

   RemoteCommandEvent() = default;
   ~RemoteCommandEvent() override;
   RemoteCommandEvent(const RemoteCommandEvent&) = delete;
   RemoteCommandEvent& operator=(const RemoteCommandEvent&) = delete;

   /// Sends argv[0] (a tagged string) with the other arguments on the connection;
   /// trailing empty arguments are left out. An untagged command is refused with an error.
   static void sendRemoteCommand(NetConnection* connection, S32 argc, const char** argv);

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   /// One argument in its code: a 2-bit kind, then an empty text nothing, a tagged
   /// string (marker and index) its 5-bit index, an integer its sign and magnitude in 7,
   /// 15 or 31 bits, any other text a packed string.
   static void writeArgument(BitStream* stream, const char* text);
   /// Reads one argument's code into a buffer of ArgumentSize bytes.
   static void readArgument(BitStream* stream, char* text);

   DECLARE_CONOBJECT(RemoteCommandEvent);

private:
   /// Copies the arguments, tagged ones as the index of their id in the connection's map.
   RemoteCommandEvent(NetConnection* connection, S32 argc, const char** argv);

   S32 mArgc = 0;
   std::string mArgv[MaxArguments];
   /// The tagged strings sent, each holding a network reference (0 for none).
   U32 mTagIds[MaxArguments] = {};
};
