#include "engine/physics/BoxCollider.h"

namespace sw {

SW_REGISTER_COMPONENT(BoxCollider)

}  // namespace sw
