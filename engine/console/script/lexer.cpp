// Hand-written scanner of the script language: longest match at each position,
// reserved words before identifiers, escape collapsing of string constants.
#include "console/script/lexer.h"

#include "console/script/compiler.h"
#include "console/console.h"
#include "console/script/gram.h"
#include "platform/scriptConversions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
/// A token must be shorter than this; a longer one is a syntax error.
constexpr U32 TokenBufferSize = 4096;

// State of the one scan in progress, shared by the scan functions and the error report. The text
// is neither copied nor owned, so it must stay valid and zero-terminated while it is scanned; the
// lookahead relies on that zero to stop.
struct Scanner
{
   const char* text = "";
   U32 pos = 0;
   StringTableEntry file = nullptr;
   S32 line = 1;
};

Scanner scanner;
bool syntaxErrorFlag = false;
const char* syntaxErrorMessage = "";
// Published as $ScriptErrorHash and then incremented, so the first report for a named file gives
// 1000 and the next 1001.
S32 scriptErrorHash = 1000;

// ASCII only, whatever the locale. The underscore counts as a letter, so it can start a word.
bool isLetter(char c)
{
   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
   return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
   return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a hex digit. Setting bit 0x20 turns an upper-case letter into lower case, so 'F' and 'f'
// both give 5 + 10 = 15.
S32 hexValue(char c)
{
   if (isDigit(c))
      return c - '0';
   return (c | 0x20) - 'a' + 10;
}

/// True when the word of `len` characters is exactly the spelling.
inline bool isSpelled(const char* word, U32 len, const char* spelling)
{
   for (U32 i = 0; i < len; ++i)
      if (spelling[i] != word[i]) // also stops at the end of a shorter spelling
         return false;
   return spelling[len] == 0;
}

/// A reserved word (matched case-sensitively, exactly as spelled) or a word that stands
/// for a value: its token and value (-1: the token carries the line).
struct Spelling
{
   const char* text;
   int token;
   S32 value;
};

template <size_t N> const Spelling* findSpelling(const Spelling (&candidates)[N], const char* word, U32 len)
{
   for (const Spelling& candidate : candidates)
      if (isSpelled(word, len, candidate.text))
         return &candidate;
   return nullptr;
}

// Holds one table per first letter. A new word that starts with an unlisted letter needs both a
// table and a case below, or it scans as an identifier.
const Spelling* findReservedWord(const char* word, U32 len)
{
   static const Spelling b[] = {{"break", rwBREAK, -1}};
   static const Spelling c[] = {{"case", rwCASE, -1}, {"continue", rwCONTINUE, -1}};
   static const Spelling d[] = {{"datablock", rwDATABLOCK, -1}, {"default", rwDEFAULT, -1}};
   static const Spelling e[] = {{"else", rwELSE, -1}};
   static const Spelling f[] = {{"for", rwFOR, -1}, {"function", rwDEFINE, -1}, {"false", INTCONST, 0}};
   static const Spelling i[] = {{"if", rwIF, -1}};
   static const Spelling n[] = {{"new", rwNEW, -1}};
   static const Spelling o[] = {{"or", rwCASEOR, -1}};
   static const Spelling p[] = {{"package", rwPACKAGE, -1}};
   static const Spelling r[] = {{"return", rwRETURN, -1}};
   static const Spelling s[] = {{"switch", rwSWITCH, -1}};
   static const Spelling t[] = {{"true", INTCONST, 1}};
   static const Spelling w[] = {{"while", rwWHILE, -1}};
   static const Spelling nl[] = {{"NL", opCAT, '\n'}};
   static const Spelling spc[] = {{"SPC", opCAT, ' '}};
   static const Spelling tab[] = {{"TAB", opCAT, '\t'}};
   // Only the words that start with the same letter are compared.
   switch (word[0])
   {
   case 'b':
      return findSpelling(b, word, len);
   case 'c':
      return findSpelling(c, word, len);
   case 'd':
      return findSpelling(d, word, len);
   case 'e':
      return findSpelling(e, word, len);
   case 'f':
      return findSpelling(f, word, len);
   case 'i':
      return findSpelling(i, word, len);
   case 'n':
      return findSpelling(n, word, len);
   case 'o':
      return findSpelling(o, word, len);
   case 'p':
      return findSpelling(p, word, len);
   case 'r':
      return findSpelling(r, word, len);
   case 's':
      return findSpelling(s, word, len);
   case 't':
      return findSpelling(t, word, len);
   case 'w':
      return findSpelling(w, word, len);
   case 'N':
      return findSpelling(nl, word, len);
   case 'S':
      return findSpelling(spc, word, len);
   case 'T':
      return findSpelling(tab, word, len);
   default:
      return nullptr;
   }
}

/// The reserved word's token, with its value or the line in CMDlval; 0 for an identifier.
int reservedWord(const char* word, U32 len)
{
   const Spelling* spelling = findReservedWord(word, len);
   if (!spelling)
      return 0;
   // Only a negative value means "use the line": false carries a real 0 and has to keep it.
   CMDlval.i = spelling->value < 0 ? scanner.line : spelling->value;
   return spelling->token;
}

/// Skips blanks, line breaks and comments; stops at the first byte of a token or the end.
void skipWhiteSpace()
{
   // The only place that advances the line count. It runs before each token, and no token spans a
   // line feed, so scanner.line is the line of the token being scanned.
   const char* text = scanner.text;
   for (;;)
   {
      const char c = text[scanner.pos];
      if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r')
         ++scanner.pos;
      else if (c == '\n')
      {
         ++scanner.pos;
         ++scanner.line;
      }
      else if (c == '/' && text[scanner.pos + 1] == '/')
      {
         // Stops at the line break without consuming it, so the next pass of the loop counts the
         // line.
         while (text[scanner.pos] && text[scanner.pos] != '\r' && text[scanner.pos] != '\n')
            ++scanner.pos;
      }
      else
         return;
   }
}

// Consumes the rejected bytes so that the next call makes progress. The length is added to the
// current position, so callers must not have moved scanner.pos away from the token's start.
int illegal(U32 length)
{
   scanner.pos += length;
   return ILLEGAL_TOKEN;
}

int scanWord(U32 start)
{
   const char* text = scanner.text;
   // The length stops at the first byte that is not a letter or digit, so for "switch$" it is 6
   // and text[end] is the '$'.
   const U32 len = identifierLength(text + start);
   const U32 end = start + len;
   const char* word = text + start;

   // "switch$" is a word of its own; it is longer than the identifier "switch".
   if (isSpelled(word, len, "switch") && text[end] == '$')
   {
      // One more than the word, to take the '$' as well; otherwise it would be scanned again as a
      // sigil.
      scanner.pos = end + 1;
      CMDlval.i = scanner.line;
      return rwSWITCHSTR;
   }
   if (len >= TokenBufferSize)
      return illegal(len);
   scanner.pos = end;

   // Reserved words go first, since their spelling also fits an identifier. reservedWord has
   // already set CMDlval when it returns a token.
   if (const int token = reservedWord(word, len))
      return token;
   CMDlval.s = StringTable->insertn(word, S32(len));
   return IDENT;
}

// Called only when a letter follows the sigil, so the length is at least 2. The sigil stays part
// of the stored name.
int scanVariable(U32 start)
{
   const char* text = scanner.text;
   const U32 len = variableTokenLength(text + start);
   if (len >= TokenBufferSize)
      return illegal(len);
   scanner.pos = start + len;
   CMDlval.s = StringTable->insertn(text + start, S32(len));
   return VAR;
}

// Scans an unsigned number; a minus sign before it is a token of its own, left to the grammar.
int scanNumber(U32 start)
{
   const char* text = scanner.text;
   U32 end = start;
   // At least one hex digit must follow the x. Without one, "0xg" scans as the integer 0 and then
   // the word "xg".
   if (text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X') && isHexDigit(text[start + 2]))
   {
      end = start + 2;
      U32 value = 0;
      // Unsigned arithmetic wraps, so only the low 32 bits survive: 0xFFFFFFFF becomes -1 after
      // the cast below.
      while (isHexDigit(text[end]))
         value = value * 16 + U32(hexValue(text[end++]));
      if (end - start >= TokenBufferSize)
         return illegal(end - start);
      scanner.pos = end;
      CMDlval.i = S32(value);
      return INTCONST;
   }

   while (isDigit(text[end]))
      ++end;
   bool isFloat = false;
   // The dot belongs to the number only when a digit follows it. "1.5" is one float, while "1.x"
   // gives the integer 1 and leaves the dot for the next token.
   if (text[end] == '.' && isDigit(text[end + 1]))
   {
      isFloat = true;
      end += 2;
      while (isDigit(text[end]))
         ++end;
   }
   if (text[end] == 'e' || text[end] == 'E')
   {
      // Looks past the exponent letter and an optional sign without moving end. "2e-3" is a float,
      // but in "2e+" no digit follows, so the token is the integer 2 and the 'e' is scanned as a
      // word.
      U32 digits = end + 1;
      if (text[digits] == '+' || text[digits] == '-')
         ++digits;
      if (isDigit(text[digits]))
      {
         isFloat = true;
         end = digits;
         while (isDigit(text[end]))
            ++end;
      }
   }
   const U32 len = end - start;
   // Strictly shorter than the buffer, which leaves room for the terminating zero written below.
   if (len >= TokenBufferSize)
      return illegal(len);
   scanner.pos = end;

   char buffer[TokenBufferSize];
   // Copies the token so that the conversion sees a terminated string holding this number alone.
   std::memcpy(buffer, text + start, len);
   buffer[len] = 0;
   if (isFloat)
   {
      CMDlval.f = scriptAtof(buffer);
      return FLTCONST;
   }
   CMDlval.i = scriptAtoi(buffer);
   return INTCONST;
}

/// A string constant between two `quote` characters, on one line.
int scanString(U32 start, char quote)
{
   const char* text = scanner.text;
   U32 end = start + 1;
   for (;;)
   {
      const char c = text[end];
      if (c == quote)
         break;
      if (c == 0 || c == '\r' || c == '\n')
         return illegal(1); // unterminated: the quote alone is an illegal byte
      // Steps over the backslash and the byte after it together, so an escaped quote does not end
      // the string. The check inside keeps the step from jumping past the end of the text.
      if (c == '\\')
      {
         if (text[end + 1] == 0 || text[end + 1] == '\n')
            return illegal(1);
         end += 2;
      }
      else
         ++end;
   }
   // Counts both quotes, so the two characters "" give 2 and an empty body.
   const U32 len = end + 1 - start;
   if (len >= TokenBufferSize)
      return illegal(len);
   scanner.pos = end + 1;

   char buffer[TokenBufferSize];
   const U32 bodyLen = len - 2;
   std::memcpy(buffer, text + start + 1, bodyLen);
   buffer[bodyLen] = 0;
   if (!collapseEscapeString(buffer))
      return -1;
   // The buffer is local to this call, so the token must not point into it.
   CMDlval.str = Compiler::copyString(buffer);
   return quote == '"' ? STRATOM : TAGATOM;
}

// Decides what '$' or '%' begins: a variable, the operators "$=" and "%=", or the plain modulo
// sign. A lone '$' has no meaning and is illegal.
int scanSigil(U32 start)
{
   const char* text = scanner.text;
   const char sigil = text[start];
   const char next = text[start + 1];
   if (isLetter(next))
      return scanVariable(start);
   if (next == ':' && text[start + 2] == ':')
      return illegal(3);
   // A digit run that ends in a letter is rejected whole: "%5a" is one illegal token of three
   // bytes. "%5" alone falls through, so "7 %5" still scans as a modulo.
   if (isDigit(next))
   {
      U32 end = start + 1;
      while (isDigit(text[end]))
         ++end;
      if (isLetter(text[end]) && text[end] != '_')
         return illegal(end + 1 - start);
   }
   if (next == '=')
   {
      scanner.pos = start + 2;
      CMDlval.i = sigil == '$' ? 0 : '%';
      return sigil == '$' ? opSTREQ : opMODASN;
   }
   if (sigil == '$')
      return illegal(1);
   scanner.pos = start + 1;
   CMDlval.i = '%';
   return '%';
}

int scanPunctuation(U32 start)
{
   const char* text = scanner.text + start;
   const char next = text[1];
   // Moves past the operator, stores its value and returns its code. Comparison, shift and logical
   // operators carry their Op code, compound assignments 0, and single characters their own code.
   const auto token = [start](U32 length, int code, S32 value) {
      scanner.pos = start + length;
      CMDlval.i = value;
      return code;
   };
   // The longest spelling wins: decided by the first byte and the one or two after it.
   switch (const char c = text[0])
   {
   case '!':
      if (next == '$' && text[2] == '=')
         return token(3, opSTRNE, 0);
      return next == '=' ? token(2, opNE, OpNotEqual) : token(1, c, c);
   case '<':
      // The third byte is read only after the second has matched, so the lookahead cannot run past
      // the terminating zero. "<<=" takes three bytes, "<<" two, "<=" two and "<" one.
      if (next == '<')
         return text[2] == '=' ? token(3, opSLASN, 0) : token(2, opSHL, OpShiftLeft);
      return next == '=' ? token(2, opLE, OpLessEqual) : token(1, c, c);
   case '>':
      if (next == '>')
         return text[2] == '=' ? token(3, opSRASN, 0) : token(2, opSHR, OpShiftRight);
      return next == '=' ? token(2, opGE, OpGreaterEqual) : token(1, c, c);
   case '=':
      return next == '=' ? token(2, opEQ, OpEqual) : token(1, c, c);
   case '&':
      if (next == '&')
         return token(2, opAND, OpLogicalAnd);
      return next == '=' ? token(2, opANDASN, 0) : token(1, c, c);
   case '|':
      if (next == '|')
         return token(2, opOR, OpLogicalOr);
      return next == '=' ? token(2, opORASN, 0) : token(1, c, c);
   case ':':
      return next == ':' ? token(2, opCOLONCOLON, 0) : token(1, c, c);
   case '-':
      if (next == '-')
         return token(2, opMINUSMINUS, 0);
      return next == '=' ? token(2, opMIASN, 0) : token(1, c, c);
   case '+':
      if (next == '+')
         return token(2, opPLUSPLUS, 0);
      return next == '=' ? token(2, opPLASN, 0) : token(1, c, c);
   case '*':
      return next == '=' ? token(2, opMLASN, 0) : token(1, c, c);
   case '/':
      return next == '=' ? token(2, opDVASN, 0) : token(1, c, c);
   case '^':
      return next == '=' ? token(2, opXORASN, 0) : token(1, c, c);
   case '@':
      // Shares opCAT with NL, SPC and TAB; the value 0 says that no separator character goes
      // between the operands.
      return token(1, opCAT, 0);
   case '?':
   case '[':
   case ']':
   case '(':
   case ')':
   case '.':
   case ';':
   case '{':
   case '}':
   case ',':
   case '~':
      return token(1, c, c);
   default:
      return illegal(1);
   }
}

// Does no bounds check and adds no terminator; the caller sizes the buffer and ends the string.
void appendExcerpt(char* out, U32* outLen, const char* bytes, U32 count)
{
   std::memcpy(out + *outLen, bytes, count);
   *outLen += count;
}
}

//---------------------------------------------------------------------------------------

U32 identifierLength(const char* text)
{
   if (!isLetter(text[0]))
      return 0;
   U32 end = 1;
   while (isLetter(text[end]) || isDigit(text[end]))
      ++end;
   return end;
}

// Returns 0 unless a sigil and a letter open the text. The result includes the sigil.
U32 variableTokenLength(const char* text)
{
   if ((text[0] != '$' && text[0] != '%') || !isLetter(text[1]))
      return 0;
   U32 end = 2;
   while (isLetter(text[end]) || isDigit(text[end]) || text[end] == ':')
      ++end;
   // Colons may join parts of a name but not end it: "$a::b" has length 5, while "%x:" has length
   // 2 and leaves the colon to the grammar. The letter at index 1 ends this loop at the latest.
   while (text[end - 1] == ':')
      --end;
   return end;
}

bool isReservedWord(const char* word, U32 length)
{
   return findReservedWord(word, length) != nullptr;
}

// True only if the whole string is one identifier that is not reserved. An empty string, "a b" and
// "true" all fail. The text must not be null.
bool isPlainScriptWord(const char* text)
{
   const U32 length = identifierLength(text);
   return length > 0 && text[length] == 0 && !isReservedWord(text, length);
}

void setScanBuffer(const char* text, StringTableEntry fileName)
{
   // A null text is replaced here, so the scan functions can read without a null check.
   scanner.text = text ? text : "";
   scanner.file = fileName;
   scanner.pos = 0;
   scanner.line = 1;
}

void resetScanner()
{
   scanner.pos = 0;
}

// Returns the next token and leaves its value in CMDlval; 0 means the end of the text. The first
// byte alone picks the scan function, and each of them starts from scanner.pos. Bytes outside
// ASCII reach scanPunctuation, which rejects them one at a time.
int CMDlex()
{
   skipWhiteSpace();
   const U32 start = scanner.pos;
   const char c = scanner.text[start];
   if (c == 0)
      return 0;
   if (isLetter(c))
      return scanWord(start);
   if (isDigit(c))
      return scanNumber(start);
   if (c == '$' || c == '%')
      return scanSigil(start);
   if (c == '"' || c == '\'')
      return scanString(start, c);
   return scanPunctuation(start);
}

StringTableEntry getCurrentFile()
{
   return scanner.file;
}

S32 getCurrentLine()
{
   return scanner.line;
}

bool hadSyntaxError()
{
   return syntaxErrorFlag;
}

// Clears only the flag; the last message stays readable.
void clearSyntaxError()
{
   syntaxErrorFlag = false;
}

const char* lastSyntaxErrorMessage()
{
   return syntaxErrorMessage;
}

void reportSyntaxError(const char* message)
{
   syntaxErrorFlag = true;
   // Keeps the pointer, not a copy, so the message must outlive later calls of
   // lastSyntaxErrorMessage.
   syntaxErrorMessage = message;
   // Without a file name only this short line is logged: no excerpt, and the $ScriptError
   // variables stay untouched.
   if (!scanner.file)
   {
      Con::errorf(ConsoleLogEntry::Script, "Syntax error in input.");
      return;
   }
   Con::errorf(ConsoleLogEntry::Script, "%s Line: %d - Syntax error.", scanner.file, scanner.line);

   // Context around the read position: up to 64 bytes of whole lines before it, more
   // after it, 248 bytes in all.
   const char* text = scanner.text;
   const U32 p = scanner.pos;
   U32 back = 1;
   U32 total = 1;
   bool full = false;
   while (back < p)
   {
      const char c = text[p - back];
      // A line break ends the walk only once more than 64 bytes have been passed. One 40 bytes
      // back is stepped over; one 80 bytes back stops the walk, and the excerpt begins with the
      // byte after it.
      if ((c == '\r' || c == '\n') && back > 64)
         break;
      ++back;
      if (++total >= 248)
      {
         full = true;
         break;
      }
   }
   U32 forward = 0;
   // Shares the 248-byte budget with the walk back, so a long stretch before the position leaves
   // less after it, or nothing when the budget is full.
   while (!full && total < 248 && forward < 128)
   {
      const char c = text[p + forward];
      if (c == 0 || ((c == '\r' || c == '\n') && forward > 64))
         break;
      ++forward;
      ++total;
   }
   const bool atEnd = text[p] == 0;
   if (back)
      --back;
   // The count included the byte at the read position, which is printed on its own between the ##
   // marks.
   if (forward)
      --forward;

   // Holds at most 248 bytes of text, the four mark characters and the terminator, so the
   // unchecked appends fit.
   char excerpt[512];
   U32 len = 0;
   appendExcerpt(excerpt, &len, text + p - back, back);
   appendExcerpt(excerpt, &len, "##", 2);
   if (!atEnd)
      appendExcerpt(excerpt, &len, text + p, 1);
   appendExcerpt(excerpt, &len, "##", 2);
   if (!atEnd)
      appendExcerpt(excerpt, &len, text + p + 1, forward);
   excerpt[len] = 0;
   // Turns a lone carriage return into a line feed for the log and leaves CR LF pairs alone. For
   // the last byte, the look ahead reads the terminator.
   for (U32 i = 0; i < len; ++i)
      if (excerpt[i] == '\r' && excerpt[i + 1] != '\n')
         excerpt[i] = '\n';

   S32 inputLine = 1;
   for (U32 i = 0; i < p; ++i)
      if (text[i] == '\r' || text[i] == '\n')
         ++inputLine;

   Con::warnf(ConsoleLogEntry::Script, ">>> Advanced script error report.  Line %d.", inputLine);
   Con::warnf(ConsoleLogEntry::Script, ">>> Some error context, with ## on sides of error halt:");
   Con::errorf(ConsoleLogEntry::Script, "%s", excerpt);
   Con::warnf(ConsoleLogEntry::Script, ">>> Error report complete.\n");

   char scriptError[256];
   // An earlier error is kept and the new one goes on a line below it, so several errors can
   // gather in $ScriptError.
   const char* previous = Con::getVariable("$ScriptError");
   if (previous && previous[0])
      std::snprintf(scriptError, sizeof(scriptError), "%s\n%s Line: %d - Syntax error.", previous, scanner.file,
                    scanner.line);
   else
      std::snprintf(scriptError, sizeof(scriptError), "%s Line: %d - Syntax error.", scanner.file, scanner.line);
   Con::setVariable("$ScriptError", scriptError);
   Con::setIntVariable("$ScriptErrorHash", scriptErrorHash++);
}

//---------------------------------------------------------------------------------------

char* expandEscapeString(char* dest, const char* src)
{
   // The index of a byte here is the digit after \c, so byte 11 becomes \c7. The order must match
   // colorBytes in collapseEscapeString.
   static const char colorEscapes[] = "\x01\x02\x03\x04\x05\x06\x07\x0b\x0c\x0e";
   static const char hexDigits[] = "0123456789ABCDEF";
   for (; *src; ++src)
   {
      // Unsigned, so that bytes above 127 do not count as control characters and pass through
      // unchanged.
      const U8 c = U8(*src);
      const char* colour = c ? std::strchr(colorEscapes, char(c)) : nullptr;
      if (c == '\t' || c == '\n' || c == '\r')
      {
         *dest++ = '\\';
         *dest++ = c == '\t' ? 't' : (c == '\n' ? 'n' : 'r');
      }
      else if (c == '"' || c == '\'' || c == '\\')
      {
         *dest++ = '\\';
         *dest++ = char(c);
      }
      else if (colour)
      {
         *dest++ = '\\';
         *dest++ = 'c';
         *dest++ = char('0' + (colour - colorEscapes));
      }
      else if (c >= 15 && c <= 17)
      {
         *dest++ = '\\';
         *dest++ = 'c';
         *dest++ = c == 15 ? 'r' : (c == 16 ? 'p' : 'o');
      }
      else if (c < 32)
      {
         *dest++ = '\\';
         *dest++ = 'x';
         *dest++ = hexDigits[c >> 4];
         *dest++ = hexDigits[c & 15];
      }
      else
         *dest++ = char(c);
   }
   *dest = 0;
   return dest;
}

// Rewrites the string in place. This works because no escape produces more bytes than it takes up,
// so out never overtakes in. On a malformed \x or \c it returns false with the string partly
// rewritten, and the caller must discard it.
bool collapseEscapeString(char* string)
{
   static const U8 colorBytes[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 14};
   char* out = string;
   const char* in = string;
   while (*in)
   {
      if (*in != '\\')
      {
         *out++ = *in++;
         continue;
      }
      const char kind = in[1];
      switch (kind)
      {
      case 'n':
         *out++ = '\n';
         in += 2;
         break;
      case 'r':
         *out++ = '\r';
         in += 2;
         break;
      case 't':
         *out++ = '\t';
         in += 2;
         break;
      case 'x':
         // Exactly two hex digits are required. The second is read only if the first is valid, so
         // a string that ends early is not overrun.
         if (!isHexDigit(in[2]) || !isHexDigit(in[3]))
            return false;
         *out++ = char(hexValue(in[2]) * 16 + hexValue(in[3]));
         in += 4;
         break;
      case 'c': {
         // Takes a digit as an index into colorBytes, so \c9 gives 14, or one of r, p and o for
         // 15, 16 and 17. When \c0 opens the string it becomes the two bytes 2 and 1, still fewer
         // than the three read.
         const char which = in[2];
         U8 byte;
         if (isDigit(which))
            byte = colorBytes[which - '0'];
         else if (which == 'r')
            byte = 15;
         else if (which == 'p')
            byte = 16;
         else if (which == 'o')
            byte = 17;
         else
            return false;
         // Byte 1 first would read as the tagged-string marker.
         if (byte == 1 && out == string)
            *out++ = 2;
         *out++ = char(byte);
         in += 3;
         break;
      }
      case 0:
         // A trailing backslash stands for itself.
         *out++ = '\\';
         // Moves by one, not two, so that the loop sees the terminating zero and stops.
         ++in;
         break;
      // An unknown escape drops the backslash and keeps the character, which also covers escaped
      // quotes and the double backslash.
      default:
         *out++ = kind;
         in += 2;
         break;
      }
   }
   *out = 0;
   return true;
}
