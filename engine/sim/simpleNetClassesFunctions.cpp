// The simple net classes' script method and function.
#include "sim/simpleNetClasses.h"

#include "console/objects/simBase.h"
#include "sim/netConnection.h"

ConsoleMethod(SimpleNetObject, setMessage, void, 3, 3, "(string msg)")
{
   // argv[2] is the text, as argv[0] and argv[1] are the method and the object.
   object->setMessage(argv[2]);
}

ConsoleFunction(msg, void, 3, 3,
                "(NetConnection id, string message)Send a SimpleNetObject message to the specified connection.")
{
   // An unknown name or an object of another class gives null, and the call then ends without any
   // message.
   if (NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObject(argv[1])))
      connection->queueEvent(new SimpleMessageEvent(argv[2]));
}
