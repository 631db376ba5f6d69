/*
 * Derives the figures of CycleStatistics from ascending start dates. CycleLengths gives the gaps,
 * and the mean, recent mean, median and sample deviation become tenths of a day rounded half up.
 * The cycle day and the next start come from CycleDayOn and NextStartOnOrAfter, the rules the
 * calendar page uses as well.
 */
#include "model/CycleStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pimvesk {

namespace {

// Rounds toward negative infinity, where / truncates toward zero: FloorDiv(-7, 2) gives -4.
int64_t FloorDiv(int64_t num, int64_t den) {
    const int64_t quotient = num / den;
    return (num % den != 0 && (num < 0) != (den < 0)) ? quotient - 1 : quotient;
}

// num / den in tenths, rounded half up; den > 0.
int64_t Tenths(int64_t num, int64_t den) {
    // floor((20 * num + den) / (2 * den)) equals floor(10 * num / den + 1/2). For example, a sum
    // of 86 over 3 cycles gives 1723 / 6 = 287, that is 28.7.
    return FloorDiv(20 * num + den, 2 * den);
}

int64_t MeanTenthsOf(std::vector<int32_t>::const_iterator first,
                     std::vector<int32_t>::const_iterator last) {
    const int64_t sum = std::accumulate(first, last, int64_t{0});
    return Tenths(sum, last - first);
}

// Takes a copy, so nth_element leaves stats.Lengths in its order; needs at least one length. For
// an even count, only values less than or equal to middle lie before it, so their maximum is the
// lower middle: 26, 28, 30, 31 give (28 + 30) * 5 = 290.
int64_t MedianTenthsOf(std::vector<int32_t> lengths) {
    const size_t n = lengths.size();
    const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(lengths.begin(), middle, lengths.end());
    const int64_t upper = *middle;
    if (n % 2 == 1) {
        return upper * 10;
    }
    const int64_t lower = *std::max_element(lengths.begin(), middle);
    return (lower + upper) * 5;
}

int64_t DeviationTenthsOf(const std::vector<int32_t>& lengths) {
    const auto n = static_cast<double>(lengths.size());
    const double mean = std::accumulate(lengths.begin(), lengths.end(), 0.0) / n;
    double squares = 0;
    for (int32_t length : lengths) {
        const double deviation = length - mean;
        squares += deviation * deviation;
    }
    // Needs at least two lengths, because it divides by n - 1. Lengths 28 and 30 give sqrt(2) * 10
    // + 0.5 = 14.6, floored to 14, that is 1.4.
    return static_cast<int64_t>(std::floor(std::sqrt(squares / (n - 1)) * 10 + 0.5));
}

}  // namespace

std::vector<int32_t> CycleLengths(const std::vector<TDateTime>& sortedStarts) {
    std::vector<int32_t> lengths;
    if (sortedStarts.size() < 2) {
        return lengths;
    }
    lengths.reserve(sortedStarts.size() - 1);
    for (size_t i = 1; i < sortedStarts.size(); ++i) {
        lengths.push_back(TruncToInt32(sortedStarts[i] - sortedStarts[i - 1]));
    }
    return lengths;
}

CycleStatistics ComputeCycleStatistics(const std::vector<TDateTime>& sortedStarts,
                                       int32_t averageDays, TDateTime today) {
    CycleStatistics stats;
    stats.Lengths = CycleLengths(sortedStarts);
    const std::vector<int32_t>& lengths = stats.Lengths;
    if (!lengths.empty()) {
        stats.MeanTenths = MeanTenthsOf(lengths.begin(), lengths.end());
        stats.MedianTenths = MedianTenthsOf(lengths);
        const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
        stats.Shortest = *shortest;
        stats.Longest = *longest;
    }
    if (lengths.size() >= 2) {
        stats.DeviationTenths = DeviationTenthsOf(lengths);
    }
    // Only the last kRecentCycles gaps are averaged, the newest ones because the lengths run
    // oldest first.
    if (lengths.size() >= kRecentCycles) {
        stats.RecentMeanTenths =
            MeanTenthsOf(lengths.end() - static_cast<std::ptrdiff_t>(kRecentCycles), lengths.end());
    }
    stats.CycleDay = CycleDayOn(sortedStarts, today);
    stats.NextStart = NextStartOnOrAfter(sortedStarts, averageDays, today);
    if (stats.NextStart) {
        stats.DaysToNext = WholeDay(*stats.NextStart) - WholeDay(today);
    }
    return stats;
}

}  // namespace pimvesk
