/*
 * Reads one table entry from JSON by its kind: null gives an empty pointer, an object is read in
 * place, and a string names a settings asset to copy. Other kinds are reported as wrong.
 */
#include "data/LocalizationData.h"

#include <string>

#include "engine/content/Content.h"

void sw::JsonReader<std::shared_ptr<const LocalizationDataBase>>::Read(
    std::shared_ptr<const LocalizationDataBase>& out, const Json& j, ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    if (j.is_object()) {
        // Filled as a mutable object first, because `out` can only point to a const one.
        auto entry = std::make_shared<LocalizationData>();
        JsonReader<LocalizationData>::Read(*entry, j, ctx);
        out = std::move(entry);
        return;
    }
    if (!j.is_string()) detail::WrongKind(j, "an entry, the name of an entry asset or null", ctx);
    const std::string name = j.get<std::string>();
    const LocalizationData* asset = Content::Settings<LocalizationData>(name);
    if (!asset) ctx.Fail("cannot load the entry asset \"" + name + "\"");
    // A copy: the settings cache may be cleared while the label lives.
    out = std::make_shared<LocalizationData>(*asset);
}
