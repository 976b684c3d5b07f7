// Saving an object into a script file between the object-write markers, keeping
// the rest of the file.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simObject.h"
#include "console/objects/simSet.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace
{
const char* const kWriteBegin = "//--- OBJECT WRITE BEGIN ---";
const char* const kWriteEnd = "//--- OBJECT WRITE END ---";

/// Splits text into lines ended by CR LF, LF or CR; a last line without an end
/// still counts.
std::vector<std::string> splitLines(const std::string& text)
{
   std::vector<std::string> lines;
   size_t start = 0;
   while (start < text.size())
   {
      const size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos)
      {
         lines.push_back(text.substr(start));
         break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
   }
   return lines;
}

/// The directory part of name up to and including its last (or first) "/", or "".
std::string rootOf(const char* name, bool last)
{
   const char* slash = last ? Platform::strrchr(name, '/') : Platform::strchr(name, '/');
   return slash ? std::string(name, size_t(slash - name) + 1) : std::string();
}


/// Cuts the old file's text around its object block: the lines before the begin
/// marker, and those after the end marker (none when the end marker is missing).
void splitAroundObjectBlock(const std::string& oldText, std::string& head, std::string& tail)
{
   const std::vector<std::string> lines = splitLines(oldText);
   size_t i = 0;
   for (; i < lines.size() && lines[i] != kWriteBegin; i++)
      head += lines[i] + "\r\n";
   while (i < lines.size() && lines[i++] != kWriteEnd)
      ;
   for (; i < lines.size(); i++)
      tail += lines[i] + "\r\n";
}

bool writeText(Stream& stream, const std::string& text) { return stream.write(U32(text.size()), text.data()); }
} // namespace

bool SimObject::refuseTooDeepToSave(const char* caller, U32 flags)
{
   // An explicit stack: a runaway tree must not exhaust the native one.
   struct Pending
   {
      SimObject* object;
      U32 enclosing; ///< declarations written around the object
   };
   std::vector<Pending> pending{{this, 0}};
   while (!pending.empty())
   {
      const Pending next = pending.back();
      pending.pop_back();
      // write() leaves out what is not selected, but still writes a set's selected members.
      const bool declared = !(flags & SelectedOnly) || next.object->isSelected();
      const U32 depth = next.enclosing + (declared ? 1 : 0);
      if (depth > MaxSavedNesting)
      {
         Con::errorf("%s - objects nested more than %u deep cannot be saved: the file would not load.", caller,
                     MaxSavedNesting);
         return true;
      }
      if (SimSet* set = dynamic_cast<SimSet*>(next.object))
         for (SimObject* member : *set)
            pending.push_back({member, depth});
   }
   return false;
}

bool SimObject::save(const char* fileName, bool selectedOnly)
{
   if (refuseTooDeepToSave("SimObject::save", selectedOnly ? U32(SelectedOnly) : 0u))
      return false;
   char path[1024];
   if (!Con::expandScriptFilename(path, sizeof(path), fileName))
      Platform::strcpyBounded(path, sizeof(path), fileName);

   std::string oldText;
   {
      FileStream in;
      if (in.open(path, File::Read))
      {
         U32 size = 0;
         char* text = readWholeStream(in, in.getStreamSize(), path, &size);
         // Writing would truncate a file that could not be read back: refuse.
         if (!text || in.getStatus() == Stream::IOError)
         {
            Platform::free(text);
            Con::errorf("SimObject::save - could not read %s; it is left as it was.", path);
            return false;
         }
         oldText.assign(text, size);
         Platform::free(text);
      }
   }
   std::string head, tail;
   splitAroundObjectBlock(oldText, head, tail);

   FileStream out;
   if (!gResourceManager || !gResourceManager->openFileForWrite(out, path, File::Write))
      return false;

   Con::setVariable("$DocRoot", rootOf(fileName, true).c_str());
   Con::setVariable("$ModRoot", rootOf(fileName, false).c_str());
   writeText(out, head);
   writeText(out, std::string(kWriteBegin) + "\r\n");
   write(out, 0, selectedOnly ? U32(SelectedOnly) : 0u);
   writeText(out, std::string(kWriteEnd) + "\r\n" + tail);
   Con::setVariable("$DocRoot", "");
   Con::setVariable("$ModRoot", "");
   return true;
}
