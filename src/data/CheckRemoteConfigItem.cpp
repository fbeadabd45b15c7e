/*
 * Registers the row component with the engine; its methods are in the header.
 */
#include "data/CheckRemoteConfigItem.h"

SW_REGISTER_COMPONENT(CheckRemoteConfigItem)
