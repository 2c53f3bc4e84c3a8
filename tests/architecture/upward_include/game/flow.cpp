// A file of the game that reaches up into the shell: the check must name it.
#include "game/flow.h"
#include "shell/screens.h"
