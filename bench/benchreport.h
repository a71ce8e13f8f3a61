// Throughput tables for the benchmark programs: a Google Benchmark console
// reporter that keeps the bytes per second of every run and, after the runs,
// prints tables of ratios between named runs (Tarsin against a peer library
// measured on the same bytes in the same run).
//
// Each program calls SetBytesProcessed(); the figure kept for a benchmark is
// the median when --benchmark_repetitions is given (also with
// --benchmark_report_aggregates_only), else its single run. MB are 10^6
// bytes. On a shared machine repeat the runs (5 or more) to see through the
// noise.
//
// Usage, in main():
//   return TarsinBench::runBenchmarks(argc, argv, [](const TarsinBench::RatioReporter &r) {
//       r.printTable("Decoding, MB/s of input",
//                    {{"Tarsin / GMime", "BM_Tarsin_Decode", "BM_GMime_Decode"}});
//   });

#ifndef TARSIN_BENCH_BENCHREPORT_H
#define TARSIN_BENCH_BENCHREPORT_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TarsinBench {

// One line of a table: the run named `ours` against the run named `peer`.
struct Ratio {
    std::string label;
    std::string ours;
    std::string peer;
};

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Console output as usual; the throughputs are kept for the tables.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end())
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median")
                    continue;
                medians.insert(name);
            } else if (medians.count(name)) {
                continue;
            }
            rates[name] = rate->second.value / 1e6;
            for (const auto &counter : run.counters)
                counterValues[counter.first][name] = counter.second.value;
        }
    }

    // MB/s of every benchmark that reported a throughput, by run name.
    const std::map<std::string, double> &mbPerSecond() const { return rates; }

    // The values of one user counter of those runs, by run name.
    std::map<std::string, double> counter(const std::string &counterName) const
    {
        const auto values = counterValues.find(counterName);
        return values == counterValues.end() ? std::map<std::string, double>() : values->second;
    }

    // One line for each run whose name starts with `prefix`, other than
    // `ours`, labelled "oursLabel / <rest of its name>", in name order.
    std::vector<Ratio> againstAll(const std::string &prefix, const std::string &ours,
                                  const std::string &oursLabel) const
    {
        std::vector<Ratio> rows;
        for (const auto &entry : rates) {
            const std::string &name = entry.first;
            if (name != ours && name.compare(0, prefix.size(), prefix) == 0)
                rows.push_back({oursLabel + " / " + name.substr(prefix.size()), ours, name});
        }
        return rows;
    }

    // Prints the lines whose two runs both reported (a --benchmark_filter
    // may leave some out), and nothing when none did.
    void printTable(const std::string &title, const std::vector<Ratio> &rows) const
    {
        bool headed = false;
        for (const Ratio &row : rows) {
            const auto ours = rates.find(row.ours);
            const auto peer = rates.find(row.peer);
            if (ours == rates.end() || peer == rates.end() || peer->second <= 0)
                continue;
            if (!headed) {
                std::printf("\n%-46s %10s %10s %10s\n", title.c_str(), "MB/s", "peer MB/s",
                            "ratio");
                headed = true;
            }
            std::printf("  %-44s %10.1f %10.1f %9.2fx\n", row.label.c_str(), ours->second,
                        peer->second, ours->second / peer->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> rates;
    std::map<std::string, std::map<std::string, double>> counterValues; // by counter, run
    std::set<std::string> medians;
};

// The body of a benchmark program's main(): reads Google Benchmark's options
// from the command line, runs the benchmarks they select with the console
// output and then calls printTables(reporter). Returns the exit status: 1
// for an option it does not know (reported on stderr), else 0.
template<class PrintTables>
int runBenchmarks(int argc, char **argv, PrintTables printTables)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTables(static_cast<const RatioReporter &>(reporter));
    benchmark::Shutdown();
    return 0;
}

} // namespace TarsinBench

#endif // TARSIN_BENCH_BENCHREPORT_H
