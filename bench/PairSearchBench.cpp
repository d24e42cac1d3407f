// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The pair search on the largest and on a realistic crystal list.
//   worst-case.dat: 1000..1299 Hz; at IF 465000 and D 500000 every ordered
//   pair matches at every harmonic: 990,011 lines into each store.
//   realistic.dat: 300 distinct crystals between 1 and 30 MHz, IF 465000, D 500.
// The window's search hands its matches to PairLines, which writes both lists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "CrystalList.h"
#include "CsvMatches.h"
#include "DeviationOrder.h"
#include "LineStore.h"
#include "PairLines.h"
#include "PairSearch.h"

namespace {

using tampel::CrystalTable;
using tampel::LineStore;

CrystalTable LoadList(const char* name) {
    CrystalTable table;
    LineStore rows;
    tampel::LoadCrystalList(std::string(TAMPEL_BENCH_DATA) + "/" + name, table, rows);
    return table;
}

void Search(benchmark::State& state, const char* list, int deviation, bool freshStores) {
    const CrystalTable table = LoadList(list);
    LineStore results;
    LineStore report;
    for (auto _ : state) {
        if (freshStores) {
            results = LineStore();
            report = LineStore();
        }
        results.Clear();
        report.Clear();
        tampel::PairLines lines(table, results, report);
        tampel::FindPairs(table, 465000, deviation, tampel::Side::Low, lines);
        benchmark::DoNotOptimize(report.Text().data());
    }
    state.counters["lines"] = static_cast<double>(results.Count());
    state.counters["report_MB"] = static_cast<double>(report.Text().size()) / 1e6;
}

// Stores reused between searches, as the main window reuses them.
void BM_WorstCase(benchmark::State& state) {
    Search(state, "worst-case.dat", 500000, false);
}
// Fresh stores every time: every page is touched for the first time.
void BM_WorstCaseFreshStores(benchmark::State& state) {
    Search(state, "worst-case.dat", 500000, true);
}
void BM_Realistic(benchmark::State& state) {
    Search(state, "realistic.dat", 500, false);
}

// tampel-find --sort deviation --format csv, into a store instead of a file.
void BM_WorstCaseCsvByDeviation(benchmark::State& state) {
    const CrystalTable table = LoadList("worst-case.dat");
    LineStore csv;
    for (auto _ : state) {
        csv.Clear();
        tampel::CsvMatches records(csv);
        tampel::DeviationOrder order(records);
        tampel::FindPairs(table, 465000, 500000, tampel::Side::Low, order);
        benchmark::DoNotOptimize(csv.Text().data());
    }
    state.counters["csv_MB"] = static_cast<double>(csv.Text().size()) / 1e6;
}

BENCHMARK(BM_WorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCaseFreshStores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Realistic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseCsvByDeviation)->Unit(benchmark::kMillisecond);

// The very first search of the process, before anything is warm.
void FirstSearch() {
    const CrystalTable table = LoadList("worst-case.dat");
    const auto start = std::chrono::steady_clock::now();
    LineStore results;
    LineStore report;
    tampel::PairLines lines(table, results, report);
    tampel::FindPairs(table, 465000, 500000, tampel::Side::Low, lines);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("first worst-case search of this process: %.1f ms (%zu lines each)\n", took.count(),
                results.Count());
}

}  // namespace

int main(int argc, char** argv) {
    FirstSearch();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
