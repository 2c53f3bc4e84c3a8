#pragma once
// Fence: a fence of the field; struck by the ball before the first domino falls it plays the
// obstacle sound and vibrates the device.
//
// Only the declaration is here so far; the behaviour is to come.
#include "engine/core/component.h"

namespace cf {

class Fence : public Component {};

}  // namespace cf
