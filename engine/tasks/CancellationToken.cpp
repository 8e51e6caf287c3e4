// Cancellation sources, tokens, registrations and linked sources.
#include "engine/tasks/CancellationToken.h"

#include "engine/core/Clock.h"
#include "engine/tasks/CancellationState.h"

#include <stdexcept>
#include <utility>

namespace Engine {

namespace Detail {

namespace {
std::atomic<std::uint64_t> g_epoch{0};
} // namespace

std::uint64_t CancellationEpoch() {
    return g_epoch.load(std::memory_order_acquire);
}

std::uint64_t CancellationState::TryRegister(std::function<void()>& callback) {
    std::lock_guard lock(mutex_);
    if (cancelled_.load(std::memory_order_relaxed))
        return 0;
    const std::uint64_t id = ++nextId_;
    callbacks_.push_back(Callback{id, std::move(callback)});
    return id;
}

void CancellationState::Unregister(std::uint64_t id) {
    std::unique_lock lock(mutex_);
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
        if (it->id == id) {
            // The callback's captures are released outside the lock.
            std::function<void()> removed = std::move(it->fn);
            callbacks_.erase(it);
            lock.unlock();
            return;
        }
    }
    // A callback running on this thread is unregistering itself: waiting would
    // never end, and it is about to return anyway.
    if (runningId_ == id && runningThread_ != std::this_thread::get_id())
        callbackDone_.wait(lock, [&] { return runningId_ != id; });
}

void CancellationState::Cancel() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_.load(std::memory_order_relaxed))
            return;
        cancelled_.store(true, std::memory_order_release);
    }
    g_epoch.fetch_add(1, std::memory_order_acq_rel);

    // One callback at a time, taken from the list only when it starts, so that
    // Unregister can still remove the ones that have not run yet.
    std::exception_ptr first;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex_);
            if (callbacks_.empty())
                break;
            fn = std::move(callbacks_.front().fn);
            runningId_ = callbacks_.front().id;
            runningThread_ = std::this_thread::get_id();
            callbacks_.pop_front();
        }
        try {
            fn();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        fn = nullptr;
        {
            std::lock_guard lock(mutex_);
            runningId_ = 0;
        }
        callbackDone_.notify_all();
    }
    if (first)
        std::rethrow_exception(first);
}

void CancellationState::AddLink(CancellationTokenRegistration registration) {
    std::unique_lock lock(mutex_);
    if (disposed_.load(std::memory_order_relaxed)) {
        lock.unlock();
        return; // the registration unregisters as it goes out of scope
    }
    links_.push_back(std::move(registration));
}

void CancellationState::Dispose() {
    if (disposed_.exchange(true, std::memory_order_acq_rel))
        return;
    UnscheduleCancellation(*this);
    std::vector<CancellationTokenRegistration> links;
    {
        std::lock_guard lock(mutex_);
        links.swap(links_);
    }
    // Destroying the registrations unregisters them from the parents, outside
    // the lock: a parent may be cancelling this source right now.
}

} // namespace Detail

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->IsCancellationRequested();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw OperationCanceledException(*this);
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback)
        return {};
    const std::uint64_t id = state_->TryRegister(callback);
    if (id == 0) {
        callback();
        return {};
    }
    return CancellationTokenRegistration(state_, id);
}

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationTokenRegistration&
CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() {
    if (id_ == 0)
        return;
    if (auto state = state_.lock())
        state->Unregister(id_);
    state_.reset();
    id_ = 0;
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {}

CancellationTokenSource
CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource
CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource source;
    const std::weak_ptr<Detail::CancellationState> weak = source.state_;
    for (const CancellationToken& parent : tokens) {
        if (!parent.CanBeCanceled())
            continue;
        // The parent holds the child weakly: a linked source nobody uses any
        // more goes away, and its destruction unregisters it from the parents.
        auto registration = parent.Register([weak] {
            if (auto child = weak.lock())
                child->Cancel();
        });
        if (source.state_->IsCancellationRequested())
            break;
        source.state_->AddLink(std::move(registration));
    }
    return source;
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_->IsCancellationRequested();
}

void CancellationTokenSource::Cancel() {
    state_->Cancel();
}

void CancellationTokenSource::CancelAfter(int milliseconds) {
    if (milliseconds < 0)
        throw std::invalid_argument("CancelAfter needs a delay of 0 ms or more");
    if (milliseconds == 0) {
        Cancel();
        return;
    }
    if (state_->IsCancellationRequested())
        return;
    Detail::ScheduleCancellation(state_, Clock::NowNanoseconds() + std::int64_t{milliseconds} * 1'000'000);
}

void CancellationTokenSource::Dispose() {
    state_->Dispose();
}

bool CancellationTokenSource::IsDisposed() const {
    return state_->IsDisposed();
}

} // namespace Engine
