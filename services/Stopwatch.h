#pragma once

namespace zk {

/// Accumulates real (unscaled) time between Start and Stop; starting again resumes where it stopped.
class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    bool isRunning() const { return running_; }
    double elapsedSeconds() const;

private:
    double accumulated_ = 0;
    double startedAt_ = 0;
    bool running_ = false;
};

}  // namespace zk
