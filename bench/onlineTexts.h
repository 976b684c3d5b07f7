#pragma once
// A stream of typical lobby texts, each with its NUL: table list rows, chat member groups
// and lines, game packets as user messages and short game system messages.
#include <string>

inline std::string typicalLobbyStream(int texts)
{
   std::string stream;
   for (int i = 0; i < texts; ++i)
   {
      const std::string n = std::to_string(i);
      switch (i % 5)
      {
      case 0:
         stream += "$refr:10,vrb,tid,tn,nw,nm0,av0,rk0,nm1,av1,rk1,upd," + n + ",12,3,Player+" + n +
                   ",A%3a12+F%3a3,1500,Guest" + n + ",avatar7,1320";
         break;
      case 1: stream += "$add:Member" + n + ",A%3a4+F%3a1,17,Other" + n + ",avatar2,3"; break;
      case 2: stream += "$chat:good+shot%2c+well+played%21,Player" + n; break;
      case 3: stream += "shot:" + n + ",0.25,0.75,12.5,-3.25,0,1"; break;
      default: stream += "$turn:" + std::to_string(i % 2) + ",30.5"; break;
      }
      stream += '\0';
   }
   return stream;
}
