// The forms layer, for the game's windows and the program.
#include <forms/twips.h>
