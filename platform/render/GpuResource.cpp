#include "platform/render/GpuResource.h"

namespace zk {

namespace {
uint64_t nextId = 1;
// Never destroyed: resources held by other statics (mesh caches) die after every ordinary static.
std::vector<uint64_t>& Released() {
    static auto* released = new std::vector<uint64_t>();
    return *released;
}
}  // namespace

GpuResource::GpuResource() : id_(nextId++) {}

GpuResource::GpuResource(const GpuResource& other) : id_(nextId++), version_(other.version_) {}

GpuResource& GpuResource::operator=(const GpuResource& other) {
    if (this != &other) ++version_;
    return *this;
}

GpuResource::~GpuResource() { Released().push_back(id_); }

void GpuResource::TakeReleased(std::vector<uint64_t>& out) {
    out.clear();
    out.swap(Released());
}

}  // namespace zk
