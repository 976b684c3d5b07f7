#pragma once
// m2dGraphField: a time/value curve, the form every tunable quantity of the particle
// system takes. Data keys are joined by straight lines; the first key sits at time 0
// and holds the default value after a reset. A time repeat runs the curve several
// times over its time range. The samplers draw a particle property as a base curve
// plus a uniform spread whose width a variation curve gives.
#include "M2d/files/m2dStreamScheme.h"
#include "core/tVector.h"

class m2dGraphField
{
public:
   struct DataKey
   {
      F32 time;
      F32 value;
   };

   m2dGraphField() = default;
   virtual ~m2dGraphField() = default;
   m2dGraphField(const m2dGraphField&) = delete;
   m2dGraphField& operator=(const m2dGraphField&) = delete;

   /// Checks and stores the bounds (a bad value warns and is mended), then leaves the
   /// single key (0, default).
   void setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   /// Replaces the value of a key at exactly that time, else inserts one in time
   /// order; the key's index, or -1 for a time past the maximum.
   S32 addDataKey(F32 time, F32 value);
   /// The first key cannot be removed.
   bool removeDataKey(U32 index);
   /// Back to the single key (0, default).
   void resetDataKeys();
   bool setDataKeyValue(U32 index, F32 value);
   F32 getDataKeyValue(U32 index) const;
   F32 getDataKeyTime(U32 index) const;
   DataKey getDataKeyNode(U32 index) const;
   U32 getDataKeyCount() const { return mDataKeys.size(); }
   /// A negative repeat, or one that is not a number, is refused with a warning.
   bool setTimeRepeat(F32 repeat);
   F32 getTimeRepeat() const { return mTimeScale - 1.0f; }

   /// The curve at a time (clamped to the time range, repeated by the time scale).
   F32 getGraphValue(F32 time) const;

   F32 getMaxTime() const { return mMaxTime; }
   F32 getMinValue() const { return mMinValue; }
   F32 getMaxValue() const { return mMaxValue; }
   F32 getDefaultValue() const { return mDefaultValue; }
   /// Clamped to the value bounds.
   F32 clampValue(F32 value) const;

   /// The "2DGF" level; the body is read through setBounds and addDataKey, so a stored
   /// graph is checked like one built by script.
   virtual bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   virtual bool saveStream(Stream& stream, U32 serial, U32 index);

private:
   friend struct m2dGraphFieldStreamBody;

   Vector<DataKey> mDataKeys;
   F32 mTimeScale = 1.0f;
   F32 mMaxTime = 1.0f;
   F32 mMinValue = 0.0f;
   F32 mMaxValue = 1.0f;
   F32 mDefaultValue = 0.0f;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DGF"), 1};
};

namespace m2dGraphSample
{
/// base(t) plus a uniform draw of width variation(t) centred on it; wrapped by the
/// modulus when asked, else clamped to the base graph's bounds.
F32 baseVariation(const m2dGraphField& base, const m2dGraphField& variation, F32 time, bool wrap, F32 modulus);
/// baseVariation with the sum scaled by scale(t) before the wrap or clamp.
F32 scaledBaseVariation(const m2dGraphField& base, const m2dGraphField& variation, const m2dGraphField& scale,
                        F32 time, bool wrap, F32 modulus);
} // namespace m2dGraphSample
