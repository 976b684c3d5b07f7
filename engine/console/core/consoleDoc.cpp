// The documentation dump: every registered class and function printed as pseudo
// declarations, one console line each, for a documentation tool to read.
#include "console/core/consoleDoc.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleObject.h"

#include <cstring>

namespace
{
/// Whether a documentation group is open; shared by the whole dump.
bool gGroupOpen = false;

// Indexes the table by entry type, so the names must stay in the order of the callback types:
// IntCallbackType is 2 and gives "int". Negative types fall through to "unknown_overload".
const char* returnTypeName(S32 type)
{
   static const char* const names[] = {"Script", "string", "int", "float", "void", "bool"};
   if (type >= 0 && type <= Namespace::Entry::BoolCallbackType)
      return names[type];
   return "unknown_overload";
}

/// Own entries of a namespace in registration order (the list keeps the newest first).
void ownEntries(Namespace* ns, Vector<Namespace::Entry*>& out)
{
   for (Namespace::Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
      out.push_back(entry);
   // Reverses the whole vector in place, so out must be empty on entry. With five entries two
   // swaps are made (0 with 4, 1 with 3) and the middle one stays.
   for (U32 i = 0; i < out.size() / 2; i++)
   {
      Namespace::Entry* swap = out[i];
      out[i] = out[out.size() - 1 - i];
      out[out.size() - 1 - i] = swap;
   }
}

// Works as a toggle: one marker opens the group and the next closes it, whatever its name, so
// markers have to come in pairs. The usage is printed only on opening.
void printGroupMarker(const char* groupName, const char* usage)
{
   if (!gGroupOpen)
   {
      Con::printf("%s", "");
      Con::printf("   /*! @name %s", groupName);
      if (usage)
      {
         Con::printf("   ");
         Con::printf("   %s", usage);
      }
      Con::printf("   @{ */");
   }
   else
   {
      Con::printf("   /// @}");
      Con::printf("%s", "");
   }
   gGroupOpen = !gGroupOpen;
}

/// Prints one function: its comment and "virtual type name(args) {}".
void printFunction(const char* typeName, const char* name, const char* usage)
{
   const char* text = usage ? usage : "";
   const char* open = std::strchr(text, '(');
   const char* close = std::strchr(text, ')');
   const char* dot = std::strchr(text, '.');
   // An empty name would match at the very start of the text, so it is not searched for.
   const char* nameAt = name && name[0] ? std::strstr(text, name) : nullptr;

   const char* args = "";
   U32 argsLen = 0;
   const char* comment = text;
   bool parenthesised = open && close && open < close;
   // Decides whether the parentheses hold the argument list: the text starts with one, or a full
   // stop or the function's name comes before the pair. "isFile(fileName)" gives the arguments
   // "fileName" and no comment; "Print the call stack." has no list and is all comment.
   if (text[0] == '(' || (parenthesised && ((dot && dot < open) || (nameAt && nameAt < open))))
   {
      args = open + 1;
      // Without a closing parenthesis after the opening one the length is 0 and the comment empty,
      // so nothing of the usage is printed.
      argsLen = close && close > open ? U32(close - open - 1) : 0;
      comment = close && close > open ? close + 1 : "";
   }

   // A usage such as "setLogMode(mode);" leaves just ";" after the list, which is not printed as a
   // comment.
   if (comment[0] && comment[0] != ';')
      Con::printf("   /*! %s */", comment);
   // The precision ends the arguments before the closing parenthesis, as args points into the
   // usage text and has no terminator there.
   Con::printf("   virtual %s %s(%.*s) {}", typeName, name, S32(argsLen), args);
}

void dumpNamespaceEntries(Namespace* ns)
{
   Vector<Namespace::Entry*> entries;
   ownEntries(ns, entries);
   for (U32 i = 0; i < entries.size(); i++)
   {
      Namespace::Entry* entry = entries[i];
      if (entry->mType == Namespace::Entry::GroupMarker)
      {
         printGroupMarker(entry->cb.mGroupName, entry->mUsage);
         continue;
      }
      // The marker does not carry a return type, so it is taken from the first entry of that
      // function name. If none is found the type stays OverloadMarker and prints as
      // "unknown_overload".
      if (entry->mType == Namespace::Entry::OverloadMarker)
      {
         const char* name = entry->cb.mGroupName;
         S32 type = Namespace::Entry::OverloadMarker;
         for (U32 j = 0; j < entries.size(); j++)
         {
            if (std::strcmp(entries[j]->mFunctionName, name) == 0)
            {
               type = entries[j]->mType;
               break;
            }
         }
         printFunction(returnTypeName(type), name, entry->mUsage);
         continue;
      }
      if (entry->mType < Namespace::Entry::ScriptFunctionType)
         continue;
      printFunction(returnTypeName(entry->mType), entry->mFunctionName, entry->mUsage);
   }
}

void dumpClassFields(AbstractClassRep* rep)
{
   const AbstractClassRep::FieldList& fields = rep->getFieldList();
   for (U32 i = 0; i < fields.size(); i++)
   {
      const AbstractClassRep::Field& field = fields[i];
      if (field.type == AbstractClassRep::StartGroupFieldType)
      {
         Con::printf("%s", "");
         Con::printf("   /*! @name %s", field.pGroupname);
         if (field.pFieldDocs)
         {
            Con::printf("   ");
            Con::printf("   %s", field.pFieldDocs);
         }
         Con::printf("   @{ */");
      }
      else if (field.type == AbstractClassRep::EndGroupFieldType)
      {
         Con::printf("   /// @}");
         Con::printf("%s", "");
      }
      else
      {
         Con::printf("   /*!");
         if (field.pFieldDocs)
         {
            Con::printf("   %s", field.pFieldDocs);
            Con::printf("   ");
         }
         bool deprecated = field.type == AbstractClassRep::DeprecatedFieldType;
         if (deprecated)
            Con::printf("   @deprecated This member is deprecated, which means that its value is always undefined.");
         Con::printf("    */");
         // DeprecatedFieldType marks the field instead of naming a value type, so the word itself
         // is printed as the type. A type without a name prints as empty text.
         const char* typeName = deprecated ? "deprecated" : Con::getTypeName(field.type);
         Con::printf("   %s %s;", typeName ? typeName : "", field.pFieldname);
      }
   }
}

bool contains(const Vector<Namespace*>& list, Namespace* ns)
{
   for (U32 i = 0; i < list.size(); i++)
      if (list[i] == ns)
         return true;
   return false;
}

/// Every base namespace, parents before children.
void orderNamespaces(Vector<Namespace*>& ordered)
{
   for (Namespace* ns = Namespace::first(); ns; ns = ns->mNext)
   {
      Vector<Namespace*> collected;
      // Climbs the parents until it meets a namespace already placed, whose ancestors were placed
      // with it, or one already collected in this walk. Package layers are passed through but not
      // collected.
      for (Namespace* walk = ns; walk && !contains(ordered, walk) && !contains(collected, walk); walk = walk->mParent)
         if (!walk->mPackage)
            collected.push_back(walk);
      // The walk gathered children first, so it is appended backwards: C, B, A becomes A, B, C.
      for (S32 i = S32(collected.size()) - 1; i >= 0; i--)
         ordered.push_back(collected[i]);
   }
}
}

namespace Con
{
void dumpFunctions()
{
   // A dump that ended on an unpaired marker leaves the flag set, and the first marker of this one
   // would then close instead of open.
   gGroupOpen = false;
   Con::printf("namespace Global {");
   for (Namespace* ns = Namespace::global()->mParent; ns; ns = ns->mParent)
      dumpNamespaceEntries(ns);
   Con::printf("};");
   Con::printf("%s", "");
}

void dumpClasses()
{
   gGroupOpen = false;
   Namespace::trashCache();
   Vector<Namespace*> ordered;
   orderNamespaces(ordered);
   for (U32 i = 0; i < ordered.size(); i++)
   {
      Namespace* ns = ordered[i];
      if (!ns->mName)
         continue;
      const char* parentName = ns->mParent ? ns->mParent->mName : nullptr;
      // A namespace with neither a class nor functions is still printed as a stub when its parent
      // has a name, which keeps the hierarchy whole; otherwise it is left out.
      if (ns->mClassRep || ns->mEntryList)
      {
         if (parentName)
            Con::printf("class  %s : public %s {", ns->mName, parentName);
         else
            Con::printf("class  %s {", ns->mName);
         Con::printf("  public:");
         dumpNamespaceEntries(ns);
         if (ns->mClassRep)
            dumpClassFields(ns->mClassRep);
         Con::printf("};");
         Con::printf("%s", "");
      }
      else if (parentName)
      {
         Con::printf("/// Stub class");
         Con::printf("/// ");
         Con::printf("/// @note This is a stub class to ensure a proper class hierarchy. No ");
         Con::printf("///       information was available for this class.");
         Con::printf("class  %s : public %s {", ns->mName, parentName);
         Con::printf("  public:");
         Con::printf("};");
         Con::printf("%s", "");
      }
   }
}
}
