// The scene object's script methods.
#include "M2d/scene/m2dIdListResult.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dScriptValues.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

// The two numbers in each declaration are the least and greatest argument counts. They include the
// method name and the object, so 2, 2 means no script arguments, and argv[2] is the first one a
// script passes.
ConsoleMethod(m2dSceneObject, safeDelete, void, 2, 2, "Safely deletes object.")
{
   object->safeDelete();
}

ConsoleMethod(m2dSceneObject, setWorldLimit, void, 3, 5,
              "(limitMode, [minX / minY / maxX / maxY], callback?) - Set World Limit.")
{
   const bool areaGiven = argc > 3;
   // An area that is given must have exactly four elements, even for a mode that does not use it.
   // The check comes before anything changes, so a bad call leaves the old limit in force.
   if (areaGiven && m2dGetStringElementCount(argv[3]) != 4)
   {
      Con::warnf("m2dSceneObject::setWorldLimit - Invalid number of parameters!");
      return;
   }
   // The callback is off when the argument is left out.
   const bool callback = argc > 4 && Platform::strToBool(argv[4]);
   const m2dWorldLimitMode mode = m2dWorldLimitModeFromName(argv[2]);
   // These two modes need no area, so default vectors are passed in place of whatever the script
   // gave. An unknown mode name is handed on as Invalid, leaving its handling to the object.
   if (mode == m2dWorldLimitMode::Off || mode == m2dWorldLimitMode::Invalid)
   {
      object->setWorldLimit(mode, m2dVector(), m2dVector(), callback);
      return;
   }
   // From here on the mode really limits the object, so an area is required.
   if (!areaGiven)
   {
      Con::warnf("m2dSceneObject::setWorldLimit - Invalid number of parameters for area!");
      return;
   }
   // The elements are minimum x and y, then maximum x and y: "-50 -40 50 40" gives a minimum of
   // (-50, -40) and a maximum of (50, 40).
   object->setWorldLimit(mode, m2dVector(m2dGetStringElementF32(argv[3], 0), m2dGetStringElementF32(argv[3], 1)),
                         m2dVector(m2dGetStringElementF32(argv[3], 2), m2dGetStringElementF32(argv[3], 3)), callback);
}

ConsoleMethod(m2dSceneObject, getWorldLimit, const char*, 2, 2, "Get the World Limit.")
{
   char* text = Con::getReturnBuffer(256);
   const m2dVector& min = object->getWorldLimitMin();
   const m2dVector& max = object->getWorldLimitMax();
   // The order matches setWorldLimit's arguments: mode, the four area numbers, callback. It is one
   // string of six words, so the area has to be picked out as words 1 to 4.
   Platform::sprintf(text, 256, "%s %f %f %f %f %s", m2dWorldLimitModeToName(object->getWorldLimitMode()), min.x,
                     min.y, max.x, max.y, object->getWorldLimitCallback() ? "true" : "false");
   return text;
}

ConsoleMethod(m2dSceneObject, castCollision, const char*, 3, 3,
              "(elapsedTime) - Returns collision details for object over elapsed-time.")
{
   m2dCollisionStatus status;
   // The status is filled in only when there is a hit, so it must not be read after a false
   // result. Scripts see an empty string for a miss.
   if (!object->castCollision(F32(scriptAtof(argv[2])), status))
      return "";
   const m2dPhysics& body = object->getPhysics();
   // Works out where the object would be at the moment of contact. From (10, 0) with a velocity of
   // (20, 0) and a contact time of 0.25, that is (15, 0). For a contact that has already begun,
   // the current position is reported.
   const m2dVector position = m2dGreaterThan(status.time, 0.0f)
                                 ? body.getPosition() + body.getLinearVelocity() * status.time
                                 : body.getPosition();
   char* text = Con::getReturnBuffer(256);
   // Six values separated by spaces: the id of the object hit, the contact time, the position at
   // contact and the collision normal.
   Platform::sprintf(text, 256, "%d %f %f %f %f %f", S32(status.targetObject->getId()), status.time, position.x,
                     position.y, status.normal.x, status.normal.y);
   return text;
}

ConsoleMethod(m2dSceneObject, castCollisionList, const char*, 3, 3,
              "(elapsedTime) - Returns list of objects collided with over elapsed-time.")
{
   if (!object->castCollisionList(F32(scriptAtof(argv[2]))))
      return "";
   // castCollisionList leaves its hits in the object's own list, unlike castCollision, which
   // clears it. The reference is not const because the list is emptied below.
   Vector<m2dCollisionStatus>& hits = object->getCollisionList();
   Vector<U32> ids;
   for (const m2dCollisionStatus& hit : hits)
      ids.push_back(hit.targetObject->getId());
   // The ids have been copied out by now. Clearing the list keeps pointers to the objects that
   // were hit from lingering in it after the call.
   hits.clear();
   return m2dIdListResult(ids, "m2dSceneObject::castCollisionList() - Too many collisions to return to scripts!");
}

ConsoleMethod(m2dSceneObject, setTimerOn, void, 3, 3, "(timePeriod) - Starts a periodic timer for this object.")
{
   object->setTimerOn(scriptAtof(argv[2]));
}

ConsoleMethod(m2dSceneObject, setTimerOff, void, 2, 2, "Stops the periodic timer for this object.")
{
   object->setTimerOff();
}

//------------------------------------------------------------------------------
// Scene membership and state

ConsoleMethod(m2dSceneObject, addToScene, void, 3, 3, "(m2dSceneGraph) - Add to SceneGraph.")
{
   // The cast gives null both for a name that finds nothing and for an object of another class, so
   // one check covers both.
   m2dSceneGraph* graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject(argv[2]));
   if (!graph)
   {
      Con::warnf("m2dSceneObject::addToScene - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   graph->addToScene(object);
}

ConsoleMethod(m2dSceneObject, removeFromScene, void, 2, 2, "Remove from SceneGraph.")
{
   // Removal goes through the graph that holds the object, so the script does not have to name it.
   // An object in no scene gets a warning.
   m2dSceneGraph* graph = object->getSceneGraph();
   if (!graph)
   {
      Con::warnf("m2dSceneObject::removeFromScene - Object is not in Scene! (%s)", object->getIdString());
      return;
   }
   graph->removeFromScene(object);
}

ConsoleMethod(m2dSceneObject, setLifetime, void, 3, 3, "(lifetime) - Set Objects' Lifetime.")
{
   object->setLifetime(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getLifetime, F32, 2, 2, "Gets the Objects Lifetime.")
{
   return object->getLifetime();
}

ConsoleMethod(m2dSceneObject, getIsChild, bool, 2, 2, "Gets the objects Child status.")
{
   return object->isChild();
}

ConsoleMethod(m2dSceneObject, setEnabled, void, 3, 3, "(status?) - Sets the objects enabled status.")
{
   object->setEnabled(Platform::strToBool(argv[2]));
   // Forces the spatial state to be brought up to date at once, without waiting for the next scene
   // update.
   object->updateSpatialConfig(true);
}

ConsoleMethod(m2dSceneObject, getEnabled, bool, 2, 2, "Gets the objects enabled status.")
{
   return object->isEnabled();
}

ConsoleMethod(m2dSceneObject, setVisible, void, 3, 3, "(status?) - Sets the objects visible status.")
{
   object->setVisible(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, getVisible, bool, 2, 2, "Gets the objects visible status.")
{
   return object->isVisible();
}

// A negative number is as far out of range as a large one.
ConsoleMethod(m2dSceneObject, setLayer, void, 3, 3, "(layer) - Sets the objects layer (0-31).")
{
   object->setLayer(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dSceneObject, getLayer, S32, 2, 2, "Gets the Objects Layer.")
{
   return S32(object->getLayer());
}

ConsoleMethod(m2dSceneObject, setGroup, void, 3, 3, "(group) - Sets the objects group (0-31).")
{
   object->setGroup(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dSceneObject, getGroup, S32, 2, 2, "Gets the Objects Group.")
{
   return S32(object->getGroup());
}

//------------------------------------------------------------------------------
// Placement

ConsoleMethod(m2dSceneObject, setArea, void, 3, 3, "(x1 / y1 / x2 / y2) - Sets the objects area.")
{
   // Fewer than four elements are refused; extra ones are ignored.
   if (m2dGetStringElementCount(argv[2]) < 4)
   {
      Con::warnf("m2dSceneObject::setArea - Invalid number of parameters!");
      return;
   }
   const m2dVector first(m2dGetStringElementF32(argv[2], 0), m2dGetStringElementF32(argv[2], 1));
   const m2dVector second(m2dGetStringElementF32(argv[2], 2), m2dGetStringElementF32(argv[2], 3));
   // Two corners can only describe an upright rectangle, so any rotation is cleared first.
   // Otherwise the object would cover a turned version of the area.
   object->getPhysics().setRotation(0.0f);
   // The position is the object's centre, hence the midpoint. An area of "10 20 50 40" gives a
   // centre of (30, 30) and a size of (40, 20).
   object->setPosition((first + second) * 0.5f);
   // The first corner is expected to be the smaller one; swapped corners pass a negative width and
   // height to setSize.
   object->setSize(second - first);
}

ConsoleMethod(m2dSceneObject, getArea, const char*, 2, 2, "Gets the current area.")
{
   // Reads the stored world clip rectangle, not the position and size. It holds a corner and an
   // extent, so the far corner is added up here: corner (10, 20) with extent (40, 20) gives 10 20
   // 50 40.
   const RectF& area = object->getWorldClipRect();
   char* text = Con::getReturnBuffer(256);
   Platform::sprintf(text, 256, "%f %f %f %f", area.point.x, area.point.y, area.point.x + area.extent.x,
                     area.point.y + area.extent.y);
   return text;
}

ConsoleMethod(m2dSceneObject, getAreaMin, const char*, 2, 2, "Gets the current area minimum.")
{
   return m2dPointResult(object->getWorldClipRect().point);
}

ConsoleMethod(m2dSceneObject, getAreaMax, const char*, 2, 2, "Gets the current area maximum.")
{
   // Must stay in step with getArea, which works out the same far corner.
   const RectF& area = object->getWorldClipRect();
   return m2dPointResult(m2dVector(area.point) + m2dVector(area.extent));
}

ConsoleMethod(m2dSceneObject, setPosition, void, 3, 3, "(x / y) - Sets the objects position.")
{
   m2dVector position;
   // The helper is given the method's name for its message and returns false when the argument is
   // not a point; the object then stays where it is.
   if (!m2dPointArgument("m2dSceneObject::setPosition", argv[2], position))
      return;
   object->setPosition(position);
   object->updateSpatialConfig(true);
}

ConsoleMethod(m2dSceneObject, getPosition, const char*, 2, 2, "Gets the current position.")
{
   return m2dPointResult(object->getPosition());
}

ConsoleMethod(m2dSceneObject, setPositionX, void, 3, 3, "Sets Objects Position X-Component.")
{
   // The other component is read back from the object, so only x changes.
   object->setPosition(m2dVector(F32(scriptAtof(argv[2])), object->getPosition().y));
}

ConsoleMethod(m2dSceneObject, setPositionY, void, 3, 3, "Sets Objects Position Y-Component.")
{
   object->setPosition(m2dVector(object->getPosition().x, F32(scriptAtof(argv[2]))));
}

ConsoleMethod(m2dSceneObject, getPositionX, F32, 2, 2, "Gets Objects Position X-Component.")
{
   return object->getPosition().x;
}

ConsoleMethod(m2dSceneObject, getPositionY, F32, 2, 2, "Gets Objects Position Y-Component.")
{
   return object->getPosition().y;
}

// Scripts turn clockwise; the body counts the other way.
ConsoleMethod(m2dSceneObject, setRotation, void, 3, 3, "(rotation) - Sets the objects rotation.")
{
   object->getPhysics().setRotation(-F32(scriptAtof(argv[2])));
   object->updateSpatialConfig(true);
}

ConsoleMethod(m2dSceneObject, getRotation, F32, 2, 2, "Gets the current rotation.")
{
   // Undoes the sign change made in setRotation: a body rotation of -30 is reported to scripts as
   // 30.
   return -object->getPhysics().getRotation();
}

ConsoleMethod(m2dSceneObject, setAutoRotation, void, 3, 3,
              "(autoRotationSpeed) - Sets the objects auto-rotation speed.")
{
   object->getPhysics().setAutoRotation(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getAutoRotation, F32, 2, 2, "Gets the objects Auto-Rotation.")
{
   return object->getPhysics().getAutoRotation();
}

ConsoleMethod(m2dSceneObject, setFlip, void, 4, 4, "(flipX?, flipY?) - Sets Flipping for each axis.")
{
   object->setFlip(Platform::strToBool(argv[2]), Platform::strToBool(argv[3]));
}

ConsoleMethod(m2dSceneObject, getFlip, const char*, 2, 2, "Gets the Flip for each axis.")
{
   // Both flags come back in one string, x first, while setFlip takes them as two arguments.
   return m2dFlagPairResult(object->getFlipX(), object->getFlipY());
}

ConsoleMethod(m2dSceneObject, setSize, void, 3, 3, "(width [/ height]) - Sets the objects size.")
{
   const U32 elements = m2dGetStringElementCount(argv[2]);
   // An empty argument has no elements and is refused, as are three or more.
   if (elements < 1 || elements > 2)
   {
      Con::warnf("m2dSceneObject::setSize - Invalid number of parameters!");
      return;
   }
   const F32 width = m2dGetStringElementF32(argv[2], 0);
   // A single number sets both sides: "5" makes the object 5 by 5, while "5 8" makes it 5 wide and
   // 8 high.
   object->setSize(m2dVector(width, elements == 2 ? m2dGetStringElementF32(argv[2], 1) : width));
   object->updateSpatialConfig(true);
}

ConsoleMethod(m2dSceneObject, getSize, const char*, 2, 2, "Gets the objects size.")
{
   return m2dPointResult(object->getPhysics().getSize());
}

ConsoleMethod(m2dSceneObject, setSizeX, void, 3, 3, "Sets Objects Size X-Component.")
{
   // The height is read back from the body, so only the width changes.
   object->setSize(m2dVector(F32(scriptAtof(argv[2])), object->getPhysics().getSize().y));
}
// An alias is a second script name for the same method, so a change to setSizeX changes setWidth
// too.
ConsoleMethodAlias(m2dSceneObject, setWidth, setSizeX, 3, 3, "Sets Objects Width.");

ConsoleMethod(m2dSceneObject, setSizeY, void, 3, 3, "Sets Objects Size Y-Component.")
{
   object->setSize(m2dVector(object->getPhysics().getSize().x, F32(scriptAtof(argv[2]))));
}
ConsoleMethodAlias(m2dSceneObject, setHeight, setSizeY, 3, 3, "Sets Objects Height.");

ConsoleMethod(m2dSceneObject, getSizeX, F32, 2, 2, "Gets Objects Size X-Component.")
{
   return object->getPhysics().getSize().x;
}
ConsoleMethodAlias(m2dSceneObject, getWidth, getSizeX, 2, 2, "Gets Objects Width.");

ConsoleMethod(m2dSceneObject, getSizeY, F32, 2, 2, "Gets Objects Size Y-Component.")
{
   return object->getPhysics().getSize().y;
}
ConsoleMethodAlias(m2dSceneObject, getHeight, getSizeY, 2, 2, "Gets Objects Height.");

ConsoleMethod(m2dSceneObject, getLocalPoint, const char*, 3, 3, "(X / Y) - Returns local-point for object.")
{
   m2dVector world;
   // A bad argument gives an empty string, which a script can tell apart from a real point such as
   // the origin.
   if (!m2dPointArgument("m2dSceneObject::getLocalPoint", argv[2], world))
      return "";
   return m2dPointResult(object->getLocalPoint(world));
}

ConsoleMethod(m2dSceneObject, getIsPointInObject, bool, 3, 3,
              "(X / Y) - Returns whether point intersects with object.")
{
   m2dVector point;
   // The order matters: the point is tested only once the argument has been read successfully. A
   // bad argument therefore gives false, the same answer as a miss.
   return m2dPointArgument("m2dSceneObject::getIsPointInObject", argv[2], point) && object->getIsPointInObject(point);
}

//------------------------------------------------------------------------------
// Mounting and link points

ConsoleMethod(m2dSceneObject, mount, S32, 3, 9,
              "(m2dSceneObject, [offsetX / offsetY], [mountForce], [trackRotation?], [sendToMount?], "
              "[ownedByMount?], [inheritAttributes?] ) - Mounts onto a specified object.")
{
   // Each failure before the mount itself returns -1, the value the object's own mount also uses
   // for failure, so scripts need only one test.
   m2dSceneObject* parent = m2dSceneObject::findSceneObject(argv[2]);
   if (!parent)
   {
      Con::warnf("m2dSceneObject::mount - Couldn't find/Invalid object '%s'.", argv[2]);
      return -1;
   }
   m2dVector offset;
   // The offset is optional, but one that is given and cannot be read cancels the mount.
   if (argc > 3 && !m2dPointArgument("m2dSceneObject::mount()", argv[3], offset))
      return -1;
   // Every flag left out is true.
   auto flag = [argc, argv](S32 index) { return argc <= index || Platform::strToBool(argv[index]); };
   // The force defaults to 0 when left out, whereas the flags after it default to true.
   const F32 force = argc > 4 ? F32(scriptAtof(argv[4])) : 0.0f;
   // The flags are, in order, trackRotation, sendToMount, ownedByMount and inheritAttributes. With
   // argc at 6, only argv[5] is read and the other three are true.
   const S32 node = object->mount(parent, offset, force, flag(5), flag(6), flag(7), flag(8));
   if (node != -1)
   {
      // The parent is refreshed first, because the mounted object takes its place from the parent.
      // Nothing is refreshed after a failed mount.
      parent->updateSpatialConfig(true);
      object->updateSpatialConfig(true);
   }
   return node;
}

ConsoleMethod(m2dSceneObject, dismount, void, 2, 2, "Dismounts object.")
{
   object->dismount();
}

ConsoleMethod(m2dSceneObject, getIsMounted, bool, 2, 2, "Get 'Is Mounted' Status.")
{
   return object->isMounted();
}

ConsoleMethod(m2dSceneObject, getMountedParent, S32, 2, 2, "Get Parent we're mounted-to.")
{
   const m2dSceneObject* parent = object->getMountParent();
   // An object that is not mounted reports 0, which names no object.
   return parent ? S32(parent->getId()) : 0;
}

ConsoleMethod(m2dSceneObject, setMountRotation, void, 3, 3, "(mountRotation) - Sets the objects Mount rotation.")
{
   object->setMountRotation(F32(scriptAtof(argv[2])));
   // Makes the new angle show in the object's spatial state straight away.
   object->updateSpatialConfig(true);
}

ConsoleMethod(m2dSceneObject, getMountRotation, F32, 2, 2, "Gets the Mount Rotation.")
{
   return object->getMountRotation();
}

ConsoleMethod(m2dSceneObject, setMountForce, void, 3, 3, "(mountForce) - Sets the objects Mount force.")
{
   object->setMountForce(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getMountOffset, const char*, 2, 2, "Gets the Mount Offset.")
{
   return m2dPointResult(object->getMountOffset());
}

ConsoleMethod(m2dSceneObject, setAutoMountRotation, void, 3, 3,
              "(autoMountRotationSpeed) - Sets the objects auto mount-rotation speed.")
{
   object->setAutoMountRotation(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getAutoMountRotation, F32, 2, 2, "Gets the objects Auto Mount-Rotation.")
{
   return object->getAutoMountRotation();
}

ConsoleMethod(m2dSceneObject, addLinkPoint, S32, 3, 3, "(offsetX / offsetY) - Adds a Link-Point.")
{
   m2dVector offset;
   // Returns -1 for an unreadable offset, before a link point is created.
   if (!m2dPointArgument("m2dSceneObject::addLinkPoint", argv[2], offset))
      return -1;
   const U32 index = object->addLinkPoint(offset);
   // getLinkPoint reports the world position stored in the node, so the object is refreshed once
   // the new point exists.
   object->updateSpatialConfig(true);
   return S32(index);
}

ConsoleMethod(m2dSceneObject, getLinkPoint, const char*, 3, 3, "(linkIndex) - Gets a Link-Point.")
{
   const m2dLinkPoint* node = object->getMountNode(scriptAtoi(argv[2]));
   // An index with no node gives the zero vector, which looks just like a link point at the world
   // origin. Scripts that need to tell them apart should check the index beforehand.
   return m2dPointResult(node ? node->world : m2dVector::zero);
}

ConsoleMethod(m2dSceneObject, getLinkCount, S32, 2, 2, "Gets the Link-Point Count.")
{
   return S32(object->getLinkCount());
}

// The usage text is null, so this method carries no help string.
ConsoleMethod(m2dSceneObject, updateMount, void, 2, 2, nullptr)
{
   object->updateMount(0.0f);
}
