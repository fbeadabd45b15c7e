/*
 * Picks a reminder's text for the player's language and reads such reminders from JSON. Message
 * takes the current language and relies on MessageFor for the lookup and its fallback. The reader
 * accepts either an inline record or an asset name, which it resolves through the settings content
 * and copies.
 */
#include "services/LocalPushMessage.h"

#include "data/StaticValues.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace {

// Set while an asset named in a field is read: that asset must be a record, so a name that
// leads back to itself fails instead of recursing.
bool g_readingNamedAsset = false;

}  // namespace

// The first matching entry wins, even if its message is empty. With English and French authored
// and English as default, Korean finds nothing in the first loop and gets the English text from
// the second. The pointer leads into configs, so it is valid only while that vector is unchanged.
const std::string* LocalPushMessage::MessageFor(sw::SystemLanguage language) const {
    for (const auto& config : configs)
        if (config.language == language) return &config.message;
    for (const auto& config : configs)
        if (config.language == defaultLanguage) return &config.message;
    return nullptr;
}

std::string LocalPushMessage::Message() const {
    const sw::SystemLanguage language = StaticValues::CurrentLanguage();
    if (const std::string* message = MessageFor(language)) return *message;
    sw::Log::Warning(std::string("LocalPushMessage \"") + title + "\": no message for " +
                     sw::EnumToString(language) + " nor for its default language " +
                     sw::EnumToString(defaultLanguage));
    return {};
}

void sw::JsonReader<LocalPushMessage>::Read(LocalPushMessage& out, const sw::Json& j,
                                            sw::ReadContext& ctx) {
    if (j.is_object()) {
        // Resets first, so fields absent from the record get their defaults and not values left
        // over in out.
        out = LocalPushMessage{};
        sw::ReadFieldsInto(&out, sw::FieldsOf<LocalPushMessage>(), j, ctx, "record");
        return;
    }
    if (!j.is_string()) sw::detail::WrongKind(j, "a message asset name or a record", ctx);
    if (g_readingNamedAsset) ctx.Fail("a message asset must be a record, not another name");
    const std::string name = j.get<std::string>();
    // Loading the asset may come back into this reader; the flag makes a string met there fail at
    // the check above.
    g_readingNamedAsset = true;
    const LocalPushMessage* asset = sw::Content::Settings<LocalPushMessage>(name);
    g_readingNamedAsset = false;
    if (!asset) ctx.Fail("message asset \"" + name + "\" cannot be read");
    out = *asset;
}
