// Process entry of the morvel program.
#include "console/console.h"

int main(int, char**)
{
   Con::printf("Morvel");
   return 0;
}
