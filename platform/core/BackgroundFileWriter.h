#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zk {

/// Replaces one file (see `WriteFileAtomic`) on a thread of its own, so the frame that asks for a write
/// never waits for the disk. Requests made while a write is under way are merged: the newest bytes win.
class BackgroundFileWriter {
public:
    BackgroundFileWriter() = default;
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;
    /// Finishes the pending write first.
    ~BackgroundFileWriter();

    /// Queues `bytes` for `path`, replacing whatever was queued and not yet started.
    void Write(const std::string& path, std::string_view bytes);
    /// Room for files of up to `bytes` in both of the writer's buffers, so a write allocates nothing.
    void Reserve(size_t bytes);
    /// Returns once every queued write has reached the disk or failed.
    void Flush();
    /// What the last failed write said, once; nothing when every write since the last call succeeded.
    std::optional<std::string> TakeError();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread thread_;
    std::string pendingPath_, pendingBytes_;
    /// The buffer the thread writes from; it trades places with the pending one.
    std::string writingBytes_;
    bool pending_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<std::string> error_;
};

}  // namespace zk
