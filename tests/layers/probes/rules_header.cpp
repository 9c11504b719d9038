// Any layer above the rules may include them.
#include <rules/game_state.h>
