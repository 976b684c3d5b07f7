#pragma once
// The types and enumerants of OpenAL 1.1, from the OpenAL headers. The engine reaches
// OpenAL only through the table of openAL.h, so the headers' function declarations must
// not be reachable: they are asked to leave them out, and since the headers of this
// system declare them anyway, the headers are read inside a namespace of their own from
// which only the types are taken. A call that bypasses the table does not compile.
#ifndef AL_NO_PROTOTYPES
#define AL_NO_PROTOTYPES
#endif
#ifndef ALC_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#endif

namespace OpenALHeaders
{
#include <AL/al.h>
#include <AL/alc.h>
} // namespace OpenALHeaders

using OpenALHeaders::ALboolean;
using OpenALHeaders::ALchar;
using OpenALHeaders::ALbyte;
using OpenALHeaders::ALubyte;
using OpenALHeaders::ALshort;
using OpenALHeaders::ALushort;
using OpenALHeaders::ALint;
using OpenALHeaders::ALuint;
using OpenALHeaders::ALsizei;
using OpenALHeaders::ALenum;
using OpenALHeaders::ALfloat;
using OpenALHeaders::ALdouble;
using OpenALHeaders::ALvoid;
using OpenALHeaders::ALCdevice;
using OpenALHeaders::ALCcontext;
using OpenALHeaders::ALCboolean;
using OpenALHeaders::ALCchar;
using OpenALHeaders::ALCint;
using OpenALHeaders::ALCuint;
using OpenALHeaders::ALCsizei;
using OpenALHeaders::ALCenum;
using OpenALHeaders::ALCvoid;
