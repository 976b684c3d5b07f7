#pragma once
// The thin platform layer every engine file calls instead of the C run-time
// library or the operating system: memory, byte blocks, strings, bounded
// formatting, mutexes, time, the virtual clock and process control.
#include "platform/types.h"

#include <cstdarg>

namespace Platform
{
// ---- Memory and byte blocks -------------------------------------------------
// Heap blocks are aligned to at least 16 bytes. The source file and line are
// accepted for the callers' convenience and ignored.
void* malloc(dsize_t size, const char* file = nullptr, U32 line = 0);
void* realloc(void* block, dsize_t size);
void free(void* block);
void* memcpy(void* dst, const void* src, dsize_t n);
void* memmove(void* dst, const void* src, dsize_t n);
void* memset(void* dst, S32 byte, dsize_t n);
S32 memcmp(const void* a, const void* b, dsize_t n);
/// Start-up: the heap keeps the memory it grew by instead of handing it back to the
/// system at every free of its top. The GL driver takes and frees large blocks every
/// frame; with the default settings each frame paid for growing the heap and trimming
/// it again, in page faults and copies.
void keepHeapMemory();
/// Copies n bytes, Word's size <= n <= twice its size, as two words that may overlap.
template <class Word> [[gnu::always_inline]] inline void copyTwoWords(char* dst, const char* src, dsize_t n)
{
   Word head, tail;
   __builtin_memcpy(&head, src, sizeof(Word));
   __builtin_memcpy(&tail, src + n - sizeof(Word), sizeof(Word));
   __builtin_memcpy(dst, &head, sizeof(Word));
   __builtin_memcpy(dst + n - sizeof(Word), &tail, sizeof(Word));
}

/// Longest block copyShort reads whole before it writes any of it.
constexpr dsize_t ShortCopy = 16;
/// Copies a block inline, without a call, when it is short (an object's name, a number's
/// text): two overlapping words cover it. The blocks do not overlap, unless the block is at
/// most ShortCopy bytes long.
[[gnu::always_inline]] inline void copyShort(char* dst, const char* src, dsize_t n)
{
   if (n > ShortCopy)
      __builtin_memcpy(dst, src, n);
   else if (n >= 8)
      copyTwoWords<U64>(dst, src, n);
   else if (n >= 4)
      copyTwoWords<U32>(dst, src, n);
   else if (n)
   {
      const char first = src[0], middle = src[n / 2], last = src[n - 1];
      dst[0] = first;
      dst[n / 2] = middle;
      dst[n - 1] = last;
   }
}

// ---- Strings ----------------------------------------------------------------
char* strcpy(char* dst, const char* src);
/// Copies at most size - 1 characters and always terminates (size 0 writes nothing).
char* strcpyBounded(char* dst, dsize_t size, const char* src);
char* strcat(char* dst, const char* src);
/// Concatenates the null-terminated list of texts into dst: at most size - 1
/// characters, always terminated.
char* strcatList(char* dst, dsize_t size, ...);
dsize_t strlen(const char* s);
/// Compares unsigned bytes; -1, 0 or 1.
S32 strcmp(const char* a, const char* b);
S32 strncmp(const char* a, const char* b, dsize_t n);
/// Case-insensitive comparison; letters fold to lower case, so sorting is stable
/// across spellings. -1, 0 or 1.
S32 stricmp(const char* a, const char* b);
S32 strnicmp(const char* a, const char* b, dsize_t n);
/// Heap copy through Platform::malloc (release with Platform::free).
char* strdup(const char* s, const char* file = nullptr, U32 line = 0);
/// True for "true" in any letter case or a text whose numeric value is not 0.
bool strToBool(const char* s);
/// The text to print for a possibly null string: "(null)" stands for null, as game
/// scripts and logs expect.
inline const char* textOrNull(const char* text)
{
   return text ? text : "(null)";
}

bool isalpha(S32 c);
bool isspace(S32 c);
bool isdigit(S32 c);
bool isalnum(S32 c);
S32 toupper(S32 c);
S32 tolower(S32 c);
char* strupr(char* s);
char* strlwr(char* s);

S32 atoi(const char* s);
F64 atof(const char* s);
const char* strchr(const char* s, S32 c);
char* strchr(char* s, S32 c);
const char* strrchr(const char* s, S32 c);
char* strrchr(char* s, S32 c);
const char* strstr(const char* text, const char* find);
char* strstr(char* text, const char* find);
dsize_t strcspn(const char* s, const char* reject);
dsize_t strspn(const char* s, const char* accept);
/// The run-time tokenizer (not re-entrant; main thread only).
char* strtok(char* s, const char* delimiters);

// ---- Formatted output -------------------------------------------------------
/// To standard output.
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Formats into buffer, writing at most size bytes: the text is cut and always
/// terminated. Returns the number of characters stored (terminator not counted).
S32 sprintf(char* buffer, dsize_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
S32 vsprintf(char* buffer, dsize_t size, const char* format, va_list args);
/// Formats into one shared 4096-byte buffer (cut to fit) and returns it; the
/// next call overwrites it, so use or copy the text at once.
char* formatTemp(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Size of the buffer behind formatTemp.
static constexpr U32 FormatTempSize = 4096;
/// The standard scanner, refusing formats of more than 20 conversions (returns 0
/// without touching any target).
S32 sscanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
/// Number of conversions sscanf counts in a format: each '%' not followed by '%'.
U32 countScanConversions(const char* format);
static constexpr U32 MaxScanConversions = 20;

// ---- Mutexes (recursive for their owning thread) -----------------------------
void* createMutex();
void destroyMutex(void* mutex);
/// With block: waits and returns true. Without: tries once and returns whether
/// the lock was taken.
bool lockMutex(void* mutex, bool block = true);
void unlockMutex(void* mutex);

// ---- Time ---------------------------------------------------------------------
struct LocalTime
{
   U8 sec;      ///< 0-59
   U8 min;      ///< 0-59
   U8 hour;     ///< 0-23
   U8 month;    ///< 0-11
   U8 monthday; ///< 1-31
   U8 weekday;  ///< 0 is Sunday
   U16 year;    ///< years since 1900
   U16 yearday; ///< 0-365
   bool isdst;
};
void getLocalTime(LocalTime& out);
/// Seconds since 1970.
U32 getTime();
/// A millisecond tick count; it wraps, so take unsigned differences.
U32 getRealMilliseconds();
/// The virtual clock: milliseconds of game time, advanced only by time events.
U32 getVirtualMilliseconds();
void advanceTime(U32 ms);

// ---- Process control ----------------------------------------------------------
/// Asks the message loop to end; the loop collects the request with takeQuitMessage.
/// Safe in a signal handler.
void postQuitMessage(S32 exitCode);
/// True once per posted quit message, giving its exit code.
bool takeQuitMessage(S32* exitCode);
/// Ends the process at once with the exit code (standard streams are flushed).
[[noreturn]] void forceShutdown(S32 exitCode);
/// Stops in an attached debugger; ignored when none is attached.
void debugBreak();

// ---- Alerts -------------------------------------------------------------------
/// A message box with an OK button.
void alertOk(const char* title, const char* message);
/// A message box with Retry and Cancel; true for Retry.
bool alertRetry(const char* title, const char* message);
/// Shows a box (Retry and Cancel when retry, else OK); true for Retry.
typedef bool (*AlertFunction)(const char* title, const char* message, bool retry);
/// The window layer installs its message boxes here; without one (or with null)
/// alerts print to stderr and answer OK or Cancel, so no run ever waits for input.
void setAlertFunction(AlertFunction function);
/// The alert without a window system: printed to stderr, answered OK (or Cancel).
bool printAlert(const char* title, const char* message, bool retry);

// ---- Window, input and desktop services (the display layer) -------------------------
/// Locks the mouse to the window: its movement arrives as axis moves while the
/// cursor stays at the window centre.
void lockMouse(bool locked);
/// The modifier bits (InputModifier) that window key and mouse events carry; the
/// input devices keep them in step with the keys they read.
void setModifierKeys(U32 bits);
/// Lets the input method deliver characters to the game window (text fields), or stops it.
void enableIme();
void disableIme();
/// Opens the address in the user's web browser; false when no browser can be started.
bool openWebBrowser(const char* address);
/// The clipboard's text (UTF-8) in a console return buffer; "" when it holds no
/// text or there is no clipboard.
const char* getClipboard();
/// False for null text or when there is no clipboard.
bool setClipboard(const char* text);

/// Prints the block allocator's free-block report (the heap is used directly, so
/// only the totals line).
void freeMemoryDump();
} // namespace Platform

/// Name of a font character set by id (0 "ansi" ... 18 "baltic"); "" for an unknown id.
const char* getCharSetName(S32 charSet);
