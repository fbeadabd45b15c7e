/*
 * Registers SetLocalization as a component; its behaviour comes from the base class.
 */
#include "data/SetLocalization.h"

SW_REGISTER_COMPONENT(SetLocalization)
