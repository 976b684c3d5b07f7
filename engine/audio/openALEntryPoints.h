/*
 * Feeds four macro expansions that must agree with each other. openAL.h expands the list once to
 * declare the pointers in ALTable and once to make their names visible outside it; openAL.cpp
 * expands it to define each pointer already aimed at its stub, and again to build the records that
 * bind, unbind and test it. An entry's position is therefore the index that openALEntryPointName
 * and isOpenALStub take, and its name is also the text looked up in the library. OpenALDLLInit
 * fails as a whole when one lookup fails, so a name the library does not export leaves every
 * pointer a stub.
 */
#pragma once
// The one list of the OpenAL entry points, in binding order. Each entry is
// X(name, pointer type of the OpenAL headers, stub result): the stub that stands in while
// no library is bound gives that result (0 is also false, null and 0.0; functions
// without a result ignore it). The table, its stubs and the binding records are all
// generated from this list.
#include "audio/openALTypes.h"

// X is expanded with nothing between entries, so the macro passed in brings its own semicolon or
// comma. The count is asserted as 93 in openAL.cpp and changes together with the list. The stub
// result is a template argument of type int, so it must be an integer constant. The nonzero ones
// make unbound calls look failed: alGetError gives AL_INVALID_VALUE, so
// QueuedStreamSource::initStream stops after alGenBuffers instead of queueing buffers that do not
// exist. Stubs write nothing through pointer arguments, so callers set their outputs first, as
// updateBuffers does with processed = 0.
#define MORVEL_AL_ENTRY_POINTS(X) \
   X(alEnable, OpenALHeaders::LPALENABLE, 0) \
   X(alDisable, OpenALHeaders::LPALDISABLE, 0) \
   X(alIsEnabled, OpenALHeaders::LPALISENABLED, 0) \
   X(alGetString, OpenALHeaders::LPALGETSTRING, 0) \
   X(alGetBooleanv, OpenALHeaders::LPALGETBOOLEANV, 0) \
   X(alGetIntegerv, OpenALHeaders::LPALGETINTEGERV, 0) \
   X(alGetFloatv, OpenALHeaders::LPALGETFLOATV, 0) \
   X(alGetDoublev, OpenALHeaders::LPALGETDOUBLEV, 0) \
   X(alGetBoolean, OpenALHeaders::LPALGETBOOLEAN, 0) \
   X(alGetInteger, OpenALHeaders::LPALGETINTEGER, 0) \
   X(alGetFloat, OpenALHeaders::LPALGETFLOAT, 0) \
   X(alGetDouble, OpenALHeaders::LPALGETDOUBLE, 0) \
   X(alGetError, OpenALHeaders::LPALGETERROR, AL_INVALID_VALUE) \
   X(alIsExtensionPresent, OpenALHeaders::LPALISEXTENSIONPRESENT, 0) \
   X(alGetProcAddress, OpenALHeaders::LPALGETPROCADDRESS, 0) \
   X(alGetEnumValue, OpenALHeaders::LPALGETENUMVALUE, AL_INVALID_ENUM) \
   X(alListenerf, OpenALHeaders::LPALLISTENERF, 0) \
   X(alListener3f, OpenALHeaders::LPALLISTENER3F, 0) \
   X(alListenerfv, OpenALHeaders::LPALLISTENERFV, 0) \
   X(alListeneri, OpenALHeaders::LPALLISTENERI, 0) \
   X(alListener3i, OpenALHeaders::LPALLISTENER3I, 0) \
   X(alListeneriv, OpenALHeaders::LPALLISTENERIV, 0) \
   X(alGetListenerf, OpenALHeaders::LPALGETLISTENERF, 0) \
   X(alGetListener3f, OpenALHeaders::LPALGETLISTENER3F, 0) \
   X(alGetListenerfv, OpenALHeaders::LPALGETLISTENERFV, 0) \
   X(alGetListeneri, OpenALHeaders::LPALGETLISTENERI, 0) \
   X(alGetListener3i, OpenALHeaders::LPALGETLISTENER3I, 0) \
   X(alGetListeneriv, OpenALHeaders::LPALGETLISTENERIV, 0) \
   X(alGenSources, OpenALHeaders::LPALGENSOURCES, 0) \
   X(alDeleteSources, OpenALHeaders::LPALDELETESOURCES, 0) \
   X(alIsSource, OpenALHeaders::LPALISSOURCE, 0) \
   X(alSourcef, OpenALHeaders::LPALSOURCEF, 0) \
   X(alSource3f, OpenALHeaders::LPALSOURCE3F, 0) \
   X(alSourcefv, OpenALHeaders::LPALSOURCEFV, 0) \
   X(alSourcei, OpenALHeaders::LPALSOURCEI, 0) \
   X(alSource3i, OpenALHeaders::LPALSOURCE3I, 0) \
   X(alSourceiv, OpenALHeaders::LPALSOURCEIV, 0) \
   X(alGetSourcef, OpenALHeaders::LPALGETSOURCEF, 0) \
   X(alGetSource3f, OpenALHeaders::LPALGETSOURCE3F, 0) \
   X(alGetSourcefv, OpenALHeaders::LPALGETSOURCEFV, 0) \
   X(alGetSourcei, OpenALHeaders::LPALGETSOURCEI, 0) \
   X(alGetSource3i, OpenALHeaders::LPALGETSOURCE3I, 0) \
   X(alGetSourceiv, OpenALHeaders::LPALGETSOURCEIV, 0) \
   X(alSourcePlayv, OpenALHeaders::LPALSOURCEPLAYV, 0) \
   X(alSourceStopv, OpenALHeaders::LPALSOURCESTOPV, 0) \
   X(alSourceRewindv, OpenALHeaders::LPALSOURCEREWINDV, 0) \
   X(alSourcePausev, OpenALHeaders::LPALSOURCEPAUSEV, 0) \
   X(alSourcePlay, OpenALHeaders::LPALSOURCEPLAY, 0) \
   X(alSourceStop, OpenALHeaders::LPALSOURCESTOP, 0) \
   X(alSourceRewind, OpenALHeaders::LPALSOURCEREWIND, 0) \
   X(alSourcePause, OpenALHeaders::LPALSOURCEPAUSE, 0) \
   X(alSourceQueueBuffers, OpenALHeaders::LPALSOURCEQUEUEBUFFERS, 0) \
   X(alSourceUnqueueBuffers, OpenALHeaders::LPALSOURCEUNQUEUEBUFFERS, 0) \
   X(alGenBuffers, OpenALHeaders::LPALGENBUFFERS, 0) \
   X(alDeleteBuffers, OpenALHeaders::LPALDELETEBUFFERS, 0) \
   X(alIsBuffer, OpenALHeaders::LPALISBUFFER, 0) \
   X(alBufferData, OpenALHeaders::LPALBUFFERDATA, 0) \
   X(alBufferf, OpenALHeaders::LPALBUFFERF, 0) \
   X(alBuffer3f, OpenALHeaders::LPALBUFFER3F, 0) \
   X(alBufferfv, OpenALHeaders::LPALBUFFERFV, 0) \
   X(alBufferi, OpenALHeaders::LPALBUFFERI, 0) \
   X(alBuffer3i, OpenALHeaders::LPALBUFFER3I, 0) \
   X(alBufferiv, OpenALHeaders::LPALBUFFERIV, 0) \
   X(alGetBufferf, OpenALHeaders::LPALGETBUFFERF, 0) \
   X(alGetBuffer3f, OpenALHeaders::LPALGETBUFFER3F, 0) \
   X(alGetBufferfv, OpenALHeaders::LPALGETBUFFERFV, 0) \
   X(alGetBufferi, OpenALHeaders::LPALGETBUFFERI, 0) \
   X(alGetBuffer3i, OpenALHeaders::LPALGETBUFFER3I, 0) \
   X(alGetBufferiv, OpenALHeaders::LPALGETBUFFERIV, 0) \
   X(alDopplerFactor, OpenALHeaders::LPALDOPPLERFACTOR, 0) \
   X(alDopplerVelocity, OpenALHeaders::LPALDOPPLERVELOCITY, 0) \
   X(alSpeedOfSound, OpenALHeaders::LPALSPEEDOFSOUND, 0) \
   X(alDistanceModel, OpenALHeaders::LPALDISTANCEMODEL, 0) \
   X(alcCreateContext, OpenALHeaders::LPALCCREATECONTEXT, 0) \
   X(alcMakeContextCurrent, OpenALHeaders::LPALCMAKECONTEXTCURRENT, 0) \
   X(alcProcessContext, OpenALHeaders::LPALCPROCESSCONTEXT, 0) \
   X(alcSuspendContext, OpenALHeaders::LPALCSUSPENDCONTEXT, 0) \
   X(alcDestroyContext, OpenALHeaders::LPALCDESTROYCONTEXT, 0) \
   X(alcGetCurrentContext, OpenALHeaders::LPALCGETCURRENTCONTEXT, 0) \
   X(alcGetContextsDevice, OpenALHeaders::LPALCGETCONTEXTSDEVICE, 0) \
   X(alcOpenDevice, OpenALHeaders::LPALCOPENDEVICE, 0) \
   X(alcCloseDevice, OpenALHeaders::LPALCCLOSEDEVICE, 0) \
   X(alcGetError, OpenALHeaders::LPALCGETERROR, ALC_INVALID_DEVICE) \
   X(alcIsExtensionPresent, OpenALHeaders::LPALCISEXTENSIONPRESENT, 0) \
   X(alcGetProcAddress, OpenALHeaders::LPALCGETPROCADDRESS, 0) \
   X(alcGetEnumValue, OpenALHeaders::LPALCGETENUMVALUE, ALC_INVALID_ENUM) \
   X(alcGetString, OpenALHeaders::LPALCGETSTRING, 0) \
   X(alcGetIntegerv, OpenALHeaders::LPALCGETINTEGERV, 0) \
   X(alcCaptureOpenDevice, OpenALHeaders::LPALCCAPTUREOPENDEVICE, 0) \
   X(alcCaptureCloseDevice, OpenALHeaders::LPALCCAPTURECLOSEDEVICE, 0) \
   X(alcCaptureStart, OpenALHeaders::LPALCCAPTURESTART, 0) \
   X(alcCaptureStop, OpenALHeaders::LPALCCAPTURESTOP, 0) \
   X(alcCaptureSamples, OpenALHeaders::LPALCCAPTURESAMPLES, 0)
