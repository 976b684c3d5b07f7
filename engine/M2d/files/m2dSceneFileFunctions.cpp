// The script methods that load and save scene files.
#include "M2d/scene/m2dSceneGraph.h"

ConsoleMethod(m2dSceneGraph, loadScene, bool, 3, 3, "(file$) - Loads a Scene from a Disk File.")
{
   return object->loadScene(argv[2]);
}

ConsoleMethod(m2dSceneGraph, saveScene, bool, 3, 3, "(file$) - Saves a Scene to a Disk File.")
{
   return object->saveScene(argv[2]);
}
