// The game in a browser page. The page's address may ask for the autopilot, as the headless
// runner's options do: ?autoplay=3&seed=7 plays three levels and prints one line per attempt
// to the console; &json=1 prints them as JSON, &fast=1 plays unpaced (as fast as the page
// can), &lang=ja shows the labels in another language.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/headless/HeadlessGame.h"
#include "data/LanguageOverride.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/web/WebApp.h"
#include "game/flow/GameManager.h"

// clang-format off
EM_JS(char*, sw_web_query, (), {
    const query = window.location.search || "";
    const size = lengthBytesUTF8(query) + 1;
    const out = _malloc(size);
    stringToUTF8(query, out, size);
    return out;
});
// clang-format on

// clang-format off
EM_JS(void, sw_web_show_message, (const char* text), {
    const message = UTF8ToString(text);
    if (typeof window.swShowMessage === "function") window.swShowMessage(message);
    else console.error(message);
});
// clang-format on

// clang-format off
// The page (and a test driving it) learns when the home screen is first drawn and when the
// autopilot has finished.
EM_JS(void, sw_web_report_home, (), {
    const ms = performance.now();
    window.swHomeShownMs = ms;
    console.log("home screen drawn " + ms.toFixed(0) + " ms after the page started loading");
    if (typeof window.swOnHome === "function") window.swOnHome();
});
// clang-format on

// clang-format off
EM_JS(void, sw_web_report_done, (int status), {
    window.swAutoplayStatus = status;
});
// clang-format on

namespace {

struct Query {
    std::optional<int> autoplayLevels;
    std::optional<int> seed;
    bool json = false;
    bool fast = false;
    std::string language;
};

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Unknown or malformed parameters are reported and left out; the game still starts.
Query ParseQuery(std::string_view search) {
    Query q;
    if (!search.empty() && search.front() == '?') search.remove_prefix(1);
    while (!search.empty()) {
        const size_t amp = search.find('&');
        const std::string_view pair = search.substr(0, amp);
        search = amp == std::string_view::npos ? std::string_view() : search.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "1" : pair.substr(eq + 1);
        const std::optional<int> number = ParseInt(value);
        if (name == "autoplay" && number && *number > 0) {
            q.autoplayLevels = number;
        } else if (name == "seed" && number) {
            q.seed = number;
        } else if (name == "json" || name == "fast") {
            (name == "json" ? q.json : q.fast) = value != "0";
        } else if (name == "lang" && LanguageOverride::Parse(value)) {
            q.language = std::string(value);
        } else {
            sw::Log::Warning("Page address: ignored \"" + std::string(pair) + "\"");
        }
    }
    return q;
}

void ReportHomeOnce() {
    static bool reported = false;
    if (reported) return;
    GameManager* game = HeadlessGame::Game();
    if (!game || !game->IsReady()) return;
    reported = true;
    sw_web_report_home();
}

void PrintStats(const sw::WebApp& app) {
    const sw::FrameStats& s = app.stats();
    std::printf(
        "web stats: %dx%d, frames %lld, interval ms median %.1f p95 %.1f p99 %.1f, work ms "
        "median %.2f p99 %.2f, draw calls mean %.1f, memory %.1f MiB (heap in use %.1f MiB)\n",
        app.pixels().x, app.pixels().y, static_cast<long long>(s.frames()),
        s.IntervalPercentileMs(50), s.IntervalPercentileMs(95), s.IntervalPercentileMs(99),
        s.WorkPercentileMs(50), s.WorkPercentileMs(99), s.meanDrawCalls(), sw::WebApp::MemoryMiB(),
        static_cast<double>(mallinfo().uordblks) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

// What the page runs; it lives as long as the page (the frame loop outlives main).
struct Session {
    std::unique_ptr<sw::WebApp> app;
    std::unique_ptr<sw::Engine> engine;
    std::unique_ptr<HeadlessGame> game;
};

Session& TheSession() {
    static Session* session = new Session;
    return *session;
}

void Finish(int status) {
    sw::Prefs::Close();
    sw_web_report_done(status);
}

// The player plays: the first scene of the build list, frames stepped by the real delta.
bool Play(Session& s) {
    sw::Random::InitState(0);
    s.engine = std::make_unique<sw::Engine>();
    s.app->Attach(*s.engine);
    sw::SceneManager& scenes = s.engine->scenes();
    if (!scenes.LoadBuildList() || scenes.buildList().empty()) return false;
    if (!scenes.LoadScene(scenes.buildList().front())) return false;
    s.app->Start(
        [&s](double delta) {
            s.engine->Step(static_cast<float>(delta));
            ReportHomeOnce();
            return !s.engine->quitRequested;
        },
        [] { Finish(0); }, true);
    return true;
}

// The autopilot plays, a fixed 1/60 s step per frame, one line per attempt on the console.
bool Autoplay(Session& s, const Query& q) {
    HeadlessGame::ApplySeed(q.seed);
    HeadlessGame::Options options;
    options.levels = *q.autoplayLevels;
    options.json = q.json;
    s.game = std::make_unique<HeadlessGame>(options, std::cout);
    s.app->Attach(s.game->engine());
    if (!s.game->Boot()) return false;
    auto result = std::make_shared<HeadlessGame::Result>(HeadlessGame::Result::Stopped);
    s.app->Start(
        [&s, result](double) {
            ReportHomeOnce();
            const std::optional<HeadlessGame::Result> r = s.game->Advance();
            if (!r) return true;
            *result = *r;
            return false;
        },
        [&s, result] {
            std::cout.flush();
            std::printf("autoplay: %s after %lld frames\n",
                        *result == HeadlessGame::Result::Finished ? "finished"
                        : *result == HeadlessGame::Result::GaveUp ? "gave up"
                        : *result == HeadlessGame::Result::Stuck  ? "stuck"
                                                                  : "stopped",
                        static_cast<long long>(s.game->Frames()));
            PrintStats(*s.app);
            Finish(static_cast<int>(*result));
        },
        !q.fast);
    return true;
}

}  // namespace

int main() {
    char* search = sw_web_query();
    const Query query = ParseQuery(search ? search : "");
    std::free(search);

    Session& session = TheSession();
    std::string error;
    session.app = sw::WebApp::Create(error);
    if (!session.app) {
        sw::Log::Error(error);
        sw_web_show_message(error.c_str());
        return 1;
    }
    if (!query.language.empty()) LanguageOverride::Apply(query.language);
    sw::Prefs::Open();
    if (!(query.autoplayLevels ? Autoplay(session, query) : Play(session))) {
        sw_web_show_message("The game could not start; see the browser console.");
        Finish(static_cast<int>(HeadlessGame::Result::Stuck));
        return 1;
    }
    return 0;
}
