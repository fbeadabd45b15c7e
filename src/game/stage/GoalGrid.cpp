/*
 * Registers the goal block's component, which holds references and has no behaviour.
 */
#include "game/stage/GoalGrid.h"

SW_REGISTER_COMPONENT(GoalGrid)
