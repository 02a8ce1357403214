#pragma once
#include <cstdint>
#include <vector>

namespace zk {

/// What the GPU side of the renderer needs to cache an uploaded copy of a CPU resource: a unique
/// id that is never reused and a version that grows on every change. Ids of destroyed resources
/// are queued so the renderer can free their GPU copies.
class GpuResource {
public:
    GpuResource();
    GpuResource(const GpuResource& other);
    GpuResource& operator=(const GpuResource& other);
    virtual ~GpuResource();

    uint64_t resourceId() const { return id_; }
    uint64_t version() const { return version_; }

    /// Ids released since the last call (the renderer drains this once per frame).
    static void TakeReleased(std::vector<uint64_t>& out);

protected:
    void MarkChanged() { ++version_; }

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace zk
