#pragma once
// Timing two pieces of work side by side: a benchmark that compares the engine with a
// baseline runs them alternately, so that both see the same caches and the same load on the
// machine, and a ratio of the two means what it says.

#include <benchmark/benchmark.h>
#include <chrono>

namespace tapfall::bench {

struct AlternateTotals {
    double subjectSeconds = 0;
    double baselineSeconds = 0;
};

// Runs `subject` then `baseline` once per iteration of `state` (a benchmark with manual
// time: the iteration's time is the subject's), then `between` untimed, and returns the total
// time of each of the two.
template <class Subject, class Baseline, class Between = void (*)()>
AlternateTotals timeAlternately(
    benchmark::State& state, Subject subject, Baseline baseline, Between between = [] {}) {
    using Clock = std::chrono::steady_clock;
    AlternateTotals totals;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        subject();
        const auto t1 = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        totals.subjectSeconds += s;
        totals.baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(s);
        between();
    }
    return totals;
}

} // namespace tapfall::bench
