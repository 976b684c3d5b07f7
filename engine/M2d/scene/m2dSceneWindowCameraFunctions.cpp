// The scene window's camera script methods.
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/scene/m2dScriptValues.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

namespace
{
/// The four elements "x y width height" of an area argument; false (with the
/// method's warning) for fewer.
bool readFour(const char* text, const char* method, F32 values[4])
{
   // Only a shortage fails: elements after the fourth are ignored. On failure the values are left
   // unset, so callers must test the result before using them.
   if (m2dGetStringElementCount(text) < 4)
   {
      Con::warnf("m2dSceneObject::%s - Invalid number of parameters!", method);
      return false;
   }
   for (U32 i = 0; i < 4; ++i)
      values[i] = m2dGetStringElementF32(text, i);
   return true;
}

/// A colour of three or four numbers 0-255 (the alpha given when missing) as fractions;
/// false for fewer than three.
bool readColour(const char* text, U32 missingAlpha, ColorF& colour)
{
   const U32 count = m2dGetStringElementCount(text);
   if (count < 3)
      return false;
   const auto component = [&](U32 i) { return F32(scriptAtoi(m2dGetStringElement(text, i))) / 255.0f; };
   // The missing alpha is on the same 0-255 scale as the text: 255 gives 1.0 and 50 about 0.196.
   colour = ColorF(component(0), component(1), component(2), count > 3 ? component(3) : F32(missingAlpha) / 255.0f);
   return true;
}
} // namespace

// The numbers are a corner and a size, not two corners: "10 20 100 75" spans x from 10 to 110 and
// y from 20 to 95. Too few numbers leave the camera as it was.
ConsoleMethod(m2dSceneWindow, setCurrentCameraArea, void, 3, 3, "(x / y / width / height) - Set current camera area.")
{
   F32 area[4];
   if (readFour(argv[2], "setCurrentCameraArea", area))
      object->setCurrentCameraArea(RectF(area[0], area[1], area[2], area[3]));
}

ConsoleMethod(m2dSceneWindow, getCurrentCameraArea, const char*, 2, 2, "Get current camera Area.")
{
   const m2dCameraView& camera = object->getCurrentCamera();
   // The text outlives this call, so it is written to the console's return buffer and not to a
   // local array.
   char* text = Con::getReturnBuffer(128);
   Platform::sprintf(text, 128, "%f %f %f %f", camera.x, camera.y, camera.width, camera.height);
   return text;
}

// Takes the same four numbers as setCurrentCameraArea, but the first two are the centre: "0 0 100
// 75" puts the corner at (-50, -37.5).
ConsoleMethod(m2dSceneWindow, setCurrentCameraPosition, void, 3, 3,
              "(x / y / width / height) - Set current camera position.")
{
   F32 area[4];
   if (readFour(argv[2], "setCurrentCameraPosition", area))
      object->setCurrentCameraPosition(m2dVector(area[0], area[1]), m2dVector(area[2], area[3]));
}

ConsoleMethod(m2dSceneWindow, getCurrentCameraPosition, const char*, 2, 2, "Get current camera Position.")
{
   const m2dCameraView& camera = object->getCurrentCamera();
   // The centre is worked out from the stored corner, so it matches the first two numbers given to
   // setCurrentCameraPosition. The size is not part of the result.
   return m2dPointResult(m2dVector(camera.x + camera.width * 0.5f, camera.y + camera.height * 0.5f));
}

ConsoleMethod(m2dSceneWindow, setCurrentCameraZoom, void, 3, 3, "(zoomFactor) - Set current camera Zoom Factor.")
{
   object->setCurrentCameraZoom(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneWindow, getCurrentCameraZoom, F32, 2, 2, "Get current camera Zoom.")
{
   return object->getCurrentCamera().zoom;
}

// Sets only the destination. A move already running is stopped first, so the script has to call
// startCameraMove afterwards to travel there.
ConsoleMethod(m2dSceneWindow, setTargetCameraArea, void, 3, 3, "(x / y / width / height) - Set target camera area.")
{
   F32 area[4];
   if (readFour(argv[2], "setTargetCameraArea", area))
      object->setTargetCameraArea(RectF(area[0], area[1], area[2], area[3]));
}

ConsoleMethod(m2dSceneWindow, setTargetCameraPosition, void, 3, 3,
              "(x / y / width / height) - Set target camera position.")
{
   F32 area[4];
   if (readFour(argv[2], "setTargetCameraPosition", area))
      object->setTargetCameraPosition(m2dVector(area[0], area[1]), m2dVector(area[2], area[3]));
}

// With no move running, the target keeps its other fields, so an area and a zoom can be set one
// after the other and reached in a single move.
ConsoleMethod(m2dSceneWindow, setTargetCameraZoom, void, 3, 3, "(zoomFactor) - Set target camera Zoom Factor.")
{
   object->setTargetCameraZoom(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneWindow, setCameraInterpolationTime, void, 3, 3,
              "(interpolationTime) - Set camera interpolation time.")
{
   object->setCameraInterpolationTime(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneWindow, setCameraInterpolationMode, void, 3, 3,
              "(interpolationMode) - Set camera interpolation mode.")
{
   object->setCameraInterpolationMode(m2dCameraInterpolationFromName(argv[2]));
}

ConsoleMethod(m2dSceneWindow, startCameraMove, void, 2, 3, "([interpolationTime]) - Start Camera Move.")
{
   // argc also counts the method name and the object, so more than 2 means the script gave a time.
   // A time of 0 jumps to the target at once.
   object->startCameraMove(argc > 2 ? F32(scriptAtof(argv[2])) : object->getCameraInterpolationTime());
}

ConsoleMethod(m2dSceneWindow, stopCameraMove, void, 2, 2, "Stop Camera Move.")
{
   object->stopCameraMove();
}

ConsoleMethod(m2dSceneWindow, completeCameraMove, void, 2, 2, "Complete Camera Move.")
{
   object->completeCameraMove();
}

ConsoleMethod(m2dSceneWindow, undoCameraMove, void, 2, 3, "([interpolationTime]) - Undo Camera Move.")
{
   // The time is chosen as in startCameraMove. With an empty undo list the call does nothing, and
   // repeated calls walk back through the stored cameras, newest first.
   object->undoCameraMove(argc > 2 ? F32(scriptAtof(argv[2])) : object->getCameraInterpolationTime());
}

ConsoleMethod(m2dSceneWindow, getIsCameraMoving, bool, 2, 2, "Is Camera Moving Status.")
{
   return object->isCameraMoving();
}

ConsoleMethod(m2dSceneWindow, getIsCameraMounted, bool, 2, 2, "Is Camera Mounted Status.")
{
   return object->isCameraMounted();
}

// The magnitude is in window pixels and only its whole part counts, so 2.9 shakes like 2. Zero for
// both arguments stops a running shake.
ConsoleMethod(m2dSceneWindow, startCameraShake, void, 4, 4,
              "(shakeMagnitude, time) - Starts the camera shaking.")
{
   object->startCameraShake(F32(scriptAtof(argv[2])), F32(scriptAtof(argv[3])));
}

ConsoleMethod(m2dSceneWindow, stopCameraShake, void, 2, 2, "Stops the camera shaking.")
{
   object->stopCameraShake();
}

ConsoleMethod(m2dSceneWindow, mount, void, 3, 6,
              "(m2dSceneObject, [offsetX / offsetY], [mountForce], [sendToMount?]) - Mounts Camera onto a specified "
              "object.")
{
   m2dSceneObject* target = m2dSceneObject::findSceneObject(argv[2]);
   // A failed lookup returns before the window is touched, so an existing mount stays in place.
   if (!target)
   {
      Con::warnf("m2dSceneWindow::mount - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   m2dVector offset;
   if (argc > 3)
      offset = m2dVector(m2dGetStringElementF32(argv[3], 0), m2dGetStringElementF32(argv[3], 1));
   // The default of 0 locks the camera to the object; a positive force makes it trail behind,
   // faster as the force grows.
   const F32 force = argc > 4 ? F32(scriptAtof(argv[4])) : 0.0f;
   // Unless the script says otherwise, the view jumps to the object on mounting. Passing false
   // together with a positive force lets it glide there from where it is.
   const bool sendToMount = argc > 5 ? Platform::strToBool(argv[5]) : true;
   object->mount(target, offset, force, sendToMount);
}

ConsoleMethod(m2dSceneWindow, dismount, void, 2, 2, "Dismounts Camera from object.")
{
   object->dismount();
}

ConsoleMethod(m2dSceneWindow, setViewLimitOn, void, 3, 3, "([minX / minY / maxX / maxY]) - Set View Limit On.")
{
   // Exactly four numbers are required here, while the area methods ignore extra ones. On a
   // mismatch the earlier limits stay in force.
   if (m2dGetStringElementCount(argv[2]) != 4)
   {
      Con::warnf("m2dSceneWindow::setViewLimitOn() - Invalid number of parameters!");
      return;
   }
   object->setViewLimitOn(m2dVector(m2dGetStringElementF32(argv[2], 0), m2dGetStringElementF32(argv[2], 1)),
                          m2dVector(m2dGetStringElementF32(argv[2], 2), m2dGetStringElementF32(argv[2], 3)));
}

ConsoleMethod(m2dSceneWindow, setViewLimitOff, void, 2, 2, "Set View Limit Off.")
{
   object->setViewLimitOff();
}

ConsoleMethod(m2dSceneWindow, setRenderMasks, void, 4, 4,
              "(layerMask, groupMask) - Sets the layer/group mask which control what is rendered.")
{
   // The layer mask comes first and the group mask second, the reverse of
   // setObjectMouseEventFilter. The text is read as a signed number, so "-1" sets every bit.
   object->setRenderMasks(U32(scriptAtoi(argv[2])), U32(scriptAtoi(argv[3])));
}

ConsoleMethod(m2dSceneWindow, setDebugBanner, void, 4, 6,
              "(fontName, fontSize, textR/G/B/[A]$, backgroundR/G/B/[A]$) - Set Debug "
              "Font/Size/textColour/backgroundColour")
{
   ColorF textColour(0.0f, 0.0f, 0.0f, 1.0f);
   // Both colours are checked before the window is called, so a bad one leaves the whole banner as
   // it was. Text without a colour is opaque black.
   if (argc > 4 && !readColour(argv[4], 255, textColour))
   {
      Con::warnf("m2dSceneWindow::setDebugBanner() - Invalid debug text colour specified! (%s)", argv[4]);
      return;
   }
   // Without an argument the banner is mid grey at an alpha of 50 out of 255, thin enough for the
   // scene to show through.
   ColorF bannerColour(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 50.0f / 255.0f);
   if (argc > 5 && !readColour(argv[5], 50, bannerColour))
   {
      Con::warnf("m2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified! (%s)", argv[5]);
      return;
   }
   // A negative size is raised to 0 first, because converting -1 to U32 would ask for a font of
   // size 4294967295. An empty font name ends in the default font, after a warning.
   object->setDebugBanner(argv[2], U32(std::max(scriptAtoi(argv[3]), 0)), textColour, bannerColour);
}
