// The graph field's keys, its curve, the two samplers and its stream level.
#include "M2d/particles/m2dGraphField.h"
#include "console/console.h"
#include "math/mRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Times this close to 0 read the first key.
constexpr F32 TimeTolerance = 0.00001f;
/// Added to the wrap length so that the last time of a single run stays at the end of
/// the curve instead of wrapping to its start.
constexpr F32 WrapAddend = 0.00001f;

/// The largest index, as the range warnings print it.
S32 lastIndex(U32 count)
{
   return S32(count) - 1;
}
} // namespace

void m2dGraphField::setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue)
{
   // A time that is not a number would let the key search run past the last key.
   if (!(maxTime > 0.0f))
   {
      Con::warnf("m2dGraphField::setBounds() - Max Time is not valid! (maxTime:%f", maxTime);
      maxTime = 1.0f;
   }
   mMaxTime = maxTime;

   if (minValue > maxValue)
   {
      Con::warnf("m2dGraphField::setBounds() - Value Range is not normalised! (minValue:%f / maxValue:%f)", minValue,
                 maxValue);
      std::swap(minValue, maxValue);
   }
   else if (minValue == maxValue)
   {
      Con::warnf("m2dGraphField::setBounds() - Value Range has no scale! (minValue:%f / maxValue:%f)", minValue,
                 maxValue);
      maxValue = minValue + 0.001f;
   }
   mMinValue = minValue;
   mMaxValue = maxValue;

   if (defaultValue < mMinValue || defaultValue > mMaxValue)
   {
      Con::warnf("m2dGraphField::setBounds() - Default Value is out of range! (minValue:%f / maxValue:%f / "
                 "defaultValue:%f)",
                 mMinValue, mMaxValue, defaultValue);
      defaultValue = mMinValue;
   }
   mDefaultValue = defaultValue;
   resetDataKeys();
}

S32 m2dGraphField::addDataKey(F32 time, F32 value)
{
   if (time > mMaxTime)
   {
      Con::warnf("m2dGraphField::addDataKey() - Time is out of bounds! (time:%f)", time);
      return -1;
   }
   U32 index = 0;
   for (; index < mDataKeys.size(); index++)
   {
      if (mDataKeys[index].time == time)
      {
         mDataKeys[index].value = value;
         return S32(index);
      }
      if (mDataKeys[index].time > time)
         break;
   }
   mDataKeys.insert(index, DataKey{time, value});
   return S32(index);
}

bool m2dGraphField::removeDataKey(U32 index)
{
   if (index == 0)
   {
      Con::warnf("removeDataKey() - Cannot remove first Data-Key!");
      return false;
   }
   if (index >= mDataKeys.size())
   {
      Con::warnf("removeDataKey() - Index out of range! (%d of %d)", S32(index), lastIndex(mDataKeys.size()));
      return false;
   }
   mDataKeys.erase(index);
   return true;
}

void m2dGraphField::resetDataKeys()
{
   mDataKeys.clear();
   addDataKey(0.0f, mDefaultValue);
}

bool m2dGraphField::setDataKeyValue(U32 index, F32 value)
{
   if (index >= mDataKeys.size())
   {
      Con::warnf("setDataKeyValue() - Index out of range! (%d of %d)", S32(index), lastIndex(mDataKeys.size()));
      return false;
   }
   mDataKeys[index].value = value;
   return true;
}

F32 m2dGraphField::getDataKeyValue(U32 index) const
{
   if (index >= mDataKeys.size())
   {
      Con::warnf("getDataKeyValue() - Index out of range! (%d of %d)", S32(index), lastIndex(mDataKeys.size()));
      return 0.0f;
   }
   return mDataKeys[index].value;
}

F32 m2dGraphField::getDataKeyTime(U32 index) const
{
   if (index >= mDataKeys.size())
   {
      Con::warnf("getDataKeyTime() - Index out of range! (%d of %d)", S32(index), lastIndex(mDataKeys.size()));
      return 0.0f;
   }
   return mDataKeys[index].time;
}

m2dGraphField::DataKey m2dGraphField::getDataKeyNode(U32 index) const
{
   if (index >= mDataKeys.size())
   {
      Con::warnf("getDataKeyNode() - Index out of range! (%d of %d)", S32(index), lastIndex(mDataKeys.size()));
      return DataKey{0.0f, 0.0f};
   }
   return mDataKeys[index];
}

bool m2dGraphField::setTimeRepeat(F32 repeat)
{
   // A repeat that is not a number would make the wrapped time one too.
   if (!(repeat >= 0.0f))
   {
      Con::warnf("m2dGraphField::setTimeRepeat() - Invalid Time Repeat! (%f)", repeat);
      return false;
   }
   mTimeScale = repeat + 1.0f;
   return true;
}

F32 m2dGraphField::getGraphValue(F32 time) const
{
   if (mDataKeys.empty())
      return mDefaultValue;
   // A time that is not a number (a particle of no life at age 0) reads the first key too.
   if (!(std::fabs(time) >= TimeTolerance) || mDataKeys.size() < 2)
      return mDataKeys[0].value;

   time = std::clamp(time, 0.0f, mMaxTime);
   const F32 wrapped = std::fmod(time * mTimeScale, mMaxTime + WrapAddend);
   const DataKey& last = mDataKeys.last();
   if (wrapped >= last.time)
      return last.value;
   // A time scale read from a file may be negative or so large that the wrap is not a
   // number; the key search must not run off the front of the keys.
   if (!(wrapped > mDataKeys[0].time))
      return mDataKeys[0].value;

   U32 index = 0;
   while (mDataKeys[index].time < wrapped)
      index++;
   const DataKey& next = mDataKeys[index];
   if (next.time == wrapped)
      return next.value;
   const DataKey& previous = mDataKeys[index - 1];
   const F32 fraction = (wrapped - previous.time) / (next.time - previous.time);
   return (1.0f - fraction) * previous.value + fraction * next.value;
}

F32 m2dGraphField::clampValue(F32 value) const
{
   return std::clamp(value, mMinValue, mMaxValue);
}

namespace
{
/// The base value plus the variation's spread, one draw of the scene generator.
F32 spreadValue(const m2dGraphField& base, const m2dGraphField& variation, F32 time)
{
   const F32 half = variation.getGraphValue(time) * 0.5f;
   return base.getGraphValue(time) + (-half + gSceneRandom.randF() * (half - -half));
}

F32 wrapOrClamp(const m2dGraphField& base, F32 value, bool wrap, F32 modulus)
{
   return wrap ? std::fmod(value, modulus) : base.clampValue(value);
}
} // namespace

F32 m2dGraphSample::baseVariation(const m2dGraphField& base, const m2dGraphField& variation, F32 time, bool wrap,
                                  F32 modulus)
{
   return wrapOrClamp(base, spreadValue(base, variation, time), wrap, modulus);
}

F32 m2dGraphSample::scaledBaseVariation(const m2dGraphField& base, const m2dGraphField& variation,
                                        const m2dGraphField& scale, F32 time, bool wrap, F32 modulus)
{
   const F32 value = spreadValue(base, variation, time) * scale.getGraphValue(time);
   return wrapOrClamp(base, value, wrap, modulus);
}

/// Reads and writes the graph's level; a friend of m2dGraphField.
struct m2dGraphFieldStreamBody
{
   static constexpr U32 MaxStoredKeys = 16384;

   static bool load(m2dGraphField& graph, Stream& stream, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
   {
      m2dFieldReader read(stream);
      F32 timeScale = 1.0f, maxTime = 0.0f, minValue = 0.0f, maxValue = 0.0f, defaultValue = 0.0f;
      if (!read(timeScale)(maxTime)(minValue)(maxValue)(defaultValue).ok())
         return false;
      graph.setBounds(maxTime, minValue, maxValue, defaultValue);
      graph.mTimeScale = timeScale;
      U32 count = 0;
      // Authored curves hold a handful of keys; the sorted insert makes a huge count
      // quadratic, so a count past the cap or the bytes left fails the record.
      if (!read.count(count, sizeof(F32) * 2).ok() || count > MaxStoredKeys)
         return false;
      for (U32 i = 0; i < count; i++)
      {
         F32 time = 0.0f, value = 0.0f;
         if (!read(time)(value).ok())
            return false;
         graph.addDataKey(time, value);
      }
      return true;
   }

   static bool save(m2dGraphField& graph, Stream& stream, U32, U32)
   {
      m2dFieldWriter write(stream);
      write(graph.mTimeScale)(graph.mMaxTime)(graph.mMinValue)(graph.mMaxValue)(graph.mDefaultValue);
      write(U32(graph.mDataKeys.size()));
      for (const m2dGraphField::DataKey& key : graph.mDataKeys)
         write(key.time)(key.value);
      return write.ok();
   }
};

namespace
{
const m2dStreamHandler<m2dGraphField> GraphStreamHandlers[] = {
   {1, false, m2dGraphFieldStreamBody::load, m2dGraphFieldStreamBody::save},
};
const m2dStreamTable<m2dGraphField> GraphStreamTable{"m2dGraphField", GraphStreamHandlers};
} // namespace

bool m2dGraphField::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return m2dLoadStreamLevel(GraphStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}

bool m2dGraphField::saveStream(Stream& stream, U32 serial, U32 index)
{
   return m2dSaveStreamOnce(GraphStreamTable, mStreamLevel, *this, stream, serial, index);
}
