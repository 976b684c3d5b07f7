#pragma once
// The script methods of every tree view class, registered on one class's namespace
// (the classes differ only in the usage text of open).
#include "console/consoleObject.h"

class GuiTreeViewScriptMethods
{
public:
   static constexpr U32 MethodCount = 25;
   /// Links the method records of the class; made once per class, as a static.
   GuiTreeViewScriptMethods(const char* className, const char* openUsage);

private:
   ConsoleConstructor mRecords[MethodCount];
};
