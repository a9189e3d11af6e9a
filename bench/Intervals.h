#pragma once

// Intervals between event times, and their order statistics, in milliseconds.

#include <algorithm>
#include <cstdint>
#include <vector>

struct IntervalSummary {
    std::size_t count = 0;
    double mean = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Appends the gaps between consecutive times (nanoseconds) to gaps (milliseconds).
inline void AppendIntervals(const std::vector<long long>& times, std::vector<double>& gaps)
{
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back(static_cast<double>(times[i] - times[i - 1]) / 1e6);
}

// The nearest-rank percentile: the smallest value that at least p% of the values do not exceed.
inline double Percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::max(1.0, p / 100.0 * static_cast<double>(sorted.size()) + 0.999999));
    return sorted[std::min(sorted.size(), rank) - 1];
}

inline IntervalSummary Summarise(const std::vector<double>& gaps)
{
    IntervalSummary s;
    s.count = gaps.size();
    if (gaps.empty())
        return s;
    double sum = 0;
    for (const double g : gaps)
        sum += g;
    s.mean = sum / static_cast<double>(gaps.size());
    s.median = Percentile(gaps, 50);
    s.p99 = Percentile(gaps, 99);
    s.max = *std::max_element(gaps.begin(), gaps.end());
    return s;
}
