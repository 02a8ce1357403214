// zapkin_synth OUTPUT_ROOT: renders every sound and music clip of the game into OUTPUT_ROOT/Audio/.
#include "tools/synth/Effects.h"
#include "tools/synth/Music.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zk::synth;

constexpr unsigned MAX_THREADS = 4;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zapkin_synth OUTPUT_ROOT\n");
        return 2;
    }
    const std::string root = argv[1];
    std::vector<std::function<bool()>> jobs;
    // Songs first: they are the longest jobs, so the effects fill the gaps after them.
    const auto songs = SongNames();
    for (size_t i = 0; i < songs.size(); ++i)
        jobs.emplace_back([root, i] {
            // A shielded buffer with no frames means the song gets one file. WriteWav stands
            // before "&& ok", so the shielded file is still tried after the plain one failed, and
            // either failure fails the job.
            const RenderedSong song = RenderSong(i);
            bool ok = WriteWav(root + "/Audio/BGM/" + song.name + ".wav", song.plain);
            if (song.shielded.frames() > 0)
                ok = WriteWav(root + "/Audio/Shield BGM/Shielded " + song.name + ".wav", song.shielded) && ok;
            return ok;
        });
    for (const EffectRecipe& recipe : EffectRecipes())
        jobs.emplace_back([root, recipe] { return WriteWav(root + "/" + recipe.path + ".wav", recipe.render()); });

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0 when the count is unknown; the lower bound keeps one
    // worker, without which no job would run.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to one worker. With 3 jobs and 2 workers,
            // indexes 0, 1 and 2 are taken once each, and drawing 3 or more ends a worker.
            for (size_t job = next++; job < jobs.size(); job = next++)
                if (!jobs[job]()) failed = true;
        });
    for (auto& worker : workers) worker.join();
    // A failed job does not stop the others, but it keeps the stamp from being written.
    if (failed) return 1;
    std::ofstream(root + "/Audio/.synth-stamp") << jobs.size() << " jobs\n";
    return 0;
}
