/*
 * Reports what happens to a peer, then passes it to the handler if one is set.
 */
#include "service.h"

#include "report.h"

void Service::received(int peer, std::string_view text)
{
   report("%s: peer %d sent %zu bytes", mName.c_str(), peer, text.size());
   if (mTextHandler)
      mTextHandler(*this, peer, text);
}

void Service::reportConnected(int peer) const
{
   report("%s: peer %d connected", mName.c_str(), peer);
}

void Service::closed(int peer, std::string_view why)
{
   // The precision bounds the print, because a string_view need not end in NUL.
   report("%s: peer %d closed (%.*s)", mName.c_str(), peer, int(why.size()), why.data());
   if (mClosedHandler)
      mClosedHandler(*this, peer);
}
