/*
 * Builds the DataType metadata table on first use, in list order, with one shared sort priority
 * and empty display names.
 */
#include "data/DataType.h"

const std::vector<EnumMember>& EnumMetadata<DataType>::Members() {
    static const std::vector<EnumMember> members = {
#define STACKWICH_DATA_TYPE_ENTRY(key, defaultValue) \
    {#key, DefaultValueAttribute(defaultValue, kSortPriority, "")},
        STACKWICH_DATA_TYPES(STACKWICH_DATA_TYPE_ENTRY)
#undef STACKWICH_DATA_TYPE_ENTRY
    };
    return members;
}
