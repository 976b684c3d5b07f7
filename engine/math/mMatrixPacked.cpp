// The packed matrix products: each output row is built as the rows of b
// weighted by that row of a, added in the order of the plain product so that
// every version gives the same bits.
#include "math/mMathRoutines.h"
#include "math/mMatrix.h"

#include <xmmintrin.h>

namespace Math
{
void matrixMultiplyRows(const MatrixF& a, const MatrixF& b, MatrixF& out)
{
   __builtin_prefetch(a.m);
   __builtin_prefetch(b.m);
   for (U32 row = 0; row < 4; row++)
   {
      const F32* weights = a.m + 4 * row;
      F32 sum[4];
      for (U32 col = 0; col < 4; col++)
         sum[col] = weights[0] * b.m[col];
      for (U32 k = 1; k < 4; k++)
         for (U32 col = 0; col < 4; col++)
            sum[col] = sum[col] + weights[k] * b.m[4 * k + col];
      for (U32 col = 0; col < 4; col++)
         out.m[4 * row + col] = sum[col];
   }
}

// Unaligned loads and stores: matrices need no 16-byte alignment.
void matrixMultiplySSE(const MatrixF& a, const MatrixF& b, MatrixF& out)
{
   const __m128 b0 = _mm_loadu_ps(b.m + 0);
   const __m128 b1 = _mm_loadu_ps(b.m + 4);
   const __m128 b2 = _mm_loadu_ps(b.m + 8);
   const __m128 b3 = _mm_loadu_ps(b.m + 12);
   for (U32 row = 0; row < 4; row++)
   {
      const F32* weights = a.m + 4 * row;
      __m128 sum = _mm_mul_ps(_mm_set1_ps(weights[0]), b0);
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[1]), b1));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[2]), b2));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[3]), b3));
      _mm_storeu_ps(out.m + 4 * row, sum);
   }
}
}
