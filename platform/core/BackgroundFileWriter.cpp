/*
 * Hands file contents to one worker thread through a single pending slot guarded by the mutex.
 * Write fills the slot and wakes Run, which swaps the contents out and writes them with the lock
 * released. Flush waits on idle_ until neither flag is set, and a failure stays in error_ for
 * TakeError.
 */
#include "platform/core/BackgroundFileWriter.h"

#include "platform/core/FileUtil.h"

namespace zk {

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Write(const std::string& path, std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        // Assigning into the kept buffers reuses their capacity: a warm save allocates nothing.
        pendingPath_.assign(path);
        pendingBytes_.assign(bytes);
        pending_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundFileWriter::Reserve(size_t bytes) {
    std::lock_guard lock(mutex_);
    pendingBytes_.reserve(bytes);
    writingBytes_.reserve(bytes);
}

void BackgroundFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::optional<std::string> BackgroundFileWriter::TakeError() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> error;
    error.swap(error_);
    return error;
}

void BackgroundFileWriter::Run() {
    std::string path, error;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Woken with nothing pending means stopping; a write queued before the destructor is still
        // carried out.
        if (!pending_) return;
        path.swap(pendingPath_);
        writingBytes_.swap(pendingBytes_);
        pending_ = false;
        writing_ = true;
        lock.unlock();
        const bool written = WriteFileAtomic(path, writingBytes_, &error);
        lock.lock();
        writing_ = false;
        // A later success leaves an earlier error in place until TakeError collects it.
        if (!written) error_ = error;
        if (!pending_) idle_.notify_all();
    }
}

}  // namespace zk
