// Quenta::ManagedUIBase and its typed bases: a dialog's life from the parameter to the end of its
// close, with 0.25 s fades, the opener's callback after the fade-out and the sorting-order step.
#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "src/Quenta/Infra/TypeName.h"
#include "src/Quenta/UI/UIManager.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Engine {
class Canvas;
class CanvasGroup;
} // namespace Engine

namespace Quenta {

class UI;

// The base of every dialog: a component on the root of a dialog template, which also carries a
// canvas and a canvas group. Main thread only.
class ManagedUIBase : public Engine::Behaviour {
public:
    // The descriptor the dialog was opened from.
    UI* Source = nullptr;
    // Runs once the close has finished (set by Close).
    std::function<void()> CloseInternalCallback;
    // The opener's callback: empty, std::function<void()> or std::function<void(R)>.
    std::any Callback;
    bool WithTransition = true;
    // Runs when the dialog is destroyed before a close has finished (its scene unloads), so
    // awaiting openers do not wait for ever; cleared when a close finishes.
    std::function<void()> OnAbandoned;

    // The signature as a line of text, for listings.
    virtual std::string EditorName() const = 0;
    // The typed base the dialog is registered under, and its parameter and result types.
    virtual std::type_index TypedBase() const = 0;
    virtual std::optional<std::type_index> ParameterType() const = 0;
    virtual std::optional<std::type_index> ReturnValueType() const = 0;

    // Called by the context before the dialog is activated: converts the parameter and calls
    // AboutToOpen. Throws std::bad_any_cast for a parameter of another type.
    virtual void OpenParameter(const std::any& parameter) = 0;

    void SetSortingOrder(int order);
    // Replace a fade from the next one on; set before the first wake, they stop the default from
    // being built.
    void OverrideInTransition(Tweska::Core::VexInstantAnimator animator) { fadeInAnimator_ = std::move(animator); }
    void OverrideOutTransition(Tweska::Core::VexInstantAnimator animator) { fadeOutAnimator_ = std::move(animator); }

    bool IsOpening() const { return opening_; }
    bool IsClosing() const { return closing_; }
    Engine::Canvas* GetCanvas() const { return canvas_; }
    Engine::CanvasGroup* GetGroup() const { return group_; }

    // The fade duration, seconds.
    static constexpr float FadeDuration = 0.25f;

protected:
    // Runs once, when the object first wakes.
    virtual void Begin() = 0;
    // Runs at the start of every Close of the typed bases.
    virtual void AboutToClose() = 0;

    // Drops the close while a fade runs; otherwise gives back the sorting-order step and fades out.
    void CloseInternal();
    void OnClosed();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::optional<Tweska::Core::VexInstantAnimator> fadeInAnimator_;
    std::optional<Tweska::Core::VexInstantAnimator> fadeOutAnimator_;
    Engine::CanvasGroup* group_ = nullptr;
    Engine::Canvas* canvas_ = nullptr;
    bool closing_ = false;
    bool opening_ = false;
};

// A dialog without parameter or result, found by identifier only.
class SimpleManagedUI : public ManagedUIBase {
public:
    std::string EditorName() const override;
    std::type_index TypedBase() const override { return typeid(SimpleManagedUI); }
    std::optional<std::type_index> ParameterType() const override { return std::nullopt; }
    std::optional<std::type_index> ReturnValueType() const override { return std::nullopt; }
    void OpenParameter(const std::any&) override {}
    // Never calls AboutToClose nor the opener.
    void Close();

protected:
    void Begin() override {}
    void AboutToClose() override {}
};

namespace Detail {

// A parameter from its boxed form: absent stays absent for pointer-like P.
template <typename P> P Unbox(const std::any& parameter) {
    if constexpr (std::is_pointer_v<P> || std::is_null_pointer_v<P>) {
        if (!parameter.has_value())
            return nullptr;
    } else if constexpr (requires(P p) { p = nullptr; }) {
        if (!parameter.has_value())
            return P{};
    }
    return std::any_cast<P>(parameter);
}

// Opens the dialog registered under TypedBase with its parameter; throws when the manager has not
// been set up (there is no context to open).
ManagedUIBase* OpenTyped(std::type_index typedBase, std::optional<std::any> parameter,
                         std::function<void(UIContext&)> setParameter, std::any callback, bool resultType);

} // namespace Detail

// A dialog T (the concrete class itself) with a parameter P and, unless R is void, a result R.
template <typename T, typename P, typename R = void> class ManagedUI : public ManagedUIBase {
public:
    using Parameter = P;
    using Result = R;
    using Callback_t = std::conditional_t<std::is_void_v<R>, std::function<void()>,
                                          std::function<void(std::conditional_t<std::is_void_v<R>, int, R>)>>;

    // Opens T with the parameter; the callback runs after the dialog has closed.
    static void Open(P parameter, Callback_t callback = {}) { OpenDialog(std::move(parameter), std::move(callback)); }
    // Completes after the dialog has closed (with its result when it has one); cancelled when the
    // dialog is destroyed without closing.
    static auto OpenAsync(P parameter) {
        using Value = std::conditional_t<std::is_void_v<R>, bool, R>;
        Engine::TaskCompletionSource<Value> source;
        Callback_t callback;
        if constexpr (std::is_void_v<R>)
            callback = [source]() mutable { source.TrySetResult(true); };
        else
            callback = [source](R result) mutable { source.TrySetResult(std::move(result)); };
        ManagedUIBase* dialog = OpenDialog(std::move(parameter), std::move(callback));
        if (dialog)
            dialog->OnAbandoned = [source]() mutable { source.TrySetCanceled(); };
        if constexpr (std::is_void_v<R>)
            return Discard(source.Task());
        else
            return source.Task();
    }

    std::string EditorName() const override {
        std::string result = std::is_void_v<R> ? std::string("void") : ResultName();
        return result + " " + ShortTypeName<T>() + "(" + ShortTypeName<P>() + " parameter);";
    }
    std::type_index TypedBase() const override { return typeid(ManagedUI); }
    std::optional<std::type_index> ParameterType() const override { return std::type_index(typeid(P)); }
    std::optional<std::type_index> ReturnValueType() const override {
        if constexpr (std::is_void_v<R>)
            return std::nullopt;
        else
            return std::type_index(typeid(R));
    }
    void OpenParameter(const std::any& parameter) override { AboutToOpen(Detail::Unbox<P>(parameter)); }

    // Closes the dialog: the opener hears about it after the fade-out.
    void Close()
        requires std::is_void_v<R>
    {
        CloseInternalCallback = [this] {
            if (Callback.has_value())
                std::any_cast<std::function<void()>>(Callback)();
        };
        AboutToClose();
        CloseInternal();
    }
    template <typename U = R>
        requires(!std::is_void_v<U>)
    void Close(U result) {
        CloseInternalCallback = [this, result = std::move(result)] {
            if (Callback.has_value())
                std::any_cast<std::function<void(U)>>(Callback)(result);
        };
        AboutToClose();
        CloseInternal();
    }

protected:
    virtual void AboutToOpen(P parameter) = 0;

private:
    static std::string ResultName() {
        if constexpr (std::is_void_v<R>)
            return "void";
        else
            return ShortTypeName<R>();
    }
    static Engine::Task<> Discard(Engine::Task<bool> task) { (void)co_await std::move(task); }
    static ManagedUIBase* OpenDialog(P parameter, Callback_t callback) {
        std::any boxed = callback ? std::any(std::move(callback)) : std::any();
        return Detail::OpenTyped(
            typeid(ManagedUI), std::nullopt,
            [&parameter](UIContext& context) { context.SetParameter<P>(parameter); }, std::move(boxed),
            !std::is_void_v<R>);
    }
};

// A dialog T with a result R and no parameter.
template <typename T, typename R> class ManagedUIReturnValueOnly : public ManagedUIBase {
public:
    static void Open(std::function<void(R)> callback = {}) { OpenDialog(std::move(callback)); }
    static Engine::Task<R> OpenAsync() {
        Engine::TaskCompletionSource<R> source;
        ManagedUIBase* dialog = OpenDialog([source](R result) mutable { source.TrySetResult(std::move(result)); });
        if (dialog)
            dialog->OnAbandoned = [source]() mutable { source.TrySetCanceled(); };
        return source.Task();
    }
    std::string EditorName() const override { return ShortTypeName<R>() + " " + ShortTypeName<T>() + "();"; }
    std::type_index TypedBase() const override { return typeid(ManagedUIReturnValueOnly); }
    std::optional<std::type_index> ParameterType() const override { return std::nullopt; }
    std::optional<std::type_index> ReturnValueType() const override { return std::type_index(typeid(R)); }
    // The parameter is ignored.
    void OpenParameter(const std::any&) override { AboutToOpen(); }
    void Close(R result) {
        CloseInternalCallback = [this, result = std::move(result)] {
            if (Callback.has_value())
                std::any_cast<std::function<void(R)>>(Callback)(result);
        };
        AboutToClose();
        CloseInternal();
    }

protected:
    virtual void AboutToOpen() = 0;

private:
    static ManagedUIBase* OpenDialog(std::function<void(R)> callback) {
        std::any boxed = callback ? std::any(std::move(callback)) : std::any();
        return Detail::OpenTyped(typeid(ManagedUIReturnValueOnly), std::nullopt, {}, std::move(boxed), true);
    }
};

} // namespace Quenta
