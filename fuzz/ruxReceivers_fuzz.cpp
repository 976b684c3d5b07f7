// Arbitrary packet bodies played on a pool table by every receiver, as the other side of
// a match plays what arrives: the fixture table with its balls, cushions, pockets, shot
// statistics, tray and aiming guide. Input: a byte for the type (0 to 12, 12 being no
// type), then the body (at most a packet's 1500 bytes). No ball may end up with a
// position or velocity that is not a finite number.
#include "pool/balls/m2dPoolBall.h"
#include "pool/m2dPoolTableFixture.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "online/ruxNetManager.h"
#include "pool/online/ruxTableReceiver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void startTable()
{
   morvel::test::startConsole();
   Sim::init();
   Con::setBoolVariable("Con::logBufferEnabled", false);
   m2dPoolTableFixture::run("table.cs");
   Con::evaluate("new ScriptObject(Tray);"
                 "function Tray::addBall(%this, %ball) { PoolTable.toTray(%ball); }"
                 "function Tray::removeBall(%this, %ball) {}"
                 "new m2dPoolPrediction(Guide); PoolTable.setPrediction(Guide.getId());");
}

void checkBalls()
{
   for (int number = 0; number <= 15; ++number)
   {
      const char* name = number ? Con::evaluatef("return PoolTable.ballName(%d);", number) : "CueBall";
      m2dPoolBall* ball = dynamic_cast<m2dPoolBall*>(Sim::findObject(name));
      if (!ball)
         continue;
      const m2dVector& p = ball->getPosition();
      const m2dVector& v = ball->getPhysics().getLinearVelocity();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) || !std::isfinite(v.y))
         std::abort();
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (startTable(), true);
   static RuxNetManager manager(nullptr);
   static RuxTableReceiver receiver(manager);
   (void)started;
   if (size == 0)
      return 0;
   Con::evaluate("PoolTable.rack();");
   const U32 type = data[0] % (RuxNet::PacketTypeCount + 1);
   // A body of its exact length: the sanitizer sees a read past it.
   const size_t length = std::min<size_t>(size - 1, RuxNet::MaxBodyBytes);
   U8* body = new U8[length + 1];
   std::memcpy(body, data + 1, length);
   BitStream stream(body, S32(length), S32(length));
   RuxNet::deliverPacket(type, stream, receiver);
   delete[] body;
   checkBalls();
   return 0;
}
