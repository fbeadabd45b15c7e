/*
 * Registers the component that holds the fetch flag written by FirebaseController.
 */
#include "services/FirebaseModel.h"

SW_REGISTER_COMPONENT(FirebaseModel)
