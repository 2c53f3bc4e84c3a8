#include "economy/ticket_event_manager.h"

namespace cf {

void TicketEventManager::ClickTicket(int /*index*/) {}

}  // namespace cf
