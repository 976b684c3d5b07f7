// Running and compiling script files: the work behind exec() and compile().
#include "console/script/consoleExec.h"

#include "console/script/codeBlock.h"
#include "console/console.h"
#include "console/script/lexer.h"
#include "core/resManager.h"
#include "core/safePath.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <cstring>

namespace
{
S32 gExecDepth = 0;
S32 gJournalDepth = 1;

/// Keeps exec's nesting count right on every way out.
struct ExecDepthScope
{
   ExecDepthScope() { gExecDepth++; }
   ~ExecDepthScope() { gExecDepth--; }
};

/// The whole script file through the resource manager, NUL-terminated (Platform::free);
/// null when it cannot be opened or is too large.
char* readScriptFile(const char* fileName)
{
   Stream* source = gResourceManager->openStream(fileName);
   if (!source)
      return nullptr;
   U32 size = 0;
   char* text = readWholeStream(*source, source->getStreamSize(), fileName, &size);
   gResourceManager->closeStream(source);
   return text;
}

// Journal records of executed scripts: strings with a one-byte length, bools as one byte.
void journalWriteString(const char* text)
{
   U8 len = U8(std::strlen(text) > 255 ? 255 : std::strlen(text));
   Game->journalWriteBytes(1, &len);
   Game->journalWriteBytes(len, text);
}

bool journalReadString(char text[256])
{
   U8 len = 0;
   bool ok = Game->journalReadBytes(1, &len) && Game->journalReadBytes(len, text);
   text[ok ? len : 0] = 0;
   return ok;
}

void journalWriteBool(bool value)
{
   U8 byte = value ? 1 : 0;
   Game->journalWriteBytes(1, &byte);
}

bool journalReadBool(bool* value)
{
   U8 byte = 0;
   bool ok = Game->journalReadBytes(1, &byte);
   *value = byte != 0;
   return ok;
}

bool hasExtension(const char* name, const char* ext)
{
   const char* dot = std::strrchr(name, '.');
   return dot && Platform::stricmp(dot, ext) == 0;
}

/// Opens a compiled file and reads its version; null (closed) for another version.
Stream* openCompiled(const char* compiledName)
{
   Stream* stream = gResourceManager->openStream(compiledName);
   if (!stream)
      return nullptr;
   U32 version = 0;
   if (!stream->readU32(&version) || version != CodeBlock::FileVersion)
   {
      Con::warnf("exec: Found an old PBC (%s, ver %d < %d), ignoring.", compiledName, S32(version),
                 S32(CodeBlock::FileVersion));
      gResourceManager->closeStream(stream);
      return nullptr;
   }
   return stream;
}

bool isFileTimeNotOlder(ResourceObject* compiled, ResourceObject* script)
{
   FileTime compiledCreate, compiledModify, scriptCreate, scriptModify;
   if (!compiled->getFileTimes(&compiledCreate, &compiledModify) ||
       !script->getFileTimes(&scriptCreate, &scriptModify))
      return false;
   return Platform::compareFileTimes(&compiledModify, &scriptModify) >= 0;
}

/// Replays a script that the journal recorded, in place of reading the file.
bool runJournaledScript(const char* expanded, bool noCalls)
{
   char journaledName[256];
   bool present = false;
   U32 size = 0;
   if (!journalReadString(journaledName) || !journalReadBool(&present) || !present || !Game->journalRead(&size) ||
       size > MaxWholeStreamSize)
   {
      Con::errorf(ConsoleLogEntry::Script, "Journal script read (failed) for %s", journaledName);
      return false;
   }
   char* text = static_cast<char*>(Platform::malloc(dsize_t(size) + 1));
   bool ok = Game->journalReadBytes(size, text);
   text[ok ? size : 0] = 0;
   StringTableEntry name = StringTable->insert(expanded);
   Con::printf("Executing (journal-read) %s.", name);
   Con::runScriptText(name, text, noCalls, 0);
   Platform::free(text);
   return true;
}

/// Reads the script source for a run that compiles it, recording it in the journal
/// when one is written. Null (with the error printed) when there is nothing to run.
char* readSourceForCompile(const char* scriptName, bool journalWriting)
{
   char* text = readScriptFile(scriptName);
   if (journalWriting)
   {
      journalWriteBool(text != nullptr);
      if (text)
      {
         U32 length = U32(std::strlen(text));
         Game->journalWrite(length);
         Game->journalWriteBytes(length, text);
      }
   }
   if (!text || !text[0])
   {
      Con::errorf(ConsoleLogEntry::Script, "exec: invalid script file %s.", scriptName);
      Platform::free(text);
      return nullptr;
   }
   return text;
}

/// Loads and runs a compiled file; false (nothing run) when it is refused.
bool runCompiled(const char* scriptName, Stream* compiled, bool noCalls)
{
   Con::printf("Loading compiled script %s.", scriptName);
   CodeBlock* block = new CodeBlock();
   bool loaded = block->read(scriptName, *compiled);
   gResourceManager->closeStream(compiled);
   if (!loaded)
   {
      delete block;
      return false;
   }
   block->exec(0, scriptName, nullptr, 0, nullptr, noCalls, nullptr, -1);
   return true;
}

/// With no usable compiled file (unwritable directory, or a damaged file), runs the
/// source as the compiled file would have run: in a frame of its own.
bool runSourceInOwnFrame(const char* scriptName, char* sourceText, bool noCalls)
{
   if (!sourceText)
      sourceText = readScriptFile(scriptName);
   const bool runnable = sourceText && sourceText[0];
   if (runnable)
      Con::runScriptText(scriptName, sourceText, noCalls, -1);
   else
      Con::errorf(ConsoleLogEntry::Script, "exec: invalid script file %s.", scriptName);
   Platform::free(sourceText);
   return runnable;
}
}

namespace Con
{
bool executeFile(const char* fileName, bool noCalls, bool journalScript)
{
   ExecDepthScope depth;
   bool journal = gJournalDepth < gExecDepth;
   if (!journal)
      gJournalDepth = gExecDepth + 1;
   if (journalScript && !journal)
   {
      journal = true;
      gJournalDepth = gExecDepth;
   }
   journal = journal && Game && Game->getJournalMode() != GameInterface::JournalOff;

   char expanded[1024];
   Con::expandScriptFilename(expanded, sizeof(expanded), fileName);
   if (!gResourceManager)
   {
      Con::errorf(ConsoleLogEntry::Script, "exec: no file system to read %s from.", expanded);
      return false;
   }
   if (!std::strchr(expanded, '.'))
   {
      Con::errorf(ConsoleLogEntry::Script, "exec: invalid script file name %s.", expanded);
      return false;
   }
   if (journal && Game->isJournalReading())
      return runJournaledScript(expanded, noCalls);

   // Names from scripts are looked up ignoring case; the file found gives the spelling.
   ResourceObject* script = gResourceManager->find(expanded);
   StringTableEntry scriptName = StringTable->insert(script ? script->getFullPath() : expanded);

   bool useCompiled = !hasExtension(scriptName, ".mis") && !journal &&
                      !Con::getBoolVariable("$Pref::ignorePBCs", false);
   char compiledName[1024 + 4];
   std::snprintf(compiledName, sizeof(compiledName), "%s.pbc", scriptName);

   Stream* compiled = nullptr;
   if (useCompiled)
   {
      ResourceObject* compiledEntry = gResourceManager->find(compiledName);
      if (compiledEntry && (!script || isFileTimeNotOlder(compiledEntry, script)))
         compiled = openCompiled(compiledName);
   }

   const bool journalWriting = journal && Game->isJournalWriting();
   if (journalWriting)
      journalWriteString(scriptName);

   char* sourceText = nullptr;
   if (script && !compiled)
   {
      sourceText = readSourceForCompile(scriptName, journalWriting);
      if (!sourceText)
         return false;
      if (!useCompiled)
      {
         Con::printf("Executing %s.", scriptName);
         Con::runScriptText(scriptName, sourceText, noCalls, 0);
         Platform::free(sourceText);
         return true;
      }
      if (!isInsideGameFolder(scriptName))
      {
         // Written files go inside a folder of the game: a script beside the entry script
         // keeps no compiled file and runs from its source, as compiled code would run.
         Con::printf("Executing %s.", scriptName);
         return runSourceInOwnFrame(scriptName, sourceText, noCalls) && !hadSyntaxError();
      }
      Con::printf("Compiling %s...", scriptName);
      CodeBlock* compiler = new CodeBlock();
      bool written = compiler->compile(compiledName, scriptName, sourceText);
      delete compiler;
      if (!written && hadSyntaxError())
      {
         // Never fall back on an older compiled file of a script that no longer compiles.
         Platform::free(sourceText);
         return false;
      }
      compiled = written ? openCompiled(compiledName) : nullptr;
   }
   else if (journalWriting)
      journalWriteBool(false);

   if (compiled && runCompiled(scriptName, compiled, noCalls))
   {
      Platform::free(sourceText);
      return true;
   }
   if (script)
      return runSourceInOwnFrame(scriptName, sourceText, noCalls);

   Con::warnf(ConsoleLogEntry::Script, "Missing file: %s!", scriptName);
   return false;
}

bool compileFile(const char* fileName)
{
   char expanded[1024];
   Con::expandScriptFilename(expanded, sizeof(expanded), fileName);
   ResourceObject* script = gResourceManager ? gResourceManager->find(expanded) : nullptr;
   char* text = script ? readScriptFile(script->getFullPath()) : nullptr;
   if (!text || !text[0])
   {
      Platform::free(text);
      Con::errorf(ConsoleLogEntry::Script, "compile: invalid script file %s.", expanded);
      return false;
   }
   StringTableEntry scriptName = StringTable->insert(script->getFullPath());
   char compiledName[1024 + 4];
   std::snprintf(compiledName, sizeof(compiledName), "%s.pbc", scriptName);
   Con::printf("Compiling %s...", scriptName);
   CodeBlock* compiler = new CodeBlock();
   bool written = compiler->compile(compiledName, scriptName, text);
   delete compiler;
   Platform::free(text);
   return written;
}
}
