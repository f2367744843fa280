// The bottom layer reaching up: the check must find this include.
#include "high/High.h"
#include "low/Low.h"
