// The systems' code, which only the program reaches.
#include <platform/platform.h>
