// Cycles per call of every export, as a caller meets them: each export is
// called through a function pointer with the operands of its stack case
// (tests/stack/*_calls_test.cpp), every call of the case timed in place. The
// figure is the median over the case's calls (its slots, paths and forms);
// "fastest" and "slowest" give the range.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/stack_caller.h"

namespace zvopix::bench {
namespace {

test::StackPool& Pool() {
    alignas(64) static test::StackPool pool;
    return pool;
}

// The median, fastest and slowest cycles per call of the case's calls of its
// export, or nothing when none was timed.
bool MeasureCase(const test::StackCase& c, double (&figures)[3]) {
    test::StackPool& pool = Pool();
    pool.Fill();
    test::StackCaller call = test::StackCaller::Timing(pool);
    c.run(call, pool);
    std::vector<double> cycles;
    for (const test::CallCycles& t : call.timings())
        if (t.function == c.function) cycles.push_back(t.cycles);
    if (cycles.empty()) return false;
    std::sort(cycles.begin(), cycles.end());
    figures[0] = cycles[cycles.size() / 2];
    figures[1] = cycles.front();
    figures[2] = cycles.back();
    return true;
}

// A case's call repeated thousands of times may not keep its operands valid
// (a record it advances, an output it grows): each case is timed in a child
// process, so such a case loses its figure, not the run.
void TimeExport(benchmark::State& state, const test::StackCase* c) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            double figures[3];
            const bool timed = MeasureCase(*c, figures);
            if (timed && write(fds[1], figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) _exit(2);
            _exit(timed ? 0 : 1);
        }
        close(fds[1]);
        double figures[3];
        const bool got = read(fds[0], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("not timed: the case allocates, frees, or cannot repeat its calls");
            return;
        }
        state.counters["cycles"] = figures[0];
        state.counters["fastest"] = figures[1];
        state.counters["slowest"] = figures[2];
    }
}

const bool kRegistered = [] {
    LateRegistrations().push_back([] {
        for (const test::StackCase& c : test::StackCases())
            benchmark::RegisterBenchmark((std::string(c.name) + "/export").c_str(), TimeExport, &c)->Iterations(1);
    });
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
