// An outside library that the line of mid does not name: the check must find this.
#include <fontconfig/fontconfig.h>
#include "mid/Mid.h"
