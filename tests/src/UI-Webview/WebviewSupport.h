// Shared set-up of the web view tests: a headless engine on a fixed screen, the cache in a test
// folder, the packaged pages of tests/fixtures/webview as the built-in resources, and the links
// handed to the deep-link intake.
#pragma once

#include "src/UI/Webview/Webview.h"

#include "tests/support/DisplaySupport.h"
#include "tests/support/TestSupport.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace WebviewTesting {

class WebviewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CACHE_HOME", (home_.Path() / "cache").c_str(), 1);
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(1920, 1080));
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_SOURCE_DIR) + "/fixtures/webview");
        UI::DeepLinkIntake::SetTrigger([this](const std::string& link) { links.push_back(link); });
        logId_ =
            Engine::Log::MessageReceived().Subscribe([this](const std::string& message, const std::string&,
                                                            Engine::LogType) { log += message + "\n"; });
    }
    void TearDown() override {
        Engine::Log::MessageReceived().Unsubscribe(logId_);
        UI::DeepLinkIntake::SetTrigger(nullptr);
        UI::UniversalWebviewUI::SetWebviewEnabledSource(nullptr);
        Engine::Resources::SetRoot({});
        Engine::Platform::SetDisplayInfoBackend(nullptr);
        Engine::Application::Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // An inactive dialog object with its two screens and paste field.
    static UI::UniversalWebviewUI* Dialog(const std::string& url) {
        auto* object = Engine::GameObject::CreateUI("UniversalWebviewUI");
        object->SetActive(false);
        auto* dialog = object->AddComponent<UI::UniversalWebviewUI>();
        dialog->Url = url;
        dialog->PCScreen = Engine::GameObject::CreateUI("PCScreen", object->GetTransform());
        dialog->WebViewScreen = Engine::GameObject::CreateUI("WebViewScreen", object->GetTransform());
        dialog->PasteField = Engine::GameObject::CreateUI("Paste", dialog->PCScreen->GetTransform())
                                 ->AddComponent<Engine::InputField>();
        return dialog;
    }

    std::vector<std::string> links;
    std::string log;
    TestSupport::TempFolder home_{"webview-home"};

private:
    Engine::SubscriptionId logId_ = 0;
};

} // namespace WebviewTesting
