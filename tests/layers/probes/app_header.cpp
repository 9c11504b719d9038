// The program's start, which no layer may include.
#include "app/desktop_identity.h"
