/*
 * Builds a sandwich's display name from its list of food kinds. GenerateName groups the list
 * through CreateFoodCountList, then appends a quality or size word, a heat word if there are
 * peppers, the remaining groups and a closing noun. It edits the groups between these steps, so
 * peppers are counted before they are erased and the merge comes before the listing loop.
 */
#include "game/results/SandwichNaming.h"

#include <algorithm>

#include "game/runner/FoodCatalogue.h"

std::vector<SandwichNaming::FoodCount> SandwichNaming::CreateFoodCountList(
    std::span<const FoodType> foodList) {
    std::vector<FoodCount> groups;
    for (FoodType type : foodList) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [type](const FoodCount& g) { return g.FoodType == type; });
        if (it == groups.end())
            groups.emplace_back(type);
        else
            ++it->Count;
    }
    // The naming loop compares neighbours, so equal counts must stand together to share one count
    // word.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const FoodCount& a, const FoodCount& b) { return a.Count > b.Count; });
    return groups;
}

std::string SandwichNaming::GenerateName(std::span<const FoodType> foodList, int32_t star,
                                         bool /*hot*/) {
    std::vector<FoodCount> groups = CreateFoodCountList(foodList);
    const auto bad = static_cast<size_t>(std::count_if(
        foodList.begin(), foodList.end(), [](FoodType t) { return FoodCatalogue::IsBad(t); }));

    std::string name;
    const auto separate = [&name] {
        if (!name.empty()) name += ' ';
    };

    // Integer division gives steps of five: 4 bad items pick index 0, 10 pick index 2. With a star
    // above 0 the size word is used despite bad items, so 12 items read 特大份.
    if (star == 0 && bad >= 1)
        name += badPrefixs[(bad / 5) % badPrefixs.size()];
    else
        name += sizePrefixs[(foodList.size() / 5) % sizePrefixs.size()];

    // Peppers only season the name; they are never listed as ingredients.
    size_t peppers = 0;
    bool anyPepper = false;
    for (const FoodCount& g : groups) {
        if (FoodCatalogue::IsHot(g.FoodType)) {
            anyPepper = true;
            peppers += static_cast<size_t>(g.Count);
        }
    }
    if (anyPepper) {
        separate();
        name += hotPrefixs[(peppers / 5) % hotPrefixs.size()];
        std::erase_if(groups, [](const FoodCount& g) { return FoodCatalogue::IsHot(g.FoodType); });
    }

    // Garbage and banana peel share a display name, so they are listed as one. The merged record
    // keeps its place: the list is deliberately not sorted again.
    const auto find = [&groups](FoodType type) {
        return std::find_if(groups.begin(), groups.end(),
                            [type](const FoodCount& g) { return g.FoodType == type; });
    };
    auto garbage = find(FoodType::GARBAGE);
    auto peel = find(FoodType::BANANA_PEEL);
    if (garbage != groups.end() && peel != groups.end()) {
        // The count is added before the erase, which invalidates iterators from the peel onward,
        // and garbage may stand behind it.
        garbage->Count += peel->Count;
        groups.erase(peel);
    }

    // No count equals -1, so the first group gets its count word. Counts 3, 1, 1 give "三层 A & B
    // C": the ampersand marks a change of count, and a repeated count adds just the name.
    int32_t previous = -1;
    for (const FoodCount& g : groups) {
        if (g.Count == previous) {
            separate();
            name += FoodCatalogue::GetName(g.FoodType);
            continue;
        }
        if (previous > 0) name += " &";
        const std::string_view word =
            countPrefixs[static_cast<size_t>(g.Count) % countPrefixs.size()];
        separate();
        name += word;
        if (!word.empty()) name += ' ';
        name += FoodCatalogue::GetName(g.FoodType);
        previous = g.Count;
    }

    name += " 三明治";
    return name;
}
