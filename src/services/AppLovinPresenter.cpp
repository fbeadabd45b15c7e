/*
 * Registers the presenter component; its one method is empty and inline.
 */
#include "services/AppLovinPresenter.h"

SW_REGISTER_COMPONENT(AppLovinPresenter)
