/*
 * Builds system messages and hands them to the outbox; sendChatServer goes through sendSystem,
 * with the port looked up in the context's table of service ports.
 */
#include "conversationContext.h"

#include "online/client/asyncPacket.h"
#include "online/client/lobbyCommands.h"

void ConversationContext::sendSystem(const PeerAddress& to, std::string_view name,
                                     const std::vector<std::string>& args) const
{
   outbox.send(to, AsyncPacket::Build(0, true, name, args).text);
}

void ConversationContext::sendChatServer(const PeerAddress& to, ServiceId chatService) const
{
   sendSystem(to, LobbyCommand::Chat, {"0", std::to_string(port(chatService))});
}
