#pragma once
// m2dGraphSet: the named graphs of a particle effect or emitter, looked up by name
// without regard to case, and the one graph the script's graph-editing methods work
// on. The macro at the end declares that family of script methods for a class that
// offers its set through getGraphSet().
#include "M2d/particles/m2dGraphField.h"
#include "console/console.h"
#include "console/consoleObject.h"

#include <span>

/// A graph's name, bounds and default as its owner sets them up.
struct m2dGraphSpec
{
   const char* name;
   F32 maxTime;
   F32 minValue;
   F32 maxValue;
   F32 defaultValue;
};

class m2dGraphSet
{
public:
   struct Record
   {
      const char* name;
      m2dGraphField* graph;
   };

   /// The class name the warnings of the graph-editing methods carry.
   explicit m2dGraphSet(const char* className) : mClassName(className) {}

   /// Appends a graph under its name (interned); the owner keeps the graph.
   void add(const char* name, m2dGraphField& graph);
   /// Names the graphs as the specs say (in their order) and sets their bounds; graphs
   /// holds one graph per spec.
   void build(std::span<const m2dGraphSpec> specs, m2dGraphField* graphs);
   /// Null when no graph has that name.
   m2dGraphField* find(const char* name) const;
   const Vector<Record>& getRecords() const { return mRecords; }
   bool isEmpty() const { return mRecords.empty(); }

   /// Selects the named graph; an unknown name warns and leaves none selected.
   void select(const char* name);
   m2dGraphField* getSelectedGraph() const { return mSelected; }
   const char* getSelectedGraphName() const { return mSelectedName; }
   /// The selected graph, or null after the warning "<class>::<method>() - No Graph
   /// Selected!".
   m2dGraphField* selectedFor(const char* method) const;
   const char* getClassName() const { return mClassName; }

   /// The graphs as the owner's stream record holds them: the count, each graph's name
   /// and stream in list order, then whether a graph is selected and its name.
   bool saveGraphs(Stream& stream, U32 serial) const;
   /// Reads that back into the graphs of the same names (any case); an unknown name or
   /// a graph that fails to load fails the whole read.
   bool loadGraphs(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);

private:
   const char* mClassName;
   Vector<Record> mRecords;
   m2dGraphField* mSelected = nullptr;
   const char* mSelectedName = "";
};

/// The bodies of the graph-editing script methods, shared by every class that carries
/// them; argv as the script call passes it.
namespace m2dGraphScript
{
S32 addDataKey(const m2dGraphSet& set, const char** argv);
bool removeDataKey(const m2dGraphSet& set, const char** argv);
bool clearDataKeys(const m2dGraphSet& set);
/// The warning names the method as setDataKeyName.
bool setDataKeyValue(const m2dGraphSet& set, const char** argv, const char* setDataKeyName);
const char* getDataKey(const m2dGraphSet& set, const char** argv);
S32 getDataKeyCount(const m2dGraphSet& set);
S32 getMinValue(const m2dGraphSet& set);
S32 getMaxValue(const m2dGraphSet& set);
S32 getMinTime(const m2dGraphSet& set);
S32 getMaxTime(const m2dGraphSet& set);
S32 getGraphValue(const m2dGraphSet& set, const char** argv);
bool setTimeRepeat(const m2dGraphSet& set, const char** argv);
F32 getTimeRepeat(const m2dGraphSet& set);
} // namespace m2dGraphScript

/// The fourteen graph-editing script methods of className. The classes differ in the
/// name the setDataKeyValue warning carries, two usage texts and the result type of
/// setTimeRepeat.
#define M2D_GRAPH_SCRIPT_METHODS(className, setDataKeyName, graphValueUsage, timeRepeatType, timeRepeatUsage)     \
   ConsoleMethod(className, selectGraph, void, 3, 3, "(graphName) - Select Graph Name.")                           \
   {                                                                                                                \
      object->getGraphSet().select(argv[2]);                                                                       \
   }                                                                                                                \
   ConsoleMethod(className, addDataKey, S32, 4, 4, "(time, value) - Add Data-Key to Graph.")                       \
   {                                                                                                                \
      return m2dGraphScript::addDataKey(object->getGraphSet(), argv);                                              \
   }                                                                                                                \
   ConsoleMethod(className, removeDataKey, bool, 3, 3, "(keyIndex) - Remove Data-Key from Graph.")                 \
   {                                                                                                                \
      return m2dGraphScript::removeDataKey(object->getGraphSet(), argv);                                           \
   }                                                                                                                \
   ConsoleMethod(className, clearDataKeys, bool, 2, 2, "Clear Data-Key(s) from Graph.")                            \
   {                                                                                                                \
      return m2dGraphScript::clearDataKeys(object->getGraphSet());                                                 \
   }                                                                                                                \
   ConsoleMethod(className, setDataKeyValue, bool, 4, 4, "(keyIndex, value) - Set Data-Key Value in Graph.")       \
   {                                                                                                                \
      return m2dGraphScript::setDataKeyValue(object->getGraphSet(), argv, setDataKeyName);                         \
   }                                                                                                                \
   ConsoleMethod(className, getDataKey, const char*, 3, 3, "(keyIndex) - Get Data-Key Time/Value from Graph.")     \
   {                                                                                                                \
      return m2dGraphScript::getDataKey(object->getGraphSet(), argv);                                              \
   }                                                                                                                \
   ConsoleMethod(className, getDataKeyCount, S32, 2, 2, "Get Data-Key Count from Graph.")                          \
   {                                                                                                                \
      return m2dGraphScript::getDataKeyCount(object->getGraphSet());                                               \
   }                                                                                                                \
   ConsoleMethod(className, getMinValue, S32, 2, 2, "Get Min-Value from Graph.")                                   \
   {                                                                                                                \
      return m2dGraphScript::getMinValue(object->getGraphSet());                                                   \
   }                                                                                                                \
   ConsoleMethod(className, getMaxValue, S32, 2, 2, "Get Max-Value from Graph.")                                   \
   {                                                                                                                \
      return m2dGraphScript::getMaxValue(object->getGraphSet());                                                   \
   }                                                                                                                \
   ConsoleMethod(className, getMinTime, S32, 2, 2, "Get Min-Time from Graph.")                                     \
   {                                                                                                                \
      return m2dGraphScript::getMinTime(object->getGraphSet());                                                    \
   }                                                                                                                \
   ConsoleMethod(className, getMaxTime, S32, 2, 2, "Get Max-Value from Graph.")                                    \
   {                                                                                                                \
      return m2dGraphScript::getMaxTime(object->getGraphSet());                                                    \
   }                                                                                                                \
   ConsoleMethod(className, getGraphValue, S32, 3, 3, graphValueUsage)                                             \
   {                                                                                                                \
      return m2dGraphScript::getGraphValue(object->getGraphSet(), argv);                                           \
   }                                                                                                                \
   ConsoleMethod(className, setTimeRepeat, timeRepeatType, 3, 3, timeRepeatUsage)                                  \
   {                                                                                                                \
      return m2dGraphScript::setTimeRepeat(object->getGraphSet(), argv);                                           \
   }                                                                                                                \
   ConsoleMethod(className, getTimeRepeat, F32, 2, 2, "Get Time-Repeat for Graph.")                                \
   {                                                                                                                \
      return m2dGraphScript::getTimeRepeat(object->getGraphSet());                                                 \
   }
