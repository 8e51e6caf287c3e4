// The decorative line components on the headless engine: screen factors, point counts and places, shared wave time, the fill's mesh, the expression wave.
#include "src/GamePlay/DecorativeLines.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "src/Charts/GameSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using GamePlay::Curve;
using GamePlay::EllipseLine;
using GamePlay::UIWaveFill;
using GamePlay::UIWaveLine;
using GamePlay::WaveLine;

// The headless screen (1920 x 1080) under an orthographic camera 10.8 units high: one design
// unit is 0.01 world units both ways.
class DecorativeLines : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 0.1});
        auto* go = Engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.4f);
        Charts::GameSettings::HorizontalFactor = Charts::GameSettings::VerticalFactor = 1.0f;
        UIWaveLine::WaveTime = 0;
        UIWaveFill::WaveTime = 0;
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Charts::GameSettings::SetPlayArea(1920, 1080, 1920, 1080, 0.0f);
    }
    // An inactive object with a line of the given template points; the component is added
    // and set up by the caller, then the object is activated.
    template <typename T> T* Make(std::vector<Engine::Vector3> templatePoints = {}) {
        object_ = Engine::GameObject::Create("Decoration");
        object_->SetActive(false);
        line_ = object_->AddComponent<Engine::LineRenderer>();
        line_->SetPositions(templatePoints);
        return object_->AddComponent<T>();
    }
    void Activate() { object_->SetActive(true); }
    static void ExpectPoint(Engine::Vector3 p, float x, float y, float z) {
        EXPECT_NEAR(p.x, x, 1e-5f);
        EXPECT_NEAR(p.y, y, 1e-5f);
        EXPECT_FLOAT_EQ(p.z, z);
    }
    Engine::GameObject* object_ = nullptr;
    Engine::LineRenderer* line_ = nullptr;
};

TEST_F(DecorativeLines, WakingSetsTheScreenFactorsFromTheMainCamera) {
    Make<UIWaveLine>();
    Activate();
    EXPECT_NEAR(Charts::GameSettings::ScreenWidth, 19.2f, 1e-4f);
    EXPECT_NEAR(Charts::GameSettings::ScreenHeight, 10.8f, 1e-4f);
    EXPECT_NEAR(Charts::GameSettings::HorizontalFactor, 0.01f, 1e-7f);
    EXPECT_NEAR(Charts::GameSettings::VerticalFactor, 0.01f, 1e-7f);
}

TEST_F(DecorativeLines, ACurveEasesBetweenItsKeysAndKeepsTheTemplatesDepth) {
    // Three keys: 41 points; the template's points stand at depth 0.7.
    auto* curve = Make<Curve>(std::vector<Engine::Vector3>(41, Engine::Vector3{0, 0, 0.7f}));
    curve->data = {{-900, -300, 0, 1}, {0, 300, 1.5f, 1.5f}, {900, 100, 0, 0}};
    Activate();
    Engine::Application::RunFrames(1);
    ASSERT_EQ(curve->PointCount(), 41);
    ASSERT_EQ(line_->PositionCount(), 41);
    const auto& p = line_->Positions();
    ExpectPoint(p[0], -9.0f, -3.0f, 0.7f);
    // Mid-segment with c1 0, c2 1: the Bezier gives 0.375 + 0.125 = 0.5.
    ExpectPoint(p[10], -4.5f, 0.0f, 0.7f);
    ExpectPoint(p[20], 0.0f, 3.0f, 0.7f); // s = 1 ends on the next key
    // c1 = c2 = 1.5 overshoots (1.25 at s = 0.5) and is clamped to the next key's y.
    ExpectPoint(p[30], 4.5f, 1.0f, 0.7f);
    // s = 0.05 with c1 = c2 = 1.5: E = 3 (0.95)^2 0.05 1.5 + 3 0.95 (0.05)^2 1.5 + 0.05^3.
    const float s = 0.05f;
    const float e = 3 * 0.95f * 0.95f * s * 1.5f + 3 * 0.95f * s * s * 1.5f + s * s * s;
    ExpectPoint(p[21], 0.45f, (300 + e * (100 - 300)) / 100, 0.7f);
    ExpectPoint(p[40], 9.0f, 1.0f, 0.7f);
    EXPECT_FLOAT_EQ(Curve::BezierCubic(0.5f, 0, 0, 1, 1), 0.5f);
}

TEST_F(DecorativeLines, AnEllipseLineDrawsItsArcOnEightyPoints) {
    auto* ellipse = Make<EllipseLine>(std::vector<Engine::Vector3>(80, Engine::Vector3{0, 0, -0.2f}));
    ellipse->a = 200;
    ellipse->b = 100;
    ellipse->x = 100;
    ellipse->y = 50;
    ellipse->angle = 180;
    Activate();
    Engine::Application::RunFrames(1);
    const auto& p = line_->Positions();
    ASSERT_EQ(p.size(), 80u);
    ExpectPoint(p[0], 3.0f, 0.5f, -0.2f);
    // The last point at 3.14159 rad: the far end of the half ellipse.
    ExpectPoint(p[79], (100 + 200 * std::cos(3.14159f)) / 100, (50 + 100 * std::sin(3.14159f)) / 100, -0.2f);
    const float mid = 40.0f / 79.0f * 3.14159f;
    ExpectPoint(p[40], (100 + 200 * std::cos(mid)) / 100, (50 + 100 * std::sin(mid)) / 100, -0.2f);
}

TEST_F(DecorativeLines, WavesOfAClassShareTheirTimeAndEachAffectingOneAdvancesIt) {
    UIWaveLine* waves[3] = {};
    Engine::LineRenderer* lines[3] = {};
    for (int i = 0; i < 3; ++i) {
        waves[i] = Make<UIWaveLine>();
        waves[i]->Degree = 30;
        waves[i]->Pitch = 0.5f;
        waves[i]->Affect = i < 2; // two advance the time, the third follows it
        lines[i] = line_;
        Activate();
    }
    Engine::Application::RunFrames(1);
    EXPECT_NEAR(UIWaveLine::WaveTime, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(UIWaveFill::WaveTime, 0.0f); // the fill's time is its own
    // Each places its points as the time stands at its own update, in creation order: the
    // first one after its own step, the others after both.
    const float seen[3] = {0.1f, 0.2f, 0.2f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i]->PositionCount(), UIWaveLine::DotCount);
        const auto& p = lines[i]->Positions();
        ExpectPoint(p[0], -9.6f, (30 * std::sin(0.0f + seen[i] + 0.5f) + 30) / 100, 0);
        ExpectPoint(p[24], 0.0f, (30 * std::sin(0.96f + seen[i] + 0.5f) + 30) / 100, 0);
        ExpectPoint(p[48], 9.6f, (30 * std::sin(1.92f + seen[i] + 0.5f) + 30) / 100, 0);
    }
}

TEST_F(DecorativeLines, AWaveFillIsAFanOfSeventeenTrianglesDownToTheBottom) {
    Engine::GameObject* object = Engine::GameObject::Create("Fill");
    object->SetActive(false);
    auto* fill = object->AddComponent<UIWaveFill>();
    fill->Degree = 50;
    fill->Pitch = 0;
    fill->Color = {0.2f, 0.4f, 0.6f, 0.5f};
    object->SetActive(true);
    Engine::Application::RunFrames(1);
    const Engine::Mesh* mesh = fill->FillMesh();
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->Vertices();
    ASSERT_EQ(v.size(), 51u);
    const float w = UIWaveFill::WaveTime;
    EXPECT_NEAR(w, 0.1f, 1e-6f);
    const auto waveY = [&](float d) { return 50 * std::sin(d / 1000 + w) / 100; };
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(f);
        ExpectPoint(v[3 * f], -9.6f, -5.4f, 0);
        ExpectPoint(v[3 * f + 1], (120.0f * f - 960) / 100, waveY(120.0f * f), 0);
        ExpectPoint(v[3 * f + 2], (120.0f * f - 840) / 100, waveY(120.0f * f + 120), 0);
    }
    ExpectPoint(v[48], -9.6f, -5.4f, 0);
    ExpectPoint(v[49], v[47].x, v[47].y, 0); // the last wave point, copied
    ExpectPoint(v[50], 9.6f, -5.4f, 0);
    const auto& uv = mesh->UVs();
    ASSERT_EQ(uv.size(), 51u);
    EXPECT_FLOAT_EQ(uv[3].x, 0);
    EXPECT_FLOAT_EQ(uv[4].x, 3.0f / 51);
    EXPECT_FLOAT_EQ(uv[5].x, 6.0f / 51);
    EXPECT_FLOAT_EQ(uv[5].y, 1);
    EXPECT_FLOAT_EQ(uv[49].x, 1);
    EXPECT_FLOAT_EQ(uv[49].y, 1);
    EXPECT_FLOAT_EQ(uv[50].x, 1);
    EXPECT_FLOAT_EQ(uv[50].y, 0);
    const auto triangles = mesh->GetTriangles();
    ASSERT_EQ(triangles.size(), 51u);
    for (int i = 0; i < 51; ++i) {
        EXPECT_EQ(triangles[static_cast<std::size_t>(i)], i);
    }
    const auto colour = Engine::Color32::FromColor(fill->Color);
    ASSERT_EQ(mesh->Colors().size(), 51u);
    EXPECT_EQ(mesh->Colors()[30].g, colour.g);
    EXPECT_EQ(mesh->Colors()[30].a, colour.a);
}

TEST_F(DecorativeLines, AnExpressionWaveEvaluatesEachPointAndReportsItsTime) {
    auto* wave = Make<WaveLine>();
    wave->expression = "x / 10 + t * 100";
    Activate();
    Engine::Application::RunFrames(2);
    EXPECT_NEAR(wave->time, 0.2f, 1e-6f);
    const auto& p = line_->Positions();
    ASSERT_EQ(p.size(), 49u);
    for (int k : {0, 1, 48}) {
        ExpectPoint(p[static_cast<std::size_t>(k)], (40.0f * k - 960) / 100, (4.0f * k + 20) / 100, 0);
    }
    const std::string& report = wave->EvaluationReport();
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report.substr(report.size() - 2), "ms");
    EXPECT_GE(std::stod(report), 0.0);

    // A malformed expression is refused on waking: the line is left as the template had it.
    auto* broken = Make<WaveLine>({{1, 2, 3}});
    broken->expression = "x +";
    Activate();
    Engine::Application::RunFrames(1);
    ASSERT_EQ(line_->PositionCount(), 1);
    ExpectPoint(line_->Positions()[0], 1, 2, 3);
    EXPECT_TRUE(broken->EvaluationReport().empty());
}

} // namespace
