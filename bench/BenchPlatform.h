#pragma once

#include "engine/core/Log.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

// What a game-level benchmark needs around its engine: a quiet console, an in-memory
// preference store and a headless debug panel, taken down again when it ends.
class BenchPlatform {
public:
    BenchPlatform() {
        sw::Log::SetConsoleEnabled(false);
        sw::Prefs::Use(&m_store);
    }
    ~BenchPlatform() { sw::Prefs::Use(nullptr); }
    BenchPlatform(const BenchPlatform&) = delete;
    BenchPlatform& operator=(const BenchPlatform&) = delete;

private:
    sw::PreferenceStore m_store;
    sw::HeadlessDebugPanel m_panel;
    sw::ScopedPlatformService<sw::IDebugPanel> m_installPanel{m_panel};
};
