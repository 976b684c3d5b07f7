// The scene graph's script methods.
#include "M2d/scene/m2dIdListResult.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneTicker.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/script/stringStack.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <string>

namespace
{
/// The scene object an argument names, or null after the method's not-found warning.
m2dSceneObject* findObjectArgument(const char* method, const char* argument)
{
   m2dSceneObject* object = m2dSceneObject::findSceneObject(argument);
   if (!object)
      Con::warnf("m2dSceneGraph::%s - Couldn't find/Invalid object '%s'.", method, argument);
   return object;
}

/// setLayerDrawOrder and setSceneDrawOrder from script.
bool setDrawOrder(const char* method, m2dSceneGraph* graph, const char* objectName, const char* commandName,
                  bool (m2dSceneGraph::*reorder)(m2dSceneObject*, m2dSceneGraph::DrawOrderCommand))
{
   // The object is looked up before the command is read, so when both are wrong only the object is
   // warned about.
   m2dSceneObject* object = findObjectArgument(method, objectName);
   if (!object)
      return false;
   const m2dSceneGraph::DrawOrderCommand command = m2dSceneGraph::drawOrderCommandFromName(commandName);
   if (command == m2dSceneGraph::DrawInvalid)
   {
      Con::warnf("m2dSceneGraph::%s - Invalid Draw-Order Command! '%s'.", method, commandName);
      return false;
   }
   // The member pointer selects layer or scene ordering, which lets both script methods share the
   // checks above. The result is false as well when the object belongs to another graph or cannot
   // move further.
   return (graph->*reorder)(object, command);
}

// Writes a vector in the "x y" form that the point arguments here are read in, with six decimals:
// (1.5, -2) becomes "1.500000 -2.000000". The text lives in the console's return buffer, so
// callers do not free it.
char* formatPoint(const m2dVector& point)
{
   char* text = Con::getReturnBuffer(64);
   Platform::sprintf(text, 64, "%f %f", point.x, point.y);
   return text;
}
} // namespace

// In these methods the script's own arguments start at argv[2], and the two counts in the macro
// are the least and greatest argc, including the two entries before them. Four required arguments
// therefore give 6, 6.
ConsoleMethod(m2dSceneGraph, initialise, void, 6, 6,
              "(containerBinSize, containerBinCount, useLayerSorting?, lastInFrontSorting?) - Initialise Scene Graph.")
{
   object->initialise(F32(scriptAtof(argv[2])), scriptAtoi(argv[3]), Platform::strToBool(argv[4]),
                      Platform::strToBool(argv[5]));
}

ConsoleMethod(m2dSceneGraph, addToScene, void, 3, 3, "(m2dSceneObject) - Add m2dSceneObject to Scene.")
{
   if (m2dSceneObject* sceneObject = findObjectArgument("addToScene", argv[2]))
      object->addToScene(sceneObject);
}

ConsoleMethod(m2dSceneGraph, removeFromScene, void, 3, 3, "(m2dSceneObject) - Remove m2dSceneObject from Scene.")
{
   if (m2dSceneObject* sceneObject = findObjectArgument("removeFromScene", argv[2]))
      object->removeFromScene(sceneObject);
}

ConsoleMethod(m2dSceneGraph, clearScene, void, 2, 3,
              "([deleteObjects?]) - Clear Scene of all m2dSceneObject objects.")
{
   // Without an argument the objects are deleted; keeping them takes an explicit false. The argc
   // test must come first, as argv[2] is absent in the short call.
   object->clearScene(argc < 3 || Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneGraph, setLayerDrawOrder, bool, 4, 4,
              "(m2dSceneObject, orderCommand$ ) - Sets the Layer Draw Order for Specified Object.")
{
   return setDrawOrder("setLayerDrawOrder", object, argv[2], argv[3], &m2dSceneGraph::setLayerDrawOrder);
}

ConsoleMethod(m2dSceneGraph, setSceneDrawOrder, bool, 4, 4,
              "(m2dSceneObject, orderCommand$ ) - Sets the Scene Draw Order for Specified Object.")
{
   return setDrawOrder("setSceneDrawOrder", object, argv[2], argv[3], &m2dSceneGraph::setSceneDrawOrder);
}

ConsoleMethod(m2dSceneGraph, setConstantForce, void, 3, 4,
              "(forceX / forceY, [gravitic?]) - Apply a continuous force.")
{
   // Both components arrive in one string such as "3 4", so the argument count cannot show that
   // one is missing; the elements have to be counted.
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dSceneGraph::setConstantForce - Invalid number of parameters!");
      return;
   }
   const m2dVector force(m2dGetStringElementF32(argv[2], 0), m2dGetStringElementF32(argv[2], 1));
   // The gravitic flag is false when left out.
   object->setConstantForce(force, argc > 3 && Platform::strToBool(argv[3]));
}

ConsoleMethod(m2dSceneGraph, setConstantForcePolar, void, 4, 5,
              "(angle, force, [gravitic?]) - Apply a continuous polar force.")
{
   // The polar pair is turned into a vector first, so both forms end in the same setConstantForce
   // call. Here angle and force are separate arguments, which moves the optional flag to argv[4].
   object->setConstantForce(m2dPolarVector(F32(scriptAtof(argv[2])), F32(scriptAtof(argv[3]))),
                            argc > 4 && Platform::strToBool(argv[4]));
}

ConsoleMethod(m2dSceneGraph, getConstantForce, const char*, 2, 2, "Gets the scene constant-force.")
{
   return formatPoint(object->getConstantForce());
}

ConsoleMethod(m2dSceneGraph, setScenePhysicsLimitFPS, void, 3, 3, "(fps) - Sets physics limit FPS.")
{
   object->setPhysicsLimitFPS(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneGraph, getScenePhysicsLimitFPS, F32, 2, 2, "Gets physics limit FPS.")
{
   return object->getPhysicsLimitFPS();
}

ConsoleMethod(m2dSceneGraph, setScenePhysicsTargetFPS, void, 3, 3, "(fps) - Sets physics target FPS.")
{
   object->setPhysicsTargetFPS(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneGraph, getScenePhysicsTargetFPS, F32, 2, 2, "Gets physics target FPS.")
{
   return object->getPhysicsTargetFPS();
}

ConsoleMethod(m2dSceneGraph, setScenePhysicsMaxIterations, void, 3, 3,
              "(maxIterations) - Sets physics maximum iterations.")
{
   object->setPhysicsMaxIterations(scriptAtoi(argv[2]));
}

ConsoleMethod(m2dSceneGraph, getScenePhysicsMaxIterations, S32, 2, 2, "Gets physics maximum iterations.")
{
   return object->getPhysicsMaxIterations();
}

ConsoleMethod(m2dSceneGraph, setScenePhysicsFPSActive, void, 3, 3, "(status?) - Sets physics FPS Active status.")
{
   object->setPhysicsFPSActive(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneGraph, getScenePhysicsFPSActive, bool, 2, 2, "Gets physics FPS Active status.")
{
   return object->getPhysicsFPSActive();
}

ConsoleMethod(m2dSceneGraph, addToProcessList, void, 3, 3, "Adds to scenegraphs process list")
{
   // Unlike addToScene, an unknown name is passed over without a warning.
   if (m2dSceneObject* sceneObject = m2dSceneObject::findSceneObject(argv[2]))
      object->addToProcessList(sceneObject);
}

ConsoleMethod(m2dSceneGraph, removeFromProcessList, void, 3, 3, "Removes from scenegraphs process list")
{
   // Draw ordering depends on this list too: reorderWithinLayer collects a layer from it and
   // refuses an object that is not linked.
   if (m2dSceneObject* sceneObject = m2dSceneObject::findSceneObject(argv[2]))
      object->removeFromProcessList(sceneObject);
}

ConsoleMethod(m2dSceneGraph, printProcessList, void, 2, 2, "Prints SceneGraph process list.")
{
   Vector<m2dSceneObject*> objects;
   // Fills a separate vector, so the printed number is a position in that list at the time of the
   // call, while the last value is the object's id.
   object->getProcessList(objects);
   for (U32 i = 0; i < objects.size(); ++i)
      Con::errorf("processList - #%d - %s(%s) - %d", S32(i), objects[i]->getClassName(),
                  Platform::textOrNull(objects[i]->getName()), S32(objects[i]->getId()));
}

ConsoleMethod(m2dSceneGraph, getSceneObjectCount, S32, 2, 2, "Gets the Scene Object-Count.")
{
   return S32(object->getSceneObjectCount());
}

ConsoleMethod(m2dSceneGraph, getSceneObjectList, const char*, 2, 2, "Gets the Scene Object-List.")
{
   Vector<m2dSceneObject*> objects;
   // The ids come out in process-list order, not in draw order.
   object->getProcessList(objects);
   std::string list;
   for (m2dSceneObject* member : objects)
   {
      // Each id is followed by a space, the last one too: ids 12 and 15 give "12 15 ". A scene
      // without objects gives an empty string.
      list += member->getIdString();
      list += ' ';
   }
   // Sized to the ids, however long they are.
   return Con::copyToReturnBuffer(list.c_str(), U32(list.size()));
}

ConsoleMethod(m2dSceneGraph, setDebugOn, void, 3, 3, "(debugMask) - Sets Debug On Mode(s).")
{
   // The mask is parsed as a signed number and then reinterpreted, so "-1" selects all 32 bits.
   object->setDebugOn(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dSceneGraph, setDebugOff, void, 3, 3, "(debugMask) - Sets Debug Off Mode(s).")
{
   object->setDebugOff(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dSceneGraph, setScenePause, void, 3, 3, "(status) - Sets scene pause status.")
{
   object->setScenePause(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneGraph, getScenePause, bool, 2, 2, "Gets scene pause status.")
{
   // A simulation pause stops the graph too, unless it updates while paused.
   const m2dSceneTicker* ticker = m2dSceneTicker::get();
   // This can report true although setScenePause(false) was called: the graph's own flag is
   // consulted only when the simulation's pause does not hold it. Without a ticker that flag alone
   // decides.
   if (ticker && ticker->isSimPaused() && !object->getDoUpdateWhenPaused())
      return true;
   return object->getScenePause();
}

ConsoleMethod(m2dSceneGraph, getSceneTime, F32, 2, 2, "Gets the Scene Graph Time.")
{
   return object->getSceneTime();
}

//------------------------------------------------------------------------------
// Picking

namespace
{
/// The optional masks and flag after a pick's required arguments.
struct PickOptions
{
   // All bits set, so an omitted mask filters out no group or layer.
   U32 groupMask = ~0u;
   U32 layerMask = ~0u;
   bool showInvisible = false;

   // `first` is the argv index of the first optional argument: 3 for pickPoint, 4 for the picks
   // with two required arguments. Options are positional, so giving a layer mask requires a group
   // mask before it. With first 3 and argc 5, argv[3] and argv[4] set the masks and showInvisible
   // stays false.
   PickOptions(S32 argc, const char** argv, S32 first)
   {
      if (argc > first)
         groupMask = U32(scriptAtoi(argv[first]));
      if (argc > first + 1)
         layerMask = U32(scriptAtoi(argv[first + 1]));
      if (argc > first + 2)
         showInvisible = Platform::strToBool(argv[first + 2]);
   }
};

// Reads elements 0 and 1 without counting them; the pick methods check for at least two before
// calling it.
m2dVector pointArgument(const char* text)
{
   return m2dVector(m2dGetStringElementF32(text, 0), m2dGetStringElementF32(text, 1));
}

/// The ids of the last pick as a script result; the pick lists are then emptied.
const char* pickResult(m2dSceneGraph* graph, const char* method)
{
   // The ids are copied out before the lists are cleared, since afterwards there would be nothing
   // left to read. Call this straight after the pick whose result is wanted: the graph holds the
   // results in between.
   Vector<U32> ids;
   for (m2dSceneObject* picked : graph->getPickResults())
      ids.push_back(picked->getId());
   graph->clearPickResults();
   char warning[128];
   Platform::sprintf(warning, sizeof(warning), "m2dSceneGraph::%s() - Too many collisions to return to scripts!",
                     method);
   // The warning names the calling method and is handed along for the case where the ids do not
   // fit in a script result.
   return m2dIdListResult(ids, warning);
}
} // namespace

ConsoleMethod(m2dSceneGraph, pickPoint, const char*, 3, 6,
              "(x / y, [groupMask], [layerMask], [showInvisible?] ) - Picks objects intersecting point with optional "
              "group/layer masks.")
{
   // Checked before the pick runs, so a malformed point returns an empty string and leaves the
   // graph's pick lists untouched.
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dSceneGraph::pickPoint - Invalid number of parameters!");
      return "";
   }
   const m2dVector point = pointArgument(argv[2]);
   // The options are read from argv[3] on, directly after the single point argument.
   const PickOptions options(argc, argv, 3);
   object->pickPoint(point.x, point.y, options.groupMask, options.layerMask, options.showInvisible);
   return pickResult(object, "pickPoint");
}

ConsoleMethod(m2dSceneGraph, pickLine, const char*, 4, 7,
              "(start x / y, end x / y, [groupMask], [layerMask], [showInvisible?] ) - Picks objects intersecting line "
              "with optional group/layer masks.")
{
   // Each end needs its own x and y; one incomplete end rejects the whole call.
   if (m2dGetStringElementCount(argv[2]) < 2 || m2dGetStringElementCount(argv[3]) < 2)
   {
      Con::warnf("m2dSceneGraph::pickLine - Invalid number of parameters!");
      return "";
   }
   const m2dVector start = pointArgument(argv[2]);
   const m2dVector end = pointArgument(argv[3]);
   const PickOptions options(argc, argv, 4);
   object->pickLine(start.x, start.y, end.x, end.y, options.groupMask, options.layerMask, options.showInvisible);
   return pickResult(object, "pickLine");
}

ConsoleMethod(m2dSceneGraph, pickRect, const char*, 4, 7,
              "(start x / y, end x / y, [groupMask], [layerMask], [showInvisible?] ) - Picks objects intersecting "
              "rectangle with optional group/layer masks.")
{
   if (m2dGetStringElementCount(argv[2]) < 2 || m2dGetStringElementCount(argv[3]) < 2)
   {
      Con::warnf("m2dSceneGraph::pickRect - Invalid number of parameters!");
      return "";
   }
   const m2dVector start = pointArgument(argv[2]);
   const m2dVector end = pointArgument(argv[3]);
   // Two corner arguments come first, so the options start at argv[4].
   const PickOptions options(argc, argv, 4);
   object->pickRect(start.x, start.y, end.x, end.y, options.groupMask, options.layerMask, options.showInvisible);
   return pickResult(object, "pickRect");
}

ConsoleMethod(m2dSceneGraph, pickRadius, const char*, 4, 7,
              "(x / y, radii x [/ y], [groupMask], [layerMask], [showInvisible?] ) - Picks objects intersecting "
              "circle/ellipse with optional group/layer masks.")
{
   // The centre needs two numbers, but the radii argument may hold just one.
   if (m2dGetStringElementCount(argv[2]) < 2 || m2dGetStringElementCount(argv[3]) < 1)
   {
      Con::warnf("m2dSceneGraph::pickRadius() - Invalid number of parameters!");
      return "";
   }
   const m2dVector centre = pointArgument(argv[2]);
   const F32 radiusX = m2dGetStringElementF32(argv[3], 0);
   // A single radius serves both axes: "5" picks within a circle of radius 5, "5 3" within an
   // ellipse reaching 5 along x and 3 along y.
   const F32 radiusY = m2dGetStringElementCount(argv[3]) >= 2 ? m2dGetStringElementF32(argv[3], 1) : radiusX;
   const PickOptions options(argc, argv, 4);
   object->pickRadius(centre.x, centre.y, radiusX, radiusY, options.groupMask, options.layerMask,
                      options.showInvisible);
   return pickResult(object, "pickRadius");
}
