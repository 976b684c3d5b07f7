#pragma once
// Medians and quartiles of repeated measurements, for the benchmarks that report the
// spread of several runs.
#include <algorithm>
#include <vector>

namespace benchQuartiles
{
/// The value at `which` (0 to 1) of the sorted values, between neighbours linearly.
inline double quantile(std::vector<double> values, double which)
{
   if (values.empty())
      return 0;
   std::sort(values.begin(), values.end());
   const double at = which * double(values.size() - 1);
   const size_t below = size_t(at);
   const double above = below + 1 < values.size() ? values[below + 1] : values[below];
   return values[below] + (above - values[below]) * (at - double(below));
}

inline double firstQuartile(const std::vector<double>& values)
{
   return quantile(values, 0.25);
}
inline double median(const std::vector<double>& values)
{
   return quantile(values, 0.5);
}
inline double thirdQuartile(const std::vector<double>& values)
{
   return quantile(values, 0.75);
}
} // namespace benchQuartiles
