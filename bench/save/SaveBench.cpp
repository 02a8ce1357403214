// Save and load times of a full save (300 unlocks, about 10 KB) and a stress save (5,000 unlocks and
// 1,000 new items), with heap allocations per operation; then the .NET reference on the same files
// when Mono is installed, and the ratio.
#include "economy/SaveFile.h"
#include "economy/SaveJson.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/FileUtil.h"
#include "tests/economy/SaveSamples.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// One size of test save. The name is also the first half of the keys in OurMicros and of the file
// names in CompareWithNet, so it has to be unique among SAMPLES.
struct Sample {
    const char* name;
    int unlocks;
    int newItems;
};
constexpr Sample SAMPLES[] = {{"full", 300, 40}, {"stress", 5000, 1000}};

// Carries our timings from the benchmarks to CompareWithNet, under keys such as "full.read".
// Looking up a key that was not recorded adds it with 0.
std::map<std::string, double>& OurMicros() {
    static std::map<std::string, double> micros;
    return micros;
}

// Stores microseconds per operation: 1,000 operations in 5,000 us give 5.0. Google Benchmark may
// call a benchmark several times with growing iteration counts, and each call overwrites the key,
// so the last run's figure stays.
void Record(benchmark::State& state, const std::string& key, std::chrono::steady_clock::time_point start, int64_t ops) {
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    OurMicros()[key] = us / static_cast<double>(std::max<int64_t>(ops, 1));
}

void BM_Write(benchmark::State& state, Sample sample) {
    const auto save = zk::testing::FilledSave(sample.unlocks, sample.newItems);
    std::string out;
    // Write once before counting, so that out already has room for a whole save when the loop
    // starts.
    zk::WriteSaveData(*save, out);
    const uint64_t before = zk::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Empties the string but keeps its capacity, so the buffer's growth does not count again
        // on each save.
        out.clear();
        zk::WriteSaveData(*save, out);
        benchmark::DoNotOptimize(out.data());
    }
    Record(state, std::string(sample.name) + ".write", start, state.iterations());
    state.counters["bytes"] = static_cast<double>(out.size());
    state.counters["allocsPerSave"] = double(zk::AllocationCount() - before) / double(std::max<int64_t>(state.iterations(), 1));
}

void BM_Read(benchmark::State& state, Sample sample) {
    // The sample is built and serialised once, ahead of the counter and the clock; the loop only
    // parses these bytes.
    const std::string bytes = zk::WriteSaveData(*zk::testing::FilledSave(sample.unlocks, sample.newItems));
    std::string error;
    const uint64_t before = zk::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The loaded save goes out of scope at the end of each iteration, so freeing it is part of
        // the time.
        auto save = zk::ReadSaveData(bytes, error);
        if (!save) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(save.get());
    }
    Record(state, std::string(sample.name) + ".read", start, state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["allocsPerLoad"] = double(zk::AllocationCount() - before) / double(std::max<int64_t>(state.iterations(), 1));
    // Strings of 16 bytes or more and the containers are what a load builds; report how many there are.
    state.counters["entries"] = static_cast<double>(sample.unlocks + sample.newItems + 12 * 4 + 20 + 2);
}

/// `zapkin-save dump` of a save with N unlocks: the time per unlock stays flat as N grows.
void BM_Dump(benchmark::State& state) {
    const auto save = zk::testing::FilledSave(static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        const std::string text = zk::SaveDataToJson(*save).dump(2);
        benchmark::DoNotOptimize(text.data());
    }
    // Complexity() fits its curve against this N, the number of unlocks.
    state.SetComplexityN(state.range(0));
}
// Range keeps both ends and adds the powers of 4 between them: 1000, 1024, 4096, 16384 and 64000.
BENCHMARK(BM_Dump)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

// The second argument only labels the benchmark in the output; the key in OurMicros comes from the
// sample's own name.
BENCHMARK_CAPTURE(BM_Write, full, SAMPLES[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read, full, SAMPLES[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Write, stress, SAMPLES[1])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read, stress, SAMPLES[1])->Unit(benchmark::kMicrosecond);

// The shell's exit status is the answer: `command -v` returns 0 when it finds the tool.
bool OnPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

/// Times the .NET binary formatter (Mono) on the same files and prints the ratios.
void CompareWithNet() {
    // Setting the variable to any value, even 0, turns the comparison off.
    if (std::getenv("ZAPKIN_BENCH_NO_NET")) return;
    if (!OnPath("mcs") || !OnPath("mono")) {
        std::printf("Mono is not installed: no .NET reference figures\n");
        return;
    }
    // The process id keeps two runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("zapkin-save-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string exe = (dir / "SaveReference.exe").string();
    if (std::system(("mcs -nologo -out:" + exe + " " + ZAPKIN_SAVE_REFERENCE_CS + " >/dev/null 2>&1").c_str()) != 0) {
        std::printf("the .NET reference program does not compile\n");
        return;
    }
    std::printf("\n%-8s %12s %12s %12s %12s %8s %8s\n", "save", "ours read", ".NET read", "ours write", ".NET write", "read x",
                "write x");
    for (const Sample& sample : SAMPLES) {
        const std::string file = (dir / (std::string(sample.name) + ".dat")).string();
        const std::string times = (dir / (std::string(sample.name) + ".txt")).string();
        zk::WriteFileAtomic(file, zk::WriteSaveData(*zk::testing::FilledSave(sample.unlocks, sample.newItems)));
        // Fewer rounds for the big save: 200 for stress, 2,000 for full.
        const int iterations = sample.unlocks > 1000 ? 200 : 2000;
        if (std::system(("mono " + exe + " bench " + file + " " + std::to_string(iterations) + " >" + times).c_str()) != 0) continue;
        double netRead = 0, netWrite = 0;
        // The program has to print two numbers, the read time and then the write time, both in
        // microseconds as the table shows them; otherwise the row is left out.
        if (std::sscanf(zk::ReadFile(times).value_or("").c_str(), "%lf %lf", &netRead, &netWrite) != 2) continue;
        const double ourRead = OurMicros()[std::string(sample.name) + ".read"];
        const double ourWrite = OurMicros()[std::string(sample.name) + ".write"];
        // A ratio above 1 means ours is faster: 50 us for .NET against 10 us for ours prints 5.0.
        // The floor of 1e-9 avoids a division by zero. "%10.1fus" is 12 characters wide, matching
        // the headings.
        std::printf("%-8s %10.1fus %10.1fus %10.1fus %10.1fus %8.1f %8.1f\n", sample.name, ourRead, netRead, ourWrite, netWrite,
                    netRead / std::max(ourRead, 1e-9), netWrite / std::max(ourWrite, 1e-9));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to come after the benchmarks, which fill OurMicros; this is why the program has its own
    // main.
    CompareWithNet();
    return 0;
}
