/*
 * Registers the iOS notification scheduler so the engine's component registry knows it.
 */
#include "services/LocalPushNotificationIos.h"

SW_REGISTER_COMPONENT(LocalPushNotificationIos)
