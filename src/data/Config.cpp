/*
 * Builds the metadata table of the tuning keys on the first call, expanding the key list into one
 * row per key in enum order.
 */
#include "data/Config.h"

const std::vector<EnumMember>& EnumMetadata<Config>::Members() {
    static const std::vector<EnumMember> members = {
#define STACKWICH_CONFIG_ENTRY(key, defaultValue, sortPriority, displayName) \
    {#key, DefaultValueAttribute(defaultValue, sortPriority, displayName)},
        STACKWICH_CONFIG_KEYS(STACKWICH_CONFIG_ENTRY)
#undef STACKWICH_CONFIG_ENTRY
    };
    return members;
}
