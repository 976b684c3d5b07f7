// The console printer: every message goes whole to the consumers, then line by line
// to the in-memory log and to "console.log".
#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "core/dataChunker.h"
#include "core/fileStream.h"
#include "core/tVector.h"

// Formats console messages and hands them out: printf, warnf and errorf all end in vprintf, which
// calls the registered consumers first and then splits the text for the log file and the memory
// log. Consumers, memory log and log file each live in a function-local static, so they exist from
// their first use, even during static initialisation. setLogMode decides whether and how the file
// is opened, while writeToLogFile does the writing and can first replay the memory log into a
// newly started section. This flag switches the memory log alone; the file follows its own mode.
bool gConsoleLogBufferEnabled = true;

namespace
{
const char* const LogFileName = "console.log";

Vector<ConsumerCallback>& consumers()
{
   static Vector<ConsumerCallback> list;
   return list;
}

struct LogBuffer
{
   Vector<ConsoleLogEntry> entries;
   ChunkAllocator texts{16376}; ///< owns the entries' texts
};

LogBuffer& logBuffer()
{
   static LogBuffer buffer;
   return buffer;
}

struct LogFile
{
   FileStream stream;
   U32 mode = Con::LogOff;
   bool newLogFile = false; ///< the dated separator goes before the next line
   Con::LocalTimeSource clock = Platform::getLocalTime;
};

LogFile& logFile()
{
   static LogFile file;
   return file;
}

bool streamUsable(const FileStream& stream)
{
   return stream.getStatus() == Stream::Ok || stream.getStatus() == Stream::EOS;
}

void writeText(FileStream& stream, const char* text)
{
   // The count leaves out the terminator, so no zero byte ends up in the log.
   stream.write(U32(Platform::strlen(text)), text);
}

void logLine(ConsoleLogEntry::Level level, ConsoleLogEntry::Type type, const char* line, U32 length)
{
   LogBuffer& log = logBuffer();
   // The entry needs its own copy because the line sits in vprintf's stack buffer; the extra byte
   // holds the terminator.
   char* copy = static_cast<char*>(log.texts.alloc(S32(length + 1)));
   Platform::memcpy(copy, line, length);
   copy[length] = 0;
   log.entries.push_back(ConsoleLogEntry{level, type, copy});
}
} // namespace

namespace Con
{
void addConsumer(ConsumerCallback consumer)
{
   consumers().push_back(consumer);
}

void removeConsumer(ConsumerCallback consumer)
{
   // Only the first match goes, so a consumer added twice must be removed twice.
   Vector<ConsumerCallback>& list = consumers();
   for (U32 i = 0; i < list.size(); i++)
   {
      if (list[i] == consumer)
      {
         list.erase(i);
         return;
      }
   }
}

void getLog(ConsoleLogEntry*& log, U32& size)
{
   // Hands out the log's own storage, not a copy; a caller should not hold it across further
   // logging or clearLog.
   log = logBuffer().entries.address();
   size = logBuffer().entries.size();
}

void clearLog()
{
   // The entries point into texts, so both must be emptied together.
   logBuffer().entries.clear();
   logBuffer().texts.freeBlocks();
}

void setLogClock(LocalTimeSource source)
{
   logFile().clock = source ? source : Platform::getLocalTime;
}

U32 getLogMode()
{
   return logFile().mode;
}

void startNewLogFile()
{
   // Only sets a flag; the separator is written along with the next line that reaches the file.
   logFile().newLogFile = true;
}

void closeLogFile()
{
   logFile().stream.close();
}

void setLogMode(U32 mode)
{
   LogFile& file = logFile();
   // Only the low two bits select the way of writing. A call that changes nothing but
   // LogWriteHistory therefore returns here and has no effect.
   if ((mode & 3) == (file.mode & 3))
      return;
   if (mode != LogOff && file.mode == LogOff)
      file.newLogFile = true;
   // The early return above ensures the two modes differ here, so leaving LogKeepOpen can only
   // mean closing, and the stream is opened just when entering it.
   if ((file.mode & 3) == LogKeepOpen)
      file.stream.close();
   else if ((mode & 3) == LogKeepOpen)
      file.stream.open(LogFileName, File::Write);
   file.mode = mode;
}

void writeToLogFile(const char* line)
{
   LogFile& file = logFile();
   if (file.mode == LogOff)
      return;
   bool perLine = (file.mode & 3) == LogAppendPerLine;
   if (perLine)
      file.stream.open(LogFileName, File::ReadWrite);

   if (streamUsable(file.stream))
   {
      // Moves to the end so that the line follows the existing text instead of overwriting it.
      file.stream.setPosition(file.stream.getStreamSize());
      if (file.newLogFile)
      {
         Platform::LocalTime lt;
         file.clock(lt);
         char header[128];
         Platform::sprintf(header, sizeof(header), "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n",
                           lt.month + 1, lt.monthday, lt.year + 1900, lt.hour, lt.min, lt.sec);
         writeText(file.stream, header);
         file.newLogFile = false;
         if (file.mode & LogWriteHistory)
         {
            // Cleared before the replay so that the history goes out once; later separators come
            // without it, and getLogMode no longer reports the bit.
            file.mode &= ~U32(LogWriteHistory);
            for (const ConsoleLogEntry& entry : logBuffer().entries)
            {
               writeText(file.stream, entry.mString);
               writeText(file.stream, "\r\n");
            }
         }
      }
      writeText(file.stream, line);
      writeText(file.stream, "\r\n");
      // A kept-open log is flushed per line so that nothing is lost if the program dies.
      file.stream.flush();
   }

   if (perLine)
      file.stream.close();
}

void stripColorChars(char* line)
{
   // Works in place: out never overtakes in, since at most one character is written for each one
   // read. Tab, newline and carriage return (9, 10, 13) survive, so "\x03Hi\tyou" becomes
   // "Hi\tyou".
   char* out = line;
   for (const char* in = line; *in; in++)
   {
      unsigned char c = (unsigned char)*in;
      bool colour = (c >= 1 && c <= 7) || c == 11 || c == 12 || (c >= 14 && c <= 17) || c >= 128;
      if (!colour)
         *out++ = char(c);
   }
   *out = 0;
}

void vprintf(ConsoleLogEntry::Level level, ConsoleLogEntry::Type type, const char* fmt, va_list args)
{
   char buffer[MaxLineLength];
   U32 offset = 0;
   if (gEvalState.traceOn && !gEvalState.stack.empty())
   {
      // Traced output is indented three blanks per script frame, so four frames give 12. The cap
      // leaves at least one byte for the terminator at any depth.
      offset = gEvalState.stack.size() * 3;
      if (offset > MaxLineLength - 1)
         offset = MaxLineLength - 1;
      Platform::memset(buffer, ' ', offset);
   }
   Platform::vsprintf(buffer + offset, MaxLineLength - offset, fmt, args);

   // Indexing afresh each time stays safe when a consumer adds or removes consumers
   // (a removal may let the next one miss this message), and costs no allocation.
   Vector<ConsumerCallback>& list = consumers();
   for (U32 i = 0; i < list.size(); i++)
      list[i](U32(level), buffer);

   if (!gConsoleLogBufferEnabled && logFile().mode == LogOff)
      return;

   // Done after the consumers have run, so they still see real tabs and only the logs get '^'.
   for (char* c = buffer; *c; c++)
      if (*c == '\t')
         *c = '^';

   // Cuts the buffer at each newline. "a\nb" gives the lines "a" and "b", while "a\n" gives "a"
   // and an empty line, because the rest after the last newline is always logged.
   char* piece = buffer;
   for (;;)
   {
      char* lineEnd = Platform::strchr(piece, '\n');
      U32 length = lineEnd ? U32(lineEnd - piece) : U32(Platform::strlen(piece));
      if (lineEnd)
         *lineEnd = 0;
      // The file comes before the memory log: if this call replays the history, the current line
      // is not yet in it and so is not written twice.
      writeToLogFile(piece);
      if (gConsoleLogBufferEnabled)
         logLine(level, type, piece, length);
      if (!lineEnd)
         break;
      piece = lineEnd + 1;
   }
}

void printf(const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   vprintf(ConsoleLogEntry::Normal, ConsoleLogEntry::General, fmt, args);
   va_end(args);
}

void warnf(const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   vprintf(ConsoleLogEntry::Warning, ConsoleLogEntry::General, fmt, args);
   va_end(args);
}

void errorf(const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   vprintf(ConsoleLogEntry::Error, ConsoleLogEntry::General, fmt, args);
   va_end(args);
}

void warnf(ConsoleLogEntry::Type type, const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   vprintf(ConsoleLogEntry::Warning, type, fmt, args);
   va_end(args);
}

void errorf(ConsoleLogEntry::Type type, const char* fmt, ...)
{
   va_list args;
   va_start(args, fmt);
   vprintf(ConsoleLogEntry::Error, type, fmt, args);
   va_end(args);
}
} // namespace Con
