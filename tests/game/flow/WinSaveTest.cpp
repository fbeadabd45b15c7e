#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "data/ConfigData.h"
#include "data/Data.h"

namespace {

// What the store's file holds (committed), as a kill at that moment would leave it.
struct Committed {
    int level = 1;
    int coins = 0;
    int gauge = 0;
    int skins = 1;
    // PlayCount of every level, as stored.
    std::map<int, int> plays;

    int Plays(int of) const {
        const auto it = plays.find(of);
        return it == plays.end() ? 0 : it->second;
    }
    auto Key() const { return std::tie(level, coins, gauge, skins, plays); }
    bool operator==(const Committed& o) const { return Key() == o.Key(); }
};

class WinSaveTest : public FlowTestWorld {
protected:
    WinSaveTest() {
        EXPECT_EQ(sqlite3_open_v2(storePath().c_str(), &reader_, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
    }
    ~WinSaveTest() override { sqlite3_close(reader_); }

    Committed Read() const {
        Committed c;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(reader_, "SELECT key, value FROM prefs", -1, &stmt, nullptr) !=
            SQLITE_OK)
            return c;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const unsigned char* text = sqlite3_column_text(stmt, 1);
            const std::string value = text ? reinterpret_cast<const char*>(text) : "";
            if (key == "CurrentLevel") c.level = sqlite3_column_int(stmt, 1);
            if (key == "Coin") c.coins = sqlite3_column_int(stmt, 1);
            if (key == "MysteriousPercent") c.gauge = sqlite3_column_int(stmt, 1);
            if (key == "HaveSkin")
                c.skins = static_cast<int>(nlohmann::json::parse(value)["HaveSkin"].size());
            if (key.rfind("HCG.PlayData", 0) == 0 && key.find(".corrupt") == std::string::npos) {
                const nlohmann::json record = nlohmann::json::parse(value);
                for (const auto& d : record["details"])
                    c.plays[d["Level"].get<int>()] = d["PlayCount"].get<int>();
            }
        }
        sqlite3_finalize(stmt);
        return c;
    }

    // Plays `levels` cleared levels and returns every committed state seen after a frame.
    std::vector<Committed> PlayWatching(int levels, int shopEveryLevels) {
        std::vector<Committed> seen{Read()};
        std::ostringstream out;
        HeadlessGame::ApplySeed(7);
        HeadlessGame game({.levels = levels,
                           .json = true,
                           .shopEveryLevels = shopEveryLevels,
                           .afterStep =
                               [&] {
                                   Committed now = Read();
                                   if (!(now == seen.back())) seen.push_back(now);
                                   return true;
                               }},
                          out);
        EXPECT_EQ(game.Play(), HeadlessGame::Result::Finished);
        return seen;
    }

    sqlite3* reader_ = nullptr;
};

// Killed at any frame of a won level, the store holds the state before the win or the whole
// state after it: the reward, the gauge, the play count and the next level arrive together.
TEST_F(WinSaveTest, AWonLevelIsStoredWhole) {
    struct Case {
        const char* name;
        bool roulette;
    };
    for (const Case c : {Case{"roulette: claim, decline, claim", true},
                         Case{"next button, with and without the advertisement", false}}) {
        SCOPED_TRACE(c.name);
        ConfigData::SetLocalValue(Config::EnableRouletteBonus, c.roulette);
        const std::vector<Committed> seen = PlayWatching(3, 0);
        int advances = 0;
        for (size_t i = 1; i < seen.size(); ++i) {
            const Committed& a = seen[i - 1];
            const Committed& b = seen[i];
            SCOPED_TRACE(i);
            if (b.level == a.level) {
                // A level start, a death or a secret skin claimed for a video: no coins and
                // no gauge without the level.
                EXPECT_EQ(b.coins, a.coins);
                EXPECT_EQ(b.gauge, a.gauge);
                EXPECT_LE(b.skins, a.skins + 1);
                continue;
            }
            ++advances;
            EXPECT_EQ(b.level, a.level + 1);
            EXPECT_GT(b.coins, a.coins) << "the reward comes with the level";
            EXPECT_NE(b.gauge, a.gauge) << "the gauge comes with the level";
            EXPECT_EQ(b.Plays(a.level), a.Plays(a.level) + 1) << "the play record too";
        }
        EXPECT_EQ(advances, 3);
    }
}

}  // namespace
