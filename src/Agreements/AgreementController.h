// Agreements::AgreementController: the full-screen dialog of one agreement. Its text scrolls; the
// accept button lights up only once the text is scrolled to its end; accepting stores the accepted
// version in the save file, declining quits the game.
#pragma once

#include "src/Agreements/AgreementManager.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace Engine {
class Animator;
class Image;
class Label;
class Scrollbar;
} // namespace Engine

namespace Agreements {

class AgreementController : public Engine::Behaviour {
public:
    // Body lines gathered into the first extra text label; every later line gets a label of its own.
    static constexpr int LINE_LIMIT = 50;
    // The dialog's template, and the state of its animator that closes it after acceptance.
    static constexpr const char* TemplatePath = "AgreementCanvas";
    static constexpr const char* AcceptState = "AcceptAgreement";

    std::function<void()> Callback;
    Engine::Animator* Animator = nullptr;
    Engine::Label* Title = nullptr;
    Engine::Label* UpdateTime = nullptr;
    Engine::Label* AcBtnText = nullptr;
    Engine::Label* Content = nullptr;
    Engine::Image* AcBtn = nullptr;
    // The text's vertical scroll bar: 1 at the top, 0 at the bottom.
    Engine::Scrollbar* Slider = nullptr;

    // A fresh copy of the dialog template showing data; callback runs after acceptance. Throws when
    // the agreement's text cannot be read.
    static AgreementController* Show(const AgreementData& data, std::function<void()> callback);
    // Registers the "AgreementCanvas" template (again: a no-op).
    static void RegisterTemplate();

    void Initialize(const AgreementData& data, std::function<void()> callback);
    // Fills the dialog from text (title line first) rather than from the agreement's file.
    void Initialize(const AgreementData& data, const std::string& text, std::function<void()> callback);
    // Bound to the accept button: nothing until the text was scrolled to its end.
    void Accept();
    // Bound to the decline button: quits with exit code 0, saving nothing.
    void Deny();
    // Whether the text is scrolled to its end (the accept button is lit).
    bool AtEnd() const { return cache_; }
    const AgreementData& Binding() const { return binding_; }

protected:
    void Update() override { Refresh(); }

private:
    void Refresh();

    AgreementData binding_;
    bool cache_ = true;
};

} // namespace Agreements
