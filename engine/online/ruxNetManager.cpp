#include "online/ruxNetManager.h"

#include "console/console.h"
#include "online/client/decimalText.h"
#include "online/ruxBase64.h"
#include "online/ruxGameLink.h"

RuxNetManager::RuxNetManager(std::unique_ptr<AsyncClient> client)
   : mClient(std::move(client)), mBufferTime(ReadDecimal(Con::getVariable("$pref::Network::BufferTime")))
{
   resetStreams();
   if (mClient)
      mClient->SetOnUserMessage(
         AsyncClient::UserMessageDelegate([this](const UserMessage& message) { onUserMessage(message); }));
}

RuxNetManager::~RuxNetManager()
{
   hideLoginWindow();
   // The script's resign reaches this manager, which still exists; one more poll sends
   // it before the connections close, else the server would never hear it.
   if (isInGame())
   {
      Con::evaluate("ruxGameResign();");
      mClient->Poll();
   }
   mMode = RuxNet::NoTurn;
}

bool RuxNetManager::isInLobby() const
{
   return mClient && mClient->GetLobbyState() == LobbyStateInLobby;
}

bool RuxNetManager::isInGame() const
{
   return mClient && mClient->GetGameState() == GameStatePlaying;
}

bool RuxNetManager::pollClient()
{
   if (!mClient)
      return false;
   const bool wasConnected = mClient->GetLobbyState() != LobbyStateOffline;
   mClient->Poll();
   if (!wasConnected || mClient->GetLobbyState() != LobbyStateOffline)
      return false;
   // Logging off goes offline outside a poll: offline after one, the connections were
   // closed under the client (a server's quit or a failed connection was told before).
   RuxNet::callScript("ruxOnDisconnected", {"The connection to the server was lost."});
   return true;
}

void RuxNetManager::advanceTime(U32 ms)
{
   // The script that heard of the lost connection may have destroyed this manager.
   if (pollClient())
      return;
   if (mFirstPump)
   {
      mFirstPump = false;
      return;
   }
   // Unsigned arithmetic: the clocks wrap together after 49 days instead of overflowing.
   const U32 elapsed = U32(mElapsed) + ms;
   const U32 target = (elapsed + TickMs - 1) / TickMs * TickMs;
   if (mMode == RuxNet::ServerMode || mMode == RuxNet::ClientMode)
      for (U32 tickTime = U32(mTickTime); tickTime != target; tickTime += TickMs)
      {
         tickStream();
         mTickTime = S32(tickTime + TickMs);
      }
   mElapsed = S32(elapsed);
}

void RuxNetManager::processTick()
{
   tickStream();
   pollClient();
}

void RuxNetManager::processTickOf(m2dSceneGraph& graph)
{
   const RuxNet::GameLink& link = RuxNet::gameLink();
   if (link.isTable && link.isTable(graph))
      processTick();
}

void RuxNetManager::tickStream()
{
   if (mMode == RuxNet::ServerMode)
      mServerStream->process(mServerTick, *mReceiver);
   else if (mMode == RuxNet::ClientMode)
      mClientStream->process(mClientTick, *mReceiver);
}

void RuxNetManager::resetStreams()
{
   mServerTick = 0;
   mClientTick = 0;
   mSendId = 0;
   mClientStream = std::make_unique<RuxClientStream>(mBufferTime);
   mServerStream = std::make_unique<RuxServerStream>(mBufferTime);
}

void RuxNetManager::onUserMessage(const UserMessage& message)
{
   const std::vector<std::string>& params = message.params;
   if (params.empty())
      return;
   const U32 type = U32(ReadDecimal(message.command));
   RuxGeneralData* packet = nullptr;
   if (mMode == RuxNet::ServerMode)
      packet = mServerStream->addPacket(0, type, 0);
   else if (mMode == RuxNet::ClientMode)
   {
      // An acknowledgement ("0:<tick>") has no send id and tick to queue by.
      if (params.size() < 2)
         return;
      packet = mClientStream->addPacket(ReadDecimal(params[0]), type, U32(ReadDecimal(params[1])));
   }
   if (packet && params.size() >= 3 && !params[2].empty())
      packet->length = base64Decode(params[2], packet->body, RuxNet::MaxBodyBytes);
}

void RuxNetManager::send(const UserMessage& message)
{
   if (mClient)
      mClient->SendUserMessage(message, true);
}

void RuxNetManager::incSendId()
{
   if (mMode != RuxNet::ServerMode)
   {
      Con::errorf("net: ...failed, not currently the server");
      return;
   }
   mServerTick = 0;
   ++mSendId;
}

void RuxNetManager::canPlayBuffer()
{
   if (mMode != RuxNet::ClientMode)
      return;
   mClientTick = 0;
   mClientStream->setPlaying(true);
}

void RuxNetManager::postBufferEvent()
{
   if (mMode == RuxNet::ClientMode)
      mClientStream->postBufferCheck();
}
