// JPEG files through libjpeg: RGB and greyscale images both ways (greyscale as a
// one-byte alpha bitmap, the form of the ".alpha.jpg" companions). libjpeg's fatal
// errors, and its warnings about damaged data, jump back to the call that started it,
// which fails with a console error.
#include "vgx/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "vgx/bitmapStreamIO.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace
{
constexpr U32 BufferSize = 4096;
/// Writes stop below this many rows.
constexpr U32 MaxWriteRows = 4096;

S32 gJpegQuality = 90;

struct ErrorManager
{
   jpeg_error_mgr pub;
   jmp_buf jump;
   const char* what;
};

void errorExit(j_common_ptr info)
{
   ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
   char message[JMSG_LENGTH_MAX];
   info->err->format_message(info, message);
   Con::errorf("Error %s JPEG file:\n %s", errors->what, message);
   longjmp(errors->jump, 1);
}

void outputMessage(j_common_ptr info)
{
   char message[JMSG_LENGTH_MAX];
   info->err->format_message(info, message);
   Con::warnf("JPEG: %s", message);
}

/// libjpeg goes on past damaged data with made-up pixels (a few bytes can claim a huge
/// image that way): every warning but those about unknown header versions fails.
void emitMessage(j_common_ptr info, int level)
{
   if (level >= 0)
      return; // trace output
   const int code = info->err->msg_code;
   if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM)
      outputMessage(info);
   else
      errorExit(info);
}

void useErrorManager(ErrorManager& errors, const char* what)
{
   jpeg_std_error(&errors.pub);
   errors.pub.error_exit = errorExit;
   errors.pub.emit_message = emitMessage;
   errors.pub.output_message = outputMessage;
   errors.what = what;
}

// ---- Reading from a stream ----

struct Source
{
   jpeg_source_mgr pub;
   Stream* stream;
   bool endReached; ///< the data ran out before the image did
   JOCTET buffer[BufferSize];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info)
{
   Source* source = reinterpret_cast<Source*>(info->src);
   U32 count = readUpTo(*source->stream, BufferSize, source->buffer);
   if (count == 0)
   {
      // An end-of-image marker lets libjpeg stop; the read fails afterwards.
      source->endReached = true;
      source->buffer[0] = 0xFF;
      source->buffer[1] = JPEG_EOI;
      count = 2;
   }
   source->pub.next_input_byte = source->buffer;
   source->pub.bytes_in_buffer = count;
   return TRUE;
}

void skipInputData(j_decompress_ptr info, long count)
{
   Source* source = reinterpret_cast<Source*>(info->src);
   while (count > long(source->pub.bytes_in_buffer))
   {
      count -= long(source->pub.bytes_in_buffer);
      fillInputBuffer(info);
      if (source->endReached)
         return;
   }
   if (count > 0)
   {
      source->pub.next_input_byte += count;
      source->pub.bytes_in_buffer -= size_t(count);
   }
}

void termSource(j_decompress_ptr) {}

void attachSource(jpeg_decompress_struct& info, Source& source, Stream& stream)
{
   source.pub.init_source = initSource;
   source.pub.fill_input_buffer = fillInputBuffer;
   source.pub.skip_input_data = skipInputData;
   source.pub.resync_to_restart = jpeg_resync_to_restart;
   source.pub.term_source = termSource;
   source.pub.next_input_byte = nullptr;
   source.pub.bytes_in_buffer = 0;
   source.stream = &stream;
   source.endReached = false;
   info.src = &source.pub;
}

// ---- Writing to a stream ----

struct Destination
{
   jpeg_destination_mgr pub;
   Stream* stream;
   JOCTET buffer[BufferSize];
};

void initDestination(j_compress_ptr info)
{
   Destination* destination = reinterpret_cast<Destination*>(info->dest);
   destination->pub.next_output_byte = destination->buffer;
   destination->pub.free_in_buffer = BufferSize;
}

void writeOut(j_compress_ptr info, U32 count)
{
   Destination* destination = reinterpret_cast<Destination*>(info->dest);
   if (count && !destination->stream->write(count, destination->buffer))
      ERREXIT(info, JERR_FILE_WRITE);
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
   writeOut(info, BufferSize);
   initDestination(info);
   return TRUE;
}

void termDestination(j_compress_ptr info)
{
   Destination* destination = reinterpret_cast<Destination*>(info->dest);
   writeOut(info, BufferSize - U32(destination->pub.free_in_buffer));
}

void attachDestination(jpeg_compress_struct& info, Destination& destination, Stream& stream)
{
   destination.pub.init_destination = initDestination;
   destination.pub.empty_output_buffer = emptyOutputBuffer;
   destination.pub.term_destination = termDestination;
   destination.stream = &stream;
   info.dest = &destination.pub;
}

/// Decodes into `image`. Nothing here may need a destructor: libjpeg's errors jump
/// back into this function.
bool decodeJpeg(Stream& stream, GBitmap& image)
{
   const char* reader = "GBitmap::readJPEG()";
   jpeg_decompress_struct info{};
   ErrorManager errors;
   Source source;
   info.err = &errors.pub;
   useErrorManager(errors, "reading");
   if (setjmp(errors.jump))
   {
      jpeg_destroy_decompress(&info);
      return false;
   }
   jpeg_create_decompress(&info);
   attachSource(info, source, stream);
   jpeg_read_header(&info, TRUE);

   GBitmap::BitmapFormat format;
   if (info.out_color_space == JCS_GRAYSCALE)
      format = GBitmap::Alpha;
   else if (info.out_color_space == JCS_RGB)
      format = GBitmap::RGB;
   else
   {
      jpeg_destroy_decompress(&info);
      return bitmapReadError(reader, "unsupported colour space.");
   }
   if (!checkImageSize(reader, info.image_width, info.image_height))
   {
      jpeg_destroy_decompress(&info);
      return false;
   }
   jpeg_start_decompress(&info);
   if (U32(info.output_components) != GBitmap::bytesPerPixelOf(format) ||
       !image.allocateBitmap(info.output_width, info.output_height, false, format))
   {
      jpeg_destroy_decompress(&info);
      return false;
   }
   while (info.output_scanline < info.output_height && !source.endReached)
   {
      JSAMPROW row = image.getAddress(0, S32(info.output_scanline));
      jpeg_read_scanlines(&info, &row, 1);
   }
   if (!source.endReached)
      jpeg_finish_decompress(&info);
   jpeg_destroy_decompress(&info);
   if (source.endReached)
      return bitmapReadError(reader, "the file ends before the image does.");
   return true;
}

/// Encodes level 0 of `image`; the same rule about destructors as decodeJpeg.
bool encodeJpeg(Stream& stream, const GBitmap& image)
{
   jpeg_compress_struct info{};
   ErrorManager errors;
   Destination destination;
   info.err = &errors.pub;
   useErrorManager(errors, "writing");
   if (setjmp(errors.jump))
   {
      jpeg_destroy_compress(&info);
      return false;
   }
   jpeg_create_compress(&info);
   attachDestination(info, destination, stream);
   info.image_width = image.getWidth();
   info.image_height = image.getHeight();
   info.input_components = int(image.getBytesPerPixel());
   info.in_color_space = image.getFormat() == GBitmap::RGB ? JCS_RGB : JCS_GRAYSCALE;
   jpeg_set_defaults(&info);
   jpeg_set_quality(&info, gJpegQuality, FALSE);
   jpeg_start_compress(&info, TRUE);
   for (U32 y = 0; y < image.getHeight(); ++y)
   {
      JSAMPROW row = const_cast<U8*>(image.getAddress(0, S32(y)));
      jpeg_write_scanlines(&info, &row, 1);
   }
   jpeg_finish_compress(&info);
   jpeg_destroy_compress(&info);
   return true;
}
} // namespace

S32 GBitmap::getJpegQuality()
{
   return gJpegQuality;
}

void GBitmap::setJpegQuality(S32 quality)
{
   gJpegQuality = quality;
}

bool GBitmap::readJPEG(Stream& stream)
{
   GBitmap image;
   if (!decodeJpeg(stream, image))
      return false;
   swap(image);
   return true;
}

bool GBitmap::writeJPEG(Stream& stream) const
{
   // An empty bitmap has no row to write.
   if ((mFormat != RGB && mFormat != Alpha) || mHeight >= MaxWriteRows || mWidth == 0 || mHeight == 0)
      return false;
   return encodeJpeg(stream, *this);
}
