/*
 * Registers the component, which has no behaviour beyond its toggle reference.
 */
#include "ui/togleCtr.h"

SW_REGISTER_COMPONENT(togleCtr)
