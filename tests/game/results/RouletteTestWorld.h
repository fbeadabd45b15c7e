#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "../data/DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameEventManager.h"
#include "game/results/RouletteController.h"
#include "publisher/SdkController.h"
#include "support/GameGlobals.h"

// One bus notification as a handler saw it.
struct SeenRouletteEvent {
    GameEventType type;
    std::any param;
};

// The roulette template on a canvas, with the tuning store, a publisher simulation (ad-free
// "common" by default: every video is earned at once) and a recorder of the two roulette
// notifications. Frames are 1/60 s.
class RouletteTestWorld : public DataTestEnvironment {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    RouletteTestWorld() {
        SdkController::isAd = true;
        SdkController::isShowAd = false;
        UseChannel("common");
        StartConfig();
        for (GameEventType type : {GameEventType::NotificationClickClimeRoulette,
                                   GameEventType::NotificationClickCancelRoulette})
            GameEventManager::AppendEventHandle(type,
                                                GameEventHandle::Of(this, [this](GameEvent& e) {
                                                    events.push_back({e.EventType, e.Param});
                                                }));
    }

    void UseChannel(const std::string& channel, std::vector<std::string> notReady = {}) {
        scope_.reset();
        sw::PublisherSimulationSetting s;
        s.Channel = channel;
        s.DelaySeconds = 1.0f;
        s.NotReadyPlacements = std::move(notReady);
        sdk.emplace(std::move(s));
        scope_.emplace(*sdk);
    }

    static void Tune(Config key, const ConfigData::Value& value) {
        ConfigData::SetLocalValue(key, value);
    }
    // The construction defaults and authored values stand while the bonus is off.
    static void UseAuthoredValues() { Tune(Config::EnableRouletteBonus, ConfigData::Value(false)); }

    // Builds the roulette and runs its first frame (Start, then one needle step).
    RouletteController* Spawn() {
        if (!canvas_) {
            sw::GameObject* c = sw::GameObject::Create("Canvas");
            c->AddComponent<sw::Canvas>();
            canvas_ = c;
        }
        sw::GameObject* root = sw::Instantiate("UI/Roulette", canvas_->transform());
        roulette = root->GetComponent<RouletteController>();
        engine.Step(kDt);
        return roulette;
    }

    void Frames(int n) { engine.StepFrames(n, kDt); }

    template <typename T>
    T* Find(const char* path) const {
        sw::Transform* t = roulette->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    // The angle about the view axis of an object's local rotation, in degrees (-180, 180].
    static float ZAngle(const sw::Transform* t) {
        const glm::vec3 x = t->localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        return glm::degrees(std::atan2(x.y, x.x));
    }

    sw::test::FreshEventBus bus_;
    std::optional<sw::SimulatedPublisherSdk> sdk;
    RouletteController* roulette = nullptr;
    std::vector<SeenRouletteEvent> events;

private:
    std::optional<sw::ScopedPublisherSdk> scope_;
    sw::Ref<sw::GameObject> canvas_;
};
