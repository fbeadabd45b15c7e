/*
 * Registers SphereCollider as a component; its shape and fields are in the header.
 */
#include "engine/physics/SphereCollider.h"

namespace sw {

SW_REGISTER_COMPONENT(SphereCollider)

}  // namespace sw
