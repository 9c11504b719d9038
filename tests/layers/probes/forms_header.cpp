// The forms layer, for the game's windows and the program.
#include <screens/forms/twips.h>
