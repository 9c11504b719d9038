// The game's windows, which the forms layer below them does not know.
#include <screens/form1.h>
