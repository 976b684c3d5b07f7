// Card profiles and the profiling run.
#include "platformSDL/cardProfiles.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "core/tVector.h"
#include "platform/platform.h"
#include "platform/platformCPU.h"
#include "platform/platformFile.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/osVersion.h"

#include <string>

namespace
{
using CardProfiles::CardProfile;
using CardProfiles::OSCardProfile;

// They live only during one profiling run: filled by its scripts, emptied at its end.
Vector<CardProfile> gCardProfiles;
Vector<OSCardProfile> gOSCardProfiles;

/// Vendors match as a part of the driver's text (letter case counts); a renderer of
/// "*" matches every renderer.
template <class Profile>
const Profile* findMatch(const Vector<Profile>& profiles, const char* vendor, const char* renderer)
{
   // The first match in order of registration wins, so a "*" entry hides later ones of the same
   // vendor. The pointer goes into the vector and lasts only until the vector changes.
   for (const Profile& profile : profiles)
      if (Platform::strstr(vendor, profile.vendor.c_str()) &&
          (profile.renderer == "*" || Platform::strstr(renderer, profile.renderer.c_str())))
         return &profile;
   return nullptr;
}

/// The rendering preferences of a card, from its profile or the defaults.
void setRenderingPreferences(const CardProfile* profile)
{
   // Filled by position: a member inserted or moved in CardProfile shifts these values.
   const CardProfile defaults = {"", "", true, true, true, false, false, false, true, true, true, false, false, false, ""};
   const CardProfile& p = profile ? *profile : defaults;
   Con::setBoolVariable("$pref::Video::safeModeOn", p.safeMode);
   // The profile says what the card can do, this preference what to switch off, hence the negation
   // here and for subImage and texCompress.
   Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", !p.lockArray);
   Con::setBoolVariable("$pref::OpenGL::disableSubImage", !p.subImage);
   Con::setBoolVariable("$pref::TS::fogTexture", p.fogTexture);
   Con::setBoolVariable("$pref::OpenGL::noEnvColor", p.noEnvColor);
   Con::setBoolVariable("$pref::Video::clipHigh", p.clipHigh);
   // Keeping the old context is only ever needed on the NT family at major version 5.
   const OSVersion os = osVersion();
   Con::setBoolVariable("$pref::Video::deleteContext", (os.ntFamily && os.major == 5) ? p.deleteContext : true);
   Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", !p.texCompress);
   Con::setBoolVariable("$pref::Interior::lockArrays", p.interiorLock);
   Con::setBoolVariable("$pref::TS::skipFirstFog", p.skipFirstFog);
   Con::setBoolVariable("$pref::Video::only16", p.only16);
   Con::setBoolVariable("$pref::OpenGL::noDrawArraysAlpha", p.noArraysAlpha);
}

/// The processor and system words of the system card-profile file's name; false when
/// the system has no such file.
bool systemProfileName(char* name, dsize_t size)
{
   // Any processor name without "AMD" takes the Intel file.
   const char* processor = Platform::strstr(gProcessor.name, "AMD") ? "AMD" : "Intel";
   const OSVersion os = osVersion();
   if (!os.ntFamily || os.major < 5)
      return false;
   // An AMD processor on the NT family at major version 5 or above gives "AMDW2KCardProfiles.cs".
   Platform::sprintf(name, size, "%s%sCardProfiles.cs", processor, "W2K");
   return true;
}
} // namespace

namespace CardProfiles
{
// Reads the whole file and hands it to the script function eval as one string. A file that does
// not open is skipped silently, so profile files are optional.
void executeFile(const char* fileName)
{
   File file;
   if (file.open(fileName, File::Read) != File::Ok)
      return;
   const U32 size = file.getSize();
   std::string script(size, '\0');
   U32 bytesRead = 0;
   file.read(size, script.data(), &bytesRead);
   script.resize(bytesRead);
   file.close();
   Con::executef(2, "eval", script.c_str());
}

void clear()
{
   gCardProfiles.clear();
   gOSCardProfiles.clear();
}

// Adding may reallocate the vector, which invalidates pointers findMatch returned earlier.
void addCardProfile(CardProfile profile)
{
   gCardProfiles.push_back(std::move(profile));
}

void addOSCardProfile(OSCardProfile profile)
{
   gOSCardProfiles.push_back(std::move(profile));
}

// Thresholds are exclusive upper bounds: 399 gives 0, 400 gives 5, 700 gives 10, and 1000 or more
// falls through to the last value, 15.
U32 processorSpeedValue(U32 mhz)
{
   const struct
   {
      U32 threshold;
      U32 value;
   } table[] = {{400, 0}, {600, 5}, {800, 10}, {1000, 15}};
   for (const auto& entry : table)
      if (mhz < entry.threshold)
         return entry.value;
   return table[3].value;
}

// With each capability counting as 0 or 1, the score runs from 25 to 100.
U32 featureScore()
{
   return 25 + 25 * gGLCaps.multitexture + 10 * gGLCaps.vertexArrayRange + 15 * gGLCaps.compiledVertexArrays +
          5 * (gGLCaps.fxt1TextureCompression + gGLCaps.s3tcTextureCompression + gGLCaps.arbTextureCompression +
               gGLCaps.packedPixels + gGLCaps.textureEnvCombine);
}

// Takes speed value plus feature score: 900 MHz (15) with multitexture alone (50) makes 65, the
// medium profile; 67 would be high.
const char* profileScriptFor(U32 sum)
{
   if (sum <= 33)
      return "LowProfile.cs";
   if (sum <= 66)
      return "MediumProfile.cs";
   return "HighProfile.cs";
}

// The profile files run first because they fill the lists searched below. Rendering preferences
// are set on every call, the profile script and the API choices only for a card that differs from
// the recorded one.
void profileSystem(const char* vendor, const char* renderer)
{
   executeFile("CardProfiles.cs");
   char systemFile[64];
   if (systemProfileName(systemFile, sizeof(systemFile)))
      executeFile(systemFile);

   const CardProfile* profile = findMatch(gCardProfiles, vendor, renderer);
   // Copied: the profile file runs script, which may register further profiles.
   const std::string proFile = profile ? profile->proFile : "";
   // A matching profile that names no script is treated like no match, and the defaults apply.
   if (!proFile.empty())
      setRenderingPreferences(profile);
   else
      setRenderingPreferences(nullptr);

   Con::setVariable("$pref::Video::profiledVendor", vendor);
   Con::setVariable("$pref::Video::profiledRenderer", renderer);

   // The defaults variables name the card that last went through the block below; a change of
   // vendor or renderer alone is enough to run it again.
   const bool newCard = Platform::strcmp(vendor, Con::getVariable("$pref::Video::defaultsVendor")) != 0 ||
                        Platform::strcmp(renderer, Con::getVariable("$pref::Video::defaultsRenderer")) != 0;
   if (!Con::getBoolVariable("$DisableSystemProfiling") && newCard)
   {
      if (!proFile.empty())
      {
         char fileName[64];
         Platform::sprintf(fileName, sizeof(fileName), "%s.cs", proFile.c_str());
         executeFile(fileName);
      }
      else
         executeFile(profileScriptFor(processorSpeedValue(gProcessor.mhz) + featureScore()));

      // Searched after the script above, so entries it registers count too. Without a match both
      // APIs are allowed and OpenGL is preferred.
      const OSCardProfile* os = findMatch(gOSCardProfiles, vendor, renderer);
      Con::setBoolVariable("$pref::Video::allowOpenGL", os ? os->allowOpenGL : true);
      Con::setBoolVariable("$pref::Video::allowD3D", os ? os->allowD3D : true);
      Con::setBoolVariable("$pref::Video::preferOpenGL", os ? os->preferOpenGL : true);

      // Recorded so that the next run with the same card leaves these settings alone.
      Con::setVariable("$pref::Video::defaultsVendor", vendor);
      Con::setVariable("$pref::Video::defaultsRenderer", renderer);
   }
   // Emptied for a known card too, since the next call runs the files again and would add every
   // profile twice.
   clear();
}
} // namespace CardProfiles
