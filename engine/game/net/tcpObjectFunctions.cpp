// TCPObject's script methods.
#include "game/net/tcpObject.h"

#include "platform/platform.h"
#include <cstring>

ConsoleMethod(TCPObject, send, void, 3, 0, "(...)Parameters are transmitted as strings, one at a time.")
{
   // Arguments 0 and 1 are the method name and the object, so the texts start at 2. Each length
   // leaves out the terminating zero, and no separator is added between sends, so script must
   // supply any line ends itself.
   for (S32 i = 2; i < argc; i++)
      object->send(reinterpret_cast<const U8*>(argv[i]), U32(std::strlen(argv[i])));
}

ConsoleMethod(TCPObject, listen, void, 3, 3, "(int port)Start listening on the specified ports for connections.")
{
   object->listen(U32(Platform::atoi(argv[2])));
}

ConsoleMethod(TCPObject, connect, void, 3, 3, "(string addr)Connect to the given address.")
{
   object->connect(argv[2]);
}

ConsoleMethod(TCPObject, disconnect, void, 2, 2, "Disconnect from whatever we're connected to, if anything.")
{
   object->disconnect();
}
