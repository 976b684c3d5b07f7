// The matrix product versions side by side; the plain product is the reference
// the others are read against.
#include "math/mMath.h"

#include <benchmark/benchmark.h>

namespace
{
// Times one call per pass of a matrix product, the Euler-angle matrix build and the quartic
// solver. The product is a template argument and the generator's seed is fixed, so each version
// multiplies the same two matrices in the same loop.
template <void (*Multiply)(const MatrixF&, const MatrixF&, MatrixF&)>
void matrixProduct(benchmark::State& state)
{
   MRandomLCG rng(7);
   MatrixF a, b, out;
   for (U32 i = 0; i < 16; i++)
   {
      a[i] = rng.randF();
      b[i] = rng.randF();
   }
   for (auto _ : state)
   {
      Multiply(a, b, out);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
   }
}

void eulerToMatrix(benchmark::State& state)
{
   MatrixF out;
   Point3F angles(0.3f, 0.2f, 0.1f);
   for (auto _ : state)
   {
      MathRoutineTable::eulerToMatrix(angles, out);
      benchmark::DoNotOptimize(out);
      // The changing angle keeps the compiler from reusing one pass's result for the next.
      angles.z += 1e-6f;
   }
}

void solveQuartic(benchmark::State& state)
{
   // Read from the highest power down, the coefficients are (x-1)(x-2)(x-3)(x-4), so all four
   // slots are needed.
   F32 roots[4];
   for (auto _ : state)
      benchmark::DoNotOptimize(Math::solveQuartic(1, -10, 35, -50, 24, roots));
}
}

BENCHMARK(matrixProduct<Math::matrixMultiplyC>)->Name("MatrixProduct/plain (reference)");
BENCHMARK(matrixProduct<Math::matrixMultiplyRows>)->Name("MatrixProduct/rows");
BENCHMARK(matrixProduct<Math::matrixMultiplySSE>)->Name("MatrixProduct/SSE");
BENCHMARK(eulerToMatrix);
BENCHMARK(solveQuartic);
