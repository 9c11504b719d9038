// The program's start, which no layer may include.
#include "app/display_platform.h"
