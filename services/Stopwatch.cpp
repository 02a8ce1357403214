/*
 * Sums finished spans in accumulated_ and adds the current span on reading, so time can be read
 * mid-run; repeated Start or Stop calls change nothing.
 */
#include "services/Stopwatch.h"

#include "platform/core/Time.h"

namespace zk {

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = Time::unscaledTime();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += Time::unscaledTime() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    accumulated_ = 0;
    running_ = false;
}

double Stopwatch::elapsedSeconds() const { return accumulated_ + (running_ ? Time::unscaledTime() - startedAt_ : 0.0); }

}  // namespace zk
