// The field drawn through engine sprites: placeholder line and note objects receive the field's values,
// written only when they change.
#include "tests/src/Judgements/ChartSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

using PlayTest::ChartBuilder;
using PlayTest::JudgeBench;

namespace {

std::shared_ptr<Engine::Sprite> Placeholder(int w, int h, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto texture = std::make_shared<Engine::Texture2D>(w, h);
    texture->SetPixels32(std::vector<Engine::Color32>(static_cast<std::size_t>(w * h), {255, 255, 255, 255}));
    texture->Apply();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), pivot,
                                  10.0f);
}

// Scene objects for every line and note of a bench's field: a line object with its sprite, and a
// note object under it.
void Attach(JudgeBench& bench) {
    for (auto& line : bench.Field().Lines) {
        auto* go = Engine::GameObject::Create("Line");
        auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(Placeholder(200, 2));
        line->Line = go->GetTransform();
        line->lineObj = go;
        line->lineRender = renderer;
        line->SetInitialValues();
        for (auto* note : line->HitObjects) {
            auto* n = Engine::GameObject::Create("Note", go->GetTransform());
            auto* r = n->AddComponent<Engine::SpriteRenderer>();
            const bool hold = note->Type == GamePlay::HitType::Hold;
            r->SetSprite(Placeholder(10, 5, hold ? Engine::Vector2{0, 0.5f} : Engine::Vector2{0.5f, 0.5f}));
            if (hold) {
                r->SetDrawMode(Engine::SpriteDrawMode::Sliced);
                r->SetSize({1.0f, 0.5f});
            }
            note->Me = n;
            note->Trans = n->GetTransform();
            note->Renderer = r;
        }
    }
}

class FieldSprites : public ::testing::Test {
protected:
    void SetUp() override { Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}); }
    void TearDown() override { Engine::Application::Shutdown(); }
};

} // namespace

TEST_F(FieldSprites, NotesAndLinesWriteTheirValuesToTheirObjects) {
    JudgeBench bench(ChartBuilder().Tap(1.0f).Hold(1.2f, 1.6f).Build());
    Attach(bench);
    bench.Frame(0.5f);
    auto& tap = bench.Note(0);
    EXPECT_NEAR(tap.Trans->LocalPosition().x, 22.5f, 1e-4);
    EXPECT_TRUE(tap.Me->ActiveSelf());
    EXPECT_EQ(tap.Renderer->GetColor().a, 1.0f);
    auto& hold = bench.Hold(1);
    EXPECT_NEAR(hold.Renderer->Size().x, 0.4f * 45.0f + 3.32f, 1e-3);
    EXPECT_EQ(hold.Renderer->Size().y, 0.5f);
    const auto& line = *bench.Field().Lines[0];
    EXPECT_NEAR(line.Line->LocalEulerAngles().z, 0.0f, 1e-4) << "no Rotation key: the transform keeps its own";
    EXPECT_TRUE(line.lineObj->ActiveSelf());

    // Nothing moves between two frames at the same time: nothing is written.
    const auto version = tap.Trans->Version();
    bench.Frame(0.5f);
    EXPECT_EQ(tap.Trans->Version(), version);

    // Hit: hidden in the same frame.
    bench.Press(1, 1.0f);
    bench.Frame(1.0f);
    EXPECT_FALSE(tap.Me->ActiveSelf());
    // A missed hold stays drawn, tinted.
    bench.Run(1.5f, 1.7f);
    EXPECT_EQ(hold.Status, GamePlay::HitStatus::Missed);
    EXPECT_TRUE(hold.Me->ActiveSelf());
    EXPECT_FLOAT_EQ(hold.Renderer->GetColor().g, 0.7f);
}
