// The loading overlay's shows and hides.
#include "src/UI/LoadingView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Quenta/UI/UIMembers.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/UI/Templates/UITemplates.h"

namespace UI {

namespace {
// Keeps one overlay that is made on the first Show, then faded and deactivated rather than
// destroyed, so later shows reuse it. Show and Hide start tasks that switch to the main thread
// before they touch any object. Calls are not counted: the last one decides through wantsToHide_,
// and one Hide ends any number of Shows.
Engine::Ref<LoadingView>& Live() {
    static Engine::Ref<LoadingView> live;
    return live;
}
} // namespace

LoadingView* LoadingView::Instance() { return Live().Get(); }

bool LoadingView::WantsToHide() const {
    std::lock_guard lock(lock_);
    return wantsToHide_;
}

void LoadingView::Show() { ShowOnMain().Forget(); }
void LoadingView::Hide() { HideOnMain().Forget(); }

void LoadingView::Fade(float to, bool deactivateAtEnd) {
    // A fade still running would go on changing the same alpha, against the new one.
    if (fade_)
        fade_->Stop();
    fade_ = (FadeSeconds / Tweska::DSL::VQuadOut(CanvasGroup, Quenta::Members::CanvasGroupAlpha,
                                                 Tweska::DSL::ToThis(to)))
                .BindLifeCycle(GetGameObject());
    Engine::Ref<LoadingView> self = this;
    fade_->PlayImmediately(
        [self, deactivateAtEnd] {
            LoadingView* view = self.Get();
            // Asked again at the end of the fade, since a Show in the meantime must keep the
            // overlay active.
            if (view && deactivateAtEnd && view->WantsToHide())
                view->GetGameObject()->SetActive(false);
        },
        true);
}

Engine::Task<> LoadingView::ShowOnMain() {
    try {
        co_await Engine::SwitchToMainThread();
        if (!Live()) {
            RegisterUITemplates();
            auto view = Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(TemplateUri, Quenta::ResUsage::Temp(0));
            if (!view)
                throw std::runtime_error(std::string("No template at '") + TemplateUri + "'");
            Live() = view->Instantiate()->GetComponent<LoadingView>();
        }
        LoadingView* view = Live().Get();
        {
            // WantsToHide may be read from another thread, hence the lock even on the main thread.
            std::lock_guard lock(view->lock_);
            view->wantsToHide_ = false;
        }
        // Activated before the fade, because a finished Hide left the object inactive.
        view->GetGameObject()->SetActive(true);
        view->Fade(1, false);
    } catch (const std::exception& e) {
        // Show forgets the task, so nobody awaits it and an exception has to be logged here.
        Engine::Log::Exception(e);
    }
}

Engine::Task<> LoadingView::HideOnMain() {
    try {
        co_await Engine::SwitchToMainThread();
        LoadingView* view = Live().Get();
        // An overlay still fading out counts as active, so a second Hide starts the fade to 0
        // again.
        if (!view || !view->GetGameObject()->ActiveInHierarchy()) {
            Engine::Log::Warning("LoadingView is not active, no need to hide");
            co_return;
        }
        {
            std::lock_guard lock(view->lock_);
            view->wantsToHide_ = true;
        }
        view->Fade(0, true);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

} // namespace UI
