// The named graph list with its selection, and the graph-editing script methods'
// bodies.
#include "M2d/particles/m2dGraphSet.h"
#include "core/stringTable.h"
#include "platform/scriptConversions.h"

#include <cstdio>

void m2dGraphSet::add(const char* name, m2dGraphField& graph)
{
   // The record stores only a pointer to the graph, so the graph must stay at its address for as
   // long as the set is used.
   mRecords.push_back(Record{StringTable->insert(name), &graph});
}

// Specs and graphs are paired by position: graphs[i] takes the bounds and name of specs[i]. An
// owner that indexes its graphs by an enum must keep the spec table in the enum's order.
void m2dGraphSet::build(std::span<const m2dGraphSpec> specs, m2dGraphField* graphs)
{
   mRecords.clear();
   for (size_t i = 0; i < specs.size(); i++)
   {
      const m2dGraphSpec& spec = specs[i];
      graphs[i].setBounds(spec.maxTime, spec.minValue, spec.maxValue, spec.defaultValue);
      add(spec.name, graphs[i]);
   }
}

m2dGraphField* m2dGraphSet::find(const char* name) const
{
   // Names are interned without regard to case, so one pointer comparison matches.
   const char* interned = StringTable->insert(name);
   // The scan runs in list order, so if two graphs share a name the one added first is found.
   for (const Record& record : mRecords)
      if (record.name == interned)
         return record.graph;
   return nullptr;
}

void m2dGraphSet::select(const char* name)
{
   mSelected = find(name);
   // The interned string is kept rather than the argument, because a caller such as loadGraphs
   // passes a local buffer that is gone after the call. A failed lookup also drops the previous
   // selection, so later edits warn instead of changing the old graph.
   mSelectedName = mSelected ? StringTable->insert(name) : "";
   if (!mSelected)
      Con::warnf("%s::selectGraph() - Invalid Graph Selected! (%s)", mClassName, name);
}

m2dGraphField* m2dGraphSet::selectedFor(const char* method) const
{
   if (!mSelected)
      Con::warnf("%s::%s() - No Graph Selected!", mClassName, method);
   return mSelected;
}

namespace
{
F32 floatArg(const char* text)
{
   return F32(scriptAtof(text));
}

// Script text "-1" becomes 4294967295 here, which lies past the last key of a graph.
U32 indexArg(const char* text)
{
   // Indexes are compared unsigned: a negative one is out of range.
   return U32(scriptAtoi(text));
}
} // namespace

// The script's own arguments start at argv[2], here the time, followed by the value. A result of
// -1 means either that no graph is selected or that the time was past the graph's maximum.
S32 m2dGraphScript::addDataKey(const m2dGraphSet& set, const char** argv)
{
   m2dGraphField* graph = set.selectedFor("addDataKey");
   return graph ? graph->addDataKey(floatArg(argv[2]), floatArg(argv[3])) : -1;
}

bool m2dGraphScript::removeDataKey(const m2dGraphSet& set, const char** argv)
{
   m2dGraphField* graph = set.selectedFor("removeDataKey");
   return graph && graph->removeDataKey(indexArg(argv[2]));
}

bool m2dGraphScript::clearDataKeys(const m2dGraphSet& set)
{
   m2dGraphField* graph = set.selectedFor("clearDataKeys");
   if (!graph)
      return false;
   graph->resetDataKeys();
   return true;
}

bool m2dGraphScript::setDataKeyValue(const m2dGraphSet& set, const char** argv, const char* setDataKeyName)
{
   m2dGraphField* graph = set.selectedFor(setDataKeyName);
   return graph && graph->setDataKeyValue(indexArg(argv[2]), floatArg(argv[3]));
}

// With no graph selected this warns twice, once under each getter's name, and returns two zeros.
// The text puts the time first: a key at 0.5 with value 2 gives "0.500000 2.000000".
const char* m2dGraphScript::getDataKey(const m2dGraphSet& set, const char** argv)
{
   // The value is fetched before the time, so their warnings come in that order.
   const m2dGraphField* valueGraph = set.selectedFor("getDataKeyValue");
   const F32 value = valueGraph ? valueGraph->getDataKeyValue(indexArg(argv[2])) : 0.0f;
   const m2dGraphField* timeGraph = set.selectedFor("getDataKeyTime");
   const F32 time = timeGraph ? timeGraph->getDataKeyTime(indexArg(argv[2])) : 0.0f;
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%f %f", time, value);
   return buffer;
}

S32 m2dGraphScript::getDataKeyCount(const m2dGraphSet& set)
{
   const m2dGraphField* graph = set.selectedFor("getDataKeyCount");
   return graph ? S32(graph->getDataKeyCount()) : 0;
}

// The script method returns a whole number, so a fractional bound such as 0.5 cannot come back
// exactly; getMaxValue, getMaxTime and getGraphValue convert the same way.
S32 m2dGraphScript::getMinValue(const m2dGraphSet& set)
{
   const m2dGraphField* graph = set.selectedFor("getMinValue");
   return graph ? scriptFloatToS32(graph->getMinValue()) : 0;
}

S32 m2dGraphScript::getMaxValue(const m2dGraphSet& set)
{
   const m2dGraphField* graph = set.selectedFor("getMaxValue");
   return graph ? scriptFloatToS32(graph->getMaxValue()) : 0;
}

S32 m2dGraphScript::getMinTime(const m2dGraphSet& set)
{
   // Called only for its warning: the first key sits at time 0, so the answer is 0 with or without
   // a selection.
   set.selectedFor("getMinTime");
   return 0;
}

S32 m2dGraphScript::getMaxTime(const m2dGraphSet& set)
{
   const m2dGraphField* graph = set.selectedFor("getMaxTime");
   return graph ? scriptFloatToS32(graph->getMaxTime()) : 0;
}

S32 m2dGraphScript::getGraphValue(const m2dGraphSet& set, const char** argv)
{
   const m2dGraphField* graph = set.selectedFor("getGraphValue");
   return graph ? scriptFloatToS32(graph->getGraphValue(floatArg(argv[2]))) : 0;
}

// False covers both a missing selection and a repeat the graph refused.
bool m2dGraphScript::setTimeRepeat(const m2dGraphSet& set, const char** argv)
{
   m2dGraphField* graph = set.selectedFor("setTimeRepeat");
   return graph && graph->setTimeRepeat(floatArg(argv[2]));
}

F32 m2dGraphScript::getTimeRepeat(const m2dGraphSet& set)
{
   const m2dGraphField* graph = set.selectedFor("getTimeRepeat");
   // 0 is also what a graph with the default time scale of 1 reports, so only the warning tells a
   // missing selection apart.
   return graph ? graph->getTimeRepeat() : 0.0f;
}
