/*
 * Keeps a table of platform calls that callers can alter through the returned reference, until a
 * reset copies the constant defaults back.
 */
#include "gui/core/guiPlatform.h"

#include "platform/platform.h"

namespace
{
const GuiPlatform::Services PlatformServices = {
   Platform::getClipboard, Platform::setClipboard, Platform::enableIme, Platform::disableIme,
   Platform::getRealMilliseconds,
};
GuiPlatform::Services gServices = PlatformServices;
} // namespace

GuiPlatform::Services& GuiPlatform::services()
{
   return gServices;
}

void GuiPlatform::resetServices()
{
   gServices = PlatformServices;
}
