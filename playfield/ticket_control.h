#pragma once
// TicketControl: the ticket pickup. Whatever enters its trigger takes it and counts the ticket.
//
// Only the declaration is here so far; the behaviour is to come.
#include "engine/core/component.h"

namespace cf {

class TicketControl : public Component {};

}  // namespace cf
