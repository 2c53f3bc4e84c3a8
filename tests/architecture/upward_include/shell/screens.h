// A file of the shell that includes the game below it: allowed.
#include "game/flow.h"
