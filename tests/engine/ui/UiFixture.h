#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

constexpr float kDt = 1.0f / 60.0f;

// A 1080 x 1920 screen with one canvas at scale 1: canvas units are pixels and the canvas
// centre is the screen point (540, 960).
class UiFixture : public ::testing::Test {
public:
    static sw::DesktopDeviceOptions Options() {
        sw::DesktopDeviceOptions o;
        o.idSource = sw::DeviceIdSource::Fixed;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        return o;
    }

protected:
    static constexpr glm::vec2 kCentre{540.0f, 960.0f};

    sw::DesktopDevice device{Options()};
    sw::ScopedPlatformService<sw::IDevice> installDevice{device};
    sw::Engine engine;
    sw::InputState& input = engine.Service<sw::InputState>();
    sw::GameObject* canvasObject = nullptr;
    sw::Canvas* canvas = nullptr;

    void SetUp() override {
        canvasObject = sw::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<sw::Canvas>();
    }

    // A centred element of the given size at `centre` (canvas units from the canvas centre).
    sw::RectTransform* Element(const std::string& name, sw::GameObject* parent, glm::vec2 centre,
                               glm::vec2 size) {
        sw::GameObject* go = sw::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<sw::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }

    sw::Image* Panel(const std::string& name, sw::GameObject* parent, glm::vec2 centre,
                     glm::vec2 size) {
        return Element(name, parent, centre, size)->gameObject()->AddComponent<sw::Image>();
    }

    // A button with its image; `clicks` counts its onClick calls.
    sw::Button* MakeButton(const std::string& name, sw::GameObject* parent, glm::vec2 centre,
                           glm::vec2 size, int* clicks) {
        sw::Image* image = Panel(name, parent, centre, size);
        auto* b = image->gameObject()->AddComponent<sw::Button>();
        if (clicks) b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }

    void Frame() { engine.Step(kDt); }

    // Mouse press and release at screen points, one frame each.
    void Click(glm::vec2 down, glm::vec2 up) {
        input.InjectMouseButton(true, down);
        Frame();
        input.InjectMouseButton(false, up);
        Frame();
    }
    void Click(glm::vec2 at) { Click(at, at); }
    // A screen point from canvas units.
    static glm::vec2 At(glm::vec2 canvasPoint) { return kCentre + canvasPoint; }
};

}  // namespace uitest
