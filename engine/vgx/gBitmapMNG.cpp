// JNG (and MNG) images through libmng, which draws the image into the bitmap's rows.
// libmng (and the colour management it brings) is loaded with the first such image.
#include "vgx/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "platform/platform.h"
#include "platformPOSIX/lazyLibrary.h"
#include "vgx/bitmapStreamIO.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <libmng.h>

namespace
{
const char* const Reader = "GBitmap::readMNG()";

#define MORVEL_MNG_FUNCTIONS(X)                                                                                   \
   X(cleanup) X(get_alphadepth) X(get_colortype) X(get_userdata) X(initialize) X(readdisplay) X(set_canvasstyle) \
   X(setcb_closestream) X(setcb_errorproc) X(setcb_getcanvasline) X(setcb_gettickcount) X(setcb_openstream)      \
   X(setcb_processheader) X(setcb_readdata) X(setcb_refresh) X(setcb_settimer)

/// libmng's functions, each named without the mng_ prefix.
struct MngFunctions
{
#define MORVEL_MNG_FIELD(name) MORVEL_LAZY_FIELD(mng_, name)
   MORVEL_MNG_FUNCTIONS(MORVEL_MNG_FIELD)
#undef MORVEL_MNG_FIELD
};

MngFunctions loadMng()
{
   constexpr const char* LibraryFile = "libmng.so.1";
   LazyLibrary::load(LibraryFile);
   MngFunctions functions;
#define MORVEL_MNG_LOOKUP(name) MORVEL_LAZY_LOOKUP(functions, LibraryFile, mng_, name)
   MORVEL_MNG_FUNCTIONS(MORVEL_MNG_LOOKUP)
#undef MORVEL_MNG_LOOKUP
   return functions;
}

const MngFunctions& mng()
{
   static const MngFunctions functions = loadMng();
   return functions;
}

// libmng colour types of the image header (JNG's are 8 and up).
enum : U8
{
   Grey = 0,
   Color = 2,
   Indexed = 3,
   GreyAlpha = 4,
   ColorAlpha = 6,
   JngGrey = 8,
   JngColor = 10,
   JngGreyAlpha = 12,
   JngColorAlpha = 14,
};

struct ReadState
{
   Stream* stream;
   GBitmap* image;
   U8 colorType;
   bool headerSeen;
};

ReadState& stateOf(mng_handle handle)
{
   return *static_cast<ReadState*>(mng().get_userdata(handle));
}

/// The blocks libmng holds during the decode in progress, with their sizes. Some of its
/// error paths forget blocks; the decode frees what is left when libmng is done.
std::unordered_map<void*, U64>* gLiveBlocks = nullptr;
/// Bytes libmng may hold at once: a full-budget image at 16 bits a channel and its
/// working rows. Larger layers inside a small frame are refused.
constexpr U64 MaxLiveBytes = GBitmap::MaxImagePixels * 8 + 16 * 1024 * 1024;
U64 gLiveBytes = 0;

mng_ptr MNG_DECL allocZeroed(mng_size_t size)
{
   if (size > MaxLiveBytes - gLiveBytes)
      return MNG_NULL;
   void* block = Platform::malloc(size ? size : 1);
   if (!block)
      return MNG_NULL;
   std::memset(block, 0, size);
   gLiveBlocks->emplace(block, size);
   gLiveBytes += size;
   return block;
}

void MNG_DECL freeBlock(mng_ptr block, mng_size_t)
{
   const auto live = gLiveBlocks->find(block);
   if (live == gLiveBlocks->end())
      return;
   gLiveBytes -= live->second;
   gLiveBlocks->erase(live);
   Platform::free(block);
}

mng_bool MNG_DECL reportError(mng_handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32, mng_int32,
                              mng_pchar text)
{
   Con::errorf("Error reading MNG file:\n %s", text ? text : "unknown error");
   return MNG_FALSE;
}

mng_bool MNG_DECL succeed(mng_handle)
{
   return MNG_TRUE;
}

mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p bytesRead)
{
   *bytesRead = readUpTo(*stateOf(handle).stream, length, buffer);
   return MNG_TRUE;
}

mng_bool MNG_DECL processHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
{
   ReadState& state = stateOf(handle);
   if (!checkImageSize(Reader, width, height))
      return MNG_FALSE;
   const U8 colorType = mng().get_colortype(handle);
   const bool alpha = mng().get_alphadepth(handle) > 0;
   GBitmap::BitmapFormat format;
   switch (colorType)
   {
   case Grey:
   case JngGrey:
      format = GBitmap::RGB;
      break;
   case Indexed:
   case Color:
   case JngColor:
      format = alpha ? GBitmap::RGBA : GBitmap::RGB;
      break;
   // Grey with alpha needs a canvas with alpha as much as colour with alpha does.
   case GreyAlpha:
   case ColorAlpha:
   case JngGreyAlpha:
   case JngColorAlpha:
      format = GBitmap::RGBA;
      break;
   default:
      return bitmapReadError(Reader, "unsupported colour type %u.", colorType);
   }
   mng().set_canvasstyle(handle, format == GBitmap::RGBA ? MNG_CANVAS_RGBA8 : MNG_CANVAS_RGB8);
   state.image->deleteImage();
   if (!state.image->allocateBitmap(width, height, false, format))
      return MNG_FALSE;
   state.colorType = colorType;
   state.headerSeen = true;
   return MNG_TRUE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line)
{
   GBitmap& image = *stateOf(handle).image;
   if (!image.getBits())
      return MNG_NULL;
   return image.getAddress(0, S32(std::min<U32>(line, image.getHeight() - 1)));
}

mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
   return MNG_TRUE;
}

mng_uint32 MNG_DECL tickCount(mng_handle)
{
   return 0;
}

mng_bool MNG_DECL setTimer(mng_handle, mng_uint32)
{
   return MNG_TRUE;
}

/// Lets libmng draw the image into state.image; libmng's result.
mng_retcode runMng(ReadState& state)
{
   mng_handle handle = mng().initialize(&state, allocZeroed, freeBlock, MNG_NULL);
   if (handle == MNG_NULL)
      return MNG_OUTOFMEMORY;
   mng().setcb_errorproc(handle, reportError);
   mng().setcb_openstream(handle, succeed);
   mng().setcb_closestream(handle, succeed);
   mng().setcb_readdata(handle, readData);
   mng().setcb_processheader(handle, processHeader);
   mng().setcb_getcanvasline(handle, canvasLine);
   mng().setcb_refresh(handle, refresh);
   mng().setcb_gettickcount(handle, tickCount);
   mng().setcb_settimer(handle, setTimer);
   const mng_retcode result = mng().readdisplay(handle);
   mng().cleanup(&handle);
   return result;
}

/// Draws the image into state.image; false when libmng fails or draws nothing.
bool decodeMng(ReadState& state)
{
   std::unordered_map<void*, U64> liveBlocks;
   gLiveBlocks = &liveBlocks;
   gLiveBytes = 0;
   const mng_retcode result = runMng(state);
   for (const auto& live : liveBlocks)
      Platform::free(live.first);
   gLiveBlocks = nullptr;
   if (result != MNG_NOERROR && result != MNG_NEEDTIMERWAIT)
      return bitmapReadError(Reader, "the image cannot be decoded (code %d).", int(result));
   if (!state.headerSeen)
      return bitmapReadError(Reader, "the file holds no image.");
   return true;
}
} // namespace

bool GBitmap::readMNG(Stream& stream)
{
   GBitmap image;
   ReadState state = {&stream, &image, 0, false};
   if (!decodeMng(state))
      return false;
   if (state.colorType == Grey || state.colorType == JngGrey)
   {
      // Grey images serve as alpha maps: one byte per pixel.
      GBitmap grey;
      if (!grey.allocateBitmap(image.getWidth(), image.getHeight(), false, Alpha))
         return false;
      const U8* rgb = image.getBits();
      for (U8 *out = grey.getBits(), *end = out + grey.getByteSize(); out < end; ++out, rgb += 3)
         *out = *rgb;
      image.swap(grey);
   }
   swap(image);
   return true;
}
