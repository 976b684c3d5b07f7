#pragma once
// The fixture of the script TCP and HTTP object tests: the object model running, socket
// events routed to the objects, listeners on loopback only, and a pump that runs the
// socket layer until a condition holds.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"
#include "harness/socketPump.h"
#include "harness/tcpEventGame.h"
#include "platform/platformNet.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

class NetObjectTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      Con::setVariable("$Pref::Net::BindAddress", "127.0.0.1");
      capture.clear();
   }
   void TearDown() override
   {
      Sim::shutdown();
      Net::shutdown();
   }

   static bool pumpUntil(const std::function<bool()>& done) { return morvel::test::pumpSocketsUntil(done); }

   /// Hands the objects a receive event of the socket tag, as the socket layer would.
   void receive(S32 tag, const std::string& bytes)
   {
      ConnectedReceiveEvent event;
      event.tag = U32(tag);
      std::memcpy(event.data, bytes.data(), bytes.size());
      event.setDataSize(U32(bytes.size()));
      game.postEvent(&event);
   }
   void notify(S32 tag, U32 state)
   {
      ConnectedNotifyEvent event;
      event.state = state;
      event.tag = U32(tag);
      game.postEvent(&event);
   }

   /// Runs the socket layer until the console printed `text` (a whole message).
   bool pumpUntilPrinted(const std::string& text)
   {
      return pumpUntil([&] { return printedCount(text) > 0; });
   }

   size_t printedCount(const std::string& text) const
   {
      size_t count = 0;
      for (const std::string& message : capture.texts())
         count += message == text;
      return count;
   }

   /// The messages that begin with `prefix`, in order.
   std::vector<std::string> printedStartingWith(const std::string& prefix) const
   {
      std::vector<std::string> found;
      for (const std::string& text : capture.texts())
         if (text.rfind(prefix, 0) == 0)
            found.push_back(text);
      return found;
   }

   template <class T> static T* object(const char* name)
   {
      return dynamic_cast<T*>(Sim::findObject(name));
   }

   morvel::test::TCPEventGame game;
};
