/*
 * Registers the FoodPoint component; its data and reflection are in the header.
 */
#include "game/runner/FoodPoint.h"

SW_REGISTER_COMPONENT(FoodPoint)
