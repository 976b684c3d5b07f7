// The script functions of the audio layer: the driver, sounds by profile or handle,
// source and listener parameters by their OpenAL names, and the channel volumes.
#include "audio/alEnumNames.h"
#include "audio/audio.h"
#include "audio/audioProfile.h"
#include "audio/openAL.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "math/mathScriptText.h"
#include "platform/scriptConversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Audio;

namespace
{
/// Copies a text into a return buffer of its own size.
const char* returnText(const char* text)
{
   // The extra byte is for the terminating zero that strcpy writes.
   char* buffer = Con::getReturnBuffer(U32(std::strlen(text) + 1));
   std::strcpy(buffer, text);
   return buffer;
}

/// The parameter a script names for a use; false, with an error naming the function,
/// when no parameter of that name fits the use.
bool findParameter(const char* function, U32 flags, const char* name, ALenum* param)
{
   *param = alEnumFromName(flags, name);
   // -1 is the lookup's "no match" answer. Callers return at once on false, so that value does not
   // reach OpenAL.
   if (*param != -1)
      return true;
   Con::errorf("%s: invalid enum name '%s'", function, name);
   return false;
}

/// The channel an argument names, or -1 when it names none.
S32 channelArgument(const char* text)
{
   // Checked here because the result indexes channelVolume directly. Both channel functions test
   // for a negative result before using it.
   const S32 channel = scriptAtoi(text);
   return channel >= 0 && channel < S32(ChannelCount) ? channel : -1;
}
} // namespace

ConsoleFunctionGroupBegin(Audio, "Sound through OpenAL: the driver, sounds, listener and channel volumes.");

ConsoleFunction(OpenALInitDriver, bool, 1, 1,
                "Initializes the OpenAL driver.\n\nNo sound plays before it has been called.")
{
   if (!OpenALInit())
      return false;
   // Sound files are buffers made on demand; their types are made known once a run.
   static bool typesRegistered = false;
   // The flag is set only once the types are registered, so if there is no resource manager yet, a
   // later driver start tries again. Restarting the driver does not register them twice.
   if (!typesRegistered && gResourceManager)
   {
      AudioBuffer::registerResourceTypes();
      typesRegistered = true;
   }
   return true;
}

ConsoleFunction(OpenALShutdownDriver, void, 1, 1, "OpenALShutdownDriver()")
{
   OpenALShutdown();
}

ConsoleFunction(alGetString, const char*, 2, 2,
                "(string item)\n\nThe driver's text for AL_VENDOR, AL_VERSION, AL_RENDERER or AL_EXTENSIONS "
                "(OpenAL's alGetString).")
{
   ALenum item;
   if (!findParameter("alGetString", ALContext | ALGet, argv[1], &item))
      return "";
   const ALchar* text = alGetString(item);
   // alGetString returns null on an error, such as when the driver does not accept the item;
   // scripts then get empty text.
   return returnText(text ? text : "");
}

ConsoleFunction(alxCreateSource, S32, 2, 6, "(profile)")
{
   // Stays null when no such profile exists, which leads to a result of 0. The sound made here is
   // silent until alxPlay is called with the handle, and the next alxUpdate releases it if that
   // has not happened.
   AudioProfile* profile = nullptr;
   Sim::findObject(argv[1], profile);
   const AudioSourceSlot* slot = alxCreateSource(profile);
   return slot ? S32(slot->handle) : 0;
}

ConsoleFunction(alxSourcef, void, 4, 4, "(handle, ALenum, value)")
{
   ALenum param;
   if (!findParameter("cAudio_alxSourcef", ALSource | ALSet | ALFloat, argv[2], &param))
      return;
   // A stale handle is ignored without a message. AL_GAIN goes through the sound's own volume, so
   // the channel volume still applies on top of it.
   alxSourcefHandle(U32(scriptAtoi(argv[1])), param, F32(scriptAtof(argv[3])));
}

ConsoleFunction(alxPlay, S32, 2, 5, "alxPlay(handle) or alxPlay(profile)")
{
   // A non-zero number is taken as a sound handle and is not looked up as a profile, so a stale
   // handle simply gives 0. Text that converts to 0 is looked up as a profile, and a new sound is
   // made and played.
   if (const U32 handle = U32(scriptAtoi(argv[1])))
      return S32(alxPlayHandle(handle));
   AudioProfile* profile = nullptr;
   if (Sim::findObject(argv[1], profile))
      return S32(alxPlayProfile(profile));
   Con::printf("Unable to locate audio profile or handle: %s", argv[1]);
   return 0;
}

ConsoleFunction(alxStop, void, 2, 2, "(int handle)")
{
   if (const U32 handle = U32(scriptAtoi(argv[1])))
      alxStopHandle(handle);
}

ConsoleFunction(alxStopAll, void, 1, 1, "()")
{
   alxStopAll();
}

ConsoleFunction(alxStopAllBut, void, 2, 2, "(int handle)")
{
   // Unlike alxStop, a handle of 0 is passed on here, and it stops every sound.
   alxStopAllBut(U32(scriptAtoi(argv[1])));
}

ConsoleFunction(alxIsPlaying, bool, 2, 5, "alxIsPlaying(handle)")
{
   const U32 handle = U32(scriptAtoi(argv[1]));
   return handle && Audio::alxIsPlaying(handle);
}

ConsoleFunction(alxListenerf, void, 3, 3, "alxListener(ALenum, value)")
{
   ALenum param;
   if (!findParameter("alxListenerf", ALListener | ALSet | ALFloat, argv[1], &param))
      return;
   Audio::alxListenerf(param, F32(scriptAtof(argv[2])));
}

ConsoleFunction(alListener3f, void, 3, 5, "alListener3f(ALenum, \"x y z\") or alListener3f(ALenum, x, y, z)")
{
   ALenum param;
   if (!findParameter("alListener3f", ALListener | ALSet | ALThreeFloats, argv[1], &param))
      return;
   F32 value[3] = {0.0f, 0.0f, 0.0f};
   bool complete = false;
   // argc counts the function name: 3 means one text holding the whole vector, 5 means three
   // separate components. Four arguments, or a vector text with fewer than three numbers, end in
   // the error below and leave the listener unchanged.
   if (argc == 3)
      complete = MathText::scan(argv[2], value, 3) == 3;
   else if (argc == 5)
   {
      for (U32 i = 0; i < 3; ++i)
         MathText::fromText(argv[2 + i], value[i]);
      complete = true;
   }
   if (!complete)
   {
      Con::errorf("alListener3f: wrong number of arguments");
      return;
   }
   ::alListener3f(param, value[0], value[1], value[2]);
}

ConsoleFunction(alxGetListenerf, F32, 2, 2, "alxGetListenerf(Alenum)")
{
   ALenum param;
   if (!findParameter("alxGetListenerf", ALListener | ALGet | ALFloat, argv[1], &param))
      return 0.0f;
   // Preset, so that a query OpenAL rejects returns 0 and not an undefined value.
   F32 value = 0.0f;
   Audio::alxGetListenerf(param, &value);
   return value;
}

ConsoleFunction(alGetListener3f, const char*, 2, 2, "alGetListener3f(Alenum)")
{
   ALenum param;
   if (!findParameter("alGetListener3f", ALListener | ALGet | ALThreeFloats, argv[1], &param))
      return "0 0 0";
   ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
   ::alGetListener3f(param, &x, &y, &z);
   // Sized by the text itself: a float may need dozens of digits.
   const char* format = "%7.3f %7.3f %7.3f";
   // The first call only measures. The origin gives three fields of width 7 and two spaces, 23
   // characters, so 24 bytes with the terminator; larger values widen the fields and the buffer
   // with them.
   const U32 size = U32(std::snprintf(nullptr, 0, format, x, y, z)) + 1;
   char* buffer = Con::getReturnBuffer(size);
   std::snprintf(buffer, size, format, x, y, z);
   return buffer;
}

ConsoleFunction(alGetListeneri, S32, 2, 2, "alGetListeneri(Alenum)")
{
   ALenum param;
   if (!findParameter("alGetListeneri", ALListener | ALGet | ALInteger, argv[1], &param))
      return 0;
   ALint value = 0;
   ::alGetListeneri(param, &value);
   return value;
}

ConsoleFunction(alxGetChannelVolume, F32, 2, 2,
                "(int channel_id)\n\n@param channel_id The volume channel, 0 to 31.\n@return Its volume, 0 to 1.")
{
   const S32 channel = channelArgument(argv[1]);
   if (channel < 0)
   {
      Con::errorf("alxGetChannelVolume: invalid channel '%d'", scriptAtoi(argv[1]));
      return 0.0f;
   }
   return channelVolume[channel];
}

ConsoleFunction(alxSetChannelVolume, bool, 3, 3,
                "(int channel_id, float volume)\n\n@param channel_id The volume channel, 0 to 31.\n"
                "@param volume Its new volume, 0 to 1.\n@return Whether the channel exists.")
{
   const S32 channel = channelArgument(argv[1]);
   if (channel < 0)
   {
      Con::errorf("alxSetChannelVolume: channel '%d' out of range [0, %d]", scriptAtoi(argv[1]), S32(ChannelCount));
      return false;
   }
   // Stored before the call below, which reads channelVolume to work out the new gains. Values
   // outside the range are clamped without an error, so 1.5 is stored as 1.
   channelVolume[channel] = std::clamp(F32(scriptAtof(argv[2])), 0.0f, 1.0f);
   // Sounds already playing change at once; later ones pick up the new volume when they are
   // created.
   alxApplyChannelVolume(channel);
   return true;
}

ConsoleFunctionGroupEnd(Audio);
