// A system's own code, which the layers it adds to keep to themselves.
#include <platform/x11/display_platform.h>
