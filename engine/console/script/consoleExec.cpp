// Running and compiling script files: the work behind exec() and compile().
#include "console/script/consoleExec.h"

#include "console/script/codeBlock.h"
#include "console/console.h"
#include "console/script/lexer.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <cstdlib>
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

/// The whole content of a stream, NUL-terminated, in a malloc'd block.
char* readWholeStream(Stream* stream, U32 size)
{
   char* text = static_cast<char*>(std::malloc(size + 1));
   if (size && !stream->read(size, text))
      size = 0;
   text[size] = 0;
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
   if (!stream->read(sizeof(version), &version) || version != CodeBlock::FileVersion)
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
   {
      char journaledName[256];
      bool present = false;
      if (!journalReadString(journaledName) || !journalReadBool(&present) || !present)
      {
         Con::errorf(ConsoleLogEntry::Script, "Journal script read (failed) for %s", journaledName);
         return false;
      }
      U32 size = 0;
      if (!Game->journalRead(&size) || size > (64u << 20))
      {
         Con::errorf(ConsoleLogEntry::Script, "Journal script read (failed) for %s", journaledName);
         return false;
      }
      char* text = static_cast<char*>(std::malloc(size + 1));
      bool ok = Game->journalReadBytes(size, text);
      text[ok ? size : 0] = 0;
      StringTableEntry name = StringTable->insert(expanded);
      Con::printf("Executing (journal-read) %s.", name);
      Con::runScriptText(name, text, noCalls, 0);
      std::free(text);
      return true;
   }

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

   if (journal && Game->isJournalWriting())
      journalWriteString(scriptName);

   char* sourceText = nullptr;
   if (script && !compiled)
   {
      Stream* source = gResourceManager->openStream(scriptName);
      if (journal && Game->isJournalWriting())
         journalWriteBool(source != nullptr);
      if (!source)
      {
         Con::errorf(ConsoleLogEntry::Script, "exec: invalid script file %s.", scriptName);
         return false;
      }
      U32 size = source->getStreamSize();
      sourceText = readWholeStream(source, size);
      gResourceManager->closeStream(source);
      if (journal && Game->isJournalWriting())
      {
         U32 len = U32(std::strlen(sourceText));
         Game->journalWrite(len);
         Game->journalWriteBytes(len, sourceText);
      }
      if (!sourceText[0])
      {
         Con::errorf(ConsoleLogEntry::Script, "exec: invalid script file %s.", scriptName);
         std::free(sourceText);
         return false;
      }
      if (!useCompiled)
      {
         Con::printf("Executing %s.", scriptName);
         Con::runScriptText(scriptName, sourceText, noCalls, 0);
         std::free(sourceText);
         return true;
      }
      Con::printf("Compiling %s...", scriptName);
      CodeBlock* compiler = new CodeBlock();
      bool written = compiler->compile(compiledName, scriptName, sourceText);
      delete compiler;
      if (!written && hadSyntaxError())
      {
         // Never fall back on an older compiled file of a script that no longer compiles.
         std::free(sourceText);
         return false;
      }
      compiled = written ? openCompiled(compiledName) : nullptr;
   }
   else if (journal && Game->isJournalWriting())
      journalWriteBool(false);

   if (compiled)
   {
      Con::printf("Loading compiled script %s.", scriptName);
      CodeBlock* block = new CodeBlock();
      bool loaded = block->read(scriptName, *compiled);
      gResourceManager->closeStream(compiled);
      if (loaded)
      {
         block->exec(0, scriptName, nullptr, 0, nullptr, noCalls, nullptr, -1);
         std::free(sourceText);
         return true;
      }
      delete block;
   }

   if (script)
   {
      // No usable compiled file (unwritable directory, or a damaged file): run the source.
      if (!sourceText)
      {
         Stream* source = gResourceManager->openStream(scriptName);
         if (source)
         {
            sourceText = readWholeStream(source, source->getStreamSize());
            gResourceManager->closeStream(source);
         }
      }
      if (sourceText && sourceText[0])
      {
         // Run as the compiled file would have run: in a frame of its own.
         Con::runScriptText(scriptName, sourceText, noCalls, -1);
         std::free(sourceText);
         return true;
      }
      std::free(sourceText);
      Con::errorf(ConsoleLogEntry::Script, "exec: invalid script file %s.", scriptName);
      return false;
   }

   Con::warnf(ConsoleLogEntry::Script, "Missing file: %s!", scriptName);
   return false;
}

bool compileFile(const char* fileName)
{
   char expanded[1024];
   Con::expandScriptFilename(expanded, sizeof(expanded), fileName);
   ResourceObject* script = gResourceManager ? gResourceManager->find(expanded) : nullptr;
   Stream* source = script ? gResourceManager->openStream(script->getFullPath()) : nullptr;
   char* text = source ? readWholeStream(source, source->getStreamSize()) : nullptr;
   if (source)
      gResourceManager->closeStream(source);
   if (!text || !text[0])
   {
      std::free(text);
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
   std::free(text);
   return written;
}
}
