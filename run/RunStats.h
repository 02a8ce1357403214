#pragma once

namespace zk {

/// Figures of the runs played since the app started, for `--report`.
struct RunStats {
    static inline int runsFinished = 0;
    /// Continues taken (a watched ad or coins paid) over the session.
    static inline int continuesUsed = 0;
    static inline long long scoreSum = 0;
    static inline int highScore = 0;
    static inline int lastScore = 0;

    static void RunFinished(int score);
    /// True while the hero climbs: a run has started and has not ended in a fall.
    static bool InPlay();
    /// Writes score, highScore, deaths, wallet, sheetsSpawned, speedIndex and runs into the run report.
    static void Publish();
};

}  // namespace zk
