#pragma once
// Math values read from and written to streams, field by field, little-endian.
#include "core/stream.h"
#include "math/mPoint.h"

/// Three F32 x, y, z; true only when all three reads worked.
inline bool mathReadPoint3F(Stream& stream, Point3F* point)
{
   bool ok = stream.readF32(&point->x);
   ok = stream.readF32(&point->y) && ok;
   ok = stream.readF32(&point->z) && ok;
   return ok;
}

/// Three F32 x, y, z; true only when all three writes worked.
inline bool mathWritePoint3F(Stream& stream, const Point3F& point)
{
   bool ok = stream.writeF32(point.x);
   ok = stream.writeF32(point.y) && ok;
   ok = stream.writeF32(point.z) && ok;
   return ok;
}
