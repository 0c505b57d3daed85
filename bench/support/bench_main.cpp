// Benchmark driver: runs the registered benchmarks and closes with a table that
// pairs each kernel with its baseline.
//
// Naming: "<kernel>/<variant>", where the variant "ref" (the scalar reference
// model) or "memcpy" is the baseline, and any other variant ("simd",
// "kernel", "export") is measured against it; an "export" row may carry its
// kernel called directly as the counter "direct". With --summary only the
// table is printed.
#include <benchmark/benchmark.h>

#include "bench/support/bench_util.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Measured {
    std::string variant;
    double ns = 0;
    double cycles = 0;  // cycles per call where the benchmark reports them
    double direct = 0;  // an export's kernel called directly, where reported
};

struct Pair {
    double baseline = 0;
    double baselineCycles = 0;
    std::string baselineName;
    std::vector<Measured> measured;
};

class SummaryReporter : public benchmark::BenchmarkReporter {
public:
    explicit SummaryReporter(bool quiet) : quiet_(quiet) {}

    bool ReportContext(const Context& context) override {
        return quiet_ ? true : console_.ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        if (!quiet_) console_.ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            std::string name = run.benchmark_name();
            // A fixed iteration count shows in the name; it is no variant.
            if (const size_t it = name.rfind("/iterations:"); it != std::string::npos) name.resize(it);
            const size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            const std::string key = name.substr(0, slash);
            const std::string variant = name.substr(slash + 1);
            const double ns = run.GetAdjustedRealTime() *
                              (run.time_unit == benchmark::kNanosecond ? 1.0
                               : run.time_unit == benchmark::kMicrosecond ? 1e3
                               : run.time_unit == benchmark::kMillisecond ? 1e6 : 1e9);
            if (!order_.count(key)) {
                order_[key] = keys_.size();
                keys_.push_back(key);
            }
            const auto c = run.counters.find("cycles");
            const double cycles = c == run.counters.end() ? 0.0 : static_cast<double>(c->second);
            const auto d = run.counters.find("direct");
            const double direct = d == run.counters.end() ? 0.0 : static_cast<double>(d->second);
            // Rows that time their calls themselves (one iteration) have no
            // meaningful time of their own.
            const bool cyclesOnly = run.iterations == 1 && cycles > 0;
            Pair& p = pairs_[key];
            if (variant == "ref" || variant == "memcpy") {
                p.baseline = cyclesOnly ? 0.0 : ns;
                p.baselineCycles = cycles;
                p.baselineName = variant;
            } else {
                p.measured.push_back({variant, cyclesOnly ? 0.0 : ns, cycles, direct});
            }
        }
    }

    void Finalize() override {
        if (!quiet_) console_.Finalize();
        std::printf("\n%-48s %12s %12s %9s %11s\n", "kernel", "baseline ns", "kernel ns", "speedup", "cycles/call");
        for (const std::string& key : keys_) {
            const Pair& p = pairs_[key];
            for (const Measured& m : p.measured) {
                char cycles[32] = "-";
                if (m.cycles > 0) std::snprintf(cycles, sizeof cycles, "%.1f", m.cycles);
                char baselineCycles[48] = "";
                if (m.direct > 0 && m.cycles > 0)
                    std::snprintf(baselineCycles, sizeof baselineCycles, " (direct %.1f, %+.1f)", m.direct,
                                  m.cycles - m.direct);
                if (p.baseline > 0 && m.ns > 0)
                    std::printf("%-48s %12.1f %12.1f %8.2fx %11s%s\n", key.c_str(), p.baseline, m.ns,
                                p.baseline / m.ns, cycles, baselineCycles);
                else if (m.ns > 0)
                    std::printf("%-48s %12s %12.1f %9s %11s%s\n", key.c_str(), "-", m.ns, "-", cycles, baselineCycles);
                else
                    std::printf("%-48s %12s %12s %9s %11s%s\n", key.c_str(), "-", "-", "-", cycles, baselineCycles);
            }
        }
        std::fflush(stdout);
    }

private:
    bool quiet_;
    benchmark::ConsoleReporter console_;
    std::map<std::string, size_t> order_;
    std::vector<std::string> keys_;
    std::map<std::string, Pair> pairs_;
};

}  // namespace

int main(int argc, char** argv) {
    bool summary = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) summary = true;
        else args.push_back(argv[i]);
    }
    for (void (*registration)() : zvopix::bench::LateRegistrations()) registration();
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    SummaryReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
