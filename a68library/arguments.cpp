// Where main leaves its arguments for the operating-system services.
#include "a68library/Asupport/frames.h"

A68_INT program_argc;
char** program_argv;
