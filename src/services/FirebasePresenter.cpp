/*
 * Registers the presenter component that FirebaseController finds or adds on demand.
 */
#include "services/FirebasePresenter.h"

SW_REGISTER_COMPONENT(FirebasePresenter)
