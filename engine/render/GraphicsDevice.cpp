// The current device and the queue of device objects released by resources.
#include "engine/render/GraphicsDevice.h"

#include "engine/render/Texture.h"

#include <atomic>
#include <unordered_map>

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextSerial{0};
GraphicsDevice* g_current = nullptr;

// Released objects per live device serial. A serial that is absent belongs to a device that has
// been destroyed (it deleted everything then), so its releases are dropped.
struct ReleaseQueue {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, std::vector<GraphicsDevice::Released>> bySerial;
};
// Never destroyed: resources held in static storage release their handles during exit.
ReleaseQueue& Queue() {
    static auto* queue = new ReleaseQueue;
    return *queue;
}
} // namespace

void GpuHandle::Assign(GpuObjectKind kind, std::uint32_t id, std::uint32_t extra,
                       std::uint64_t deviceSerial) {
    Release();
    kind_ = kind;
    id_ = id;
    extra_ = extra;
    deviceSerial_ = deviceSerial;
    syncedVersion_ = 0;
}

void GpuHandle::Release() {
    if (kind_ != GpuObjectKind::None && (id_ != 0 || extra_ != 0))
        GraphicsDevice::Enqueue(deviceSerial_, {kind_, id_, extra_});
    kind_ = GpuObjectKind::None;
    id_ = 0;
    extra_ = 0;
    deviceSerial_ = 0;
    syncedVersion_ = 0;
}

GraphicsDevice::GraphicsDevice() : serial_(++g_nextSerial) {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    q.bySerial[serial_];
}

GraphicsDevice::~GraphicsDevice() {
    if (g_current == this)
        g_current = nullptr;
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    q.bySerial.erase(serial_);
}

void GraphicsDevice::SetBackBufferSize(int width, int height) {
    backBufferWidth_ = width;
    backBufferHeight_ = height;
}

int GraphicsDevice::TargetWidth() const {
    return target_ ? target_->Width() : backBufferWidth_;
}
int GraphicsDevice::TargetHeight() const {
    return target_ ? target_->Height() : backBufferHeight_;
}

GraphicsDevice* GraphicsDevice::Current() {
    return g_current;
}
void GraphicsDevice::SetCurrent(GraphicsDevice* device) {
    g_current = device;
}

void GraphicsDevice::Enqueue(std::uint64_t serial, Released object) {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    auto it = q.bySerial.find(serial);
    if (it != q.bySerial.end())
        it->second.push_back(object);
}

void GraphicsDevice::TakeReleased(std::vector<Released>& out) {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    auto& list = q.bySerial[serial_];
    out.insert(out.end(), list.begin(), list.end());
    list.clear();
}

} // namespace Engine
