// The telnet debugger's line framing and command forms.
#include "console/telnet/debuggerProtocol.h"

#include "platform/platform.h"

#include <climits>

namespace DebuggerProtocol
{
namespace
{
bool isSpace(char c)
{
   return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Reads a line field by field, the way the command forms read them: a keyword, then
/// words, integers and the rest of the line, each after optional white space. The
/// output buffers are as large as a whole line, so every field fits.
class Scanner
{
public:
   explicit Scanner(const char* line) : mAt(line) {}

   bool keyword(const char* word)
   {
      const dsize_t length = Platform::strlen(word);
      if (Platform::strncmp(mAt, word, length) != 0)
         return false;
      mAt += length;
      return true;
   }

   bool word(char* out)
   {
      skipSpaces();
      U32 length = 0;
      while (*mAt && !isSpace(*mAt) && length + 1 < LineSize)
         out[length++] = *mAt++;
      out[length] = 0;
      return length > 0;
   }

   /// A decimal integer with an optional sign; saturates at the S32 range.
   bool integer(S32* out)
   {
      skipSpaces();
      const char* at = mAt;
      const bool negative = *at == '-';
      if (*at == '-' || *at == '+')
         at++;
      if (*at < '0' || *at > '9')
         return false;
      S64 value = 0;
      for (; *at >= '0' && *at <= '9'; at++)
         if (value <= S64(INT_MAX) + 1)
            value = value * 10 + (*at - '0');
      value = negative ? -value : value;
      *out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : S32(value);
      mAt = at;
      return true;
   }

   /// The rest of the line up to its line feed; at least one character.
   bool rest(char* out)
   {
      skipSpaces();
      U32 length = 0;
      while (*mAt && *mAt != '\n' && length + 1 < LineSize)
         out[length++] = *mAt++;
      out[length] = 0;
      return length > 0;
   }

private:
   void skipSpaces()
   {
      while (isSpace(*mAt))
         mAt++;
   }

   const char* mAt;
};

/// Commands without fields must be the whole line.
struct WholeLine
{
   const char* text;
   Command::Kind kind;
};
const WholeLine WholeLineCommands[] = {
   {"BRKCLRALL\n", Command::BreakClearAll}, {"BRKNEXT\n", Command::BreakNext},
   {"CONTINUE\n", Command::Continue},       {"STEPIN\n", Command::StepIn},
   {"STEPOVER\n", Command::StepOver},       {"STEPOUT\n", Command::StepOut},
};

bool matchWholeLine(const char* line, Command* command)
{
   for (const WholeLine& form : WholeLineCommands)
      if (!Platform::strcmp(line, form.text))
      {
         command->kind = form.kind;
         return true;
      }
   return false;
}
}

bool LineBuffer::nextLine(char line[LineSize])
{
   U32 skip = 0;
   while (skip < mLength && (mBytes[skip] == 0 || mBytes[skip] == '\r' || mBytes[skip] == '\n'))
      skip++;
   Platform::memmove(mBytes, mBytes + skip, mLength - skip);
   mLength -= skip;

   U32 end = 0;
   for (; end < mLength && mBytes[end] != '\r' && mBytes[end] != '\n'; end++)
      if (mBytes[end] == 0)
         mBytes[end] = '_';
   if (end == mLength)
      return false;

   Platform::memcpy(line, mBytes, end);
   line[end] = '\n';
   line[end + 1] = 0;
   Platform::memmove(mBytes, mBytes + end + 1, mLength - end - 1);
   mLength -= end + 1;
   return true;
}

void parseCommand(const char* line, Command* command)
{
   command->kind = Command::Invalid;
   char flag[LineSize];
   // The forms in the order they are tried; the first that matches wins.
   if (Scanner scan(line); scan.keyword("CEVAL") && scan.rest(command->text))
      command->kind = Command::ConsoleEval;
   else if (Scanner scan(line); scan.keyword("BRKVARSET") && scan.word(command->word) &&
                                scan.integer(&command->number) && scan.rest(command->text))
      command->kind = Command::VariableBreakSet;
   else if (Scanner scan(line); scan.keyword("BRKVARCLR") && scan.word(command->word))
      command->kind = Command::VariableBreakClear;
   else if (Scanner scan(line); scan.keyword("BRKSET") && scan.word(command->word) && scan.integer(&command->number) &&
                                scan.word(flag) && scan.integer(&command->passCount) && scan.rest(command->text))
   {
      command->kind = Command::BreakSet;
      command->clearOnHit = Platform::strToBool(flag);
   }
   else if (Scanner scan(line); scan.keyword("BRKCLR") && scan.word(command->word) && scan.integer(&command->number))
      command->kind = Command::BreakClear;
   else if (matchWholeLine(line, command))
      return;
   else if (Scanner scan(line); scan.keyword("EVAL") && scan.word(command->word) && scan.integer(&command->number) &&
                                scan.rest(command->text))
      command->kind = Command::Evaluate;
   else if (!Platform::strcmp(line, "FILELIST\n"))
      command->kind = Command::FileList;
   else if (Scanner scan(line); scan.keyword("BREAKLIST") && scan.word(command->word))
      command->kind = Command::BreakList;
}
}
