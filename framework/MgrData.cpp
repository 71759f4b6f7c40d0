#include "framework/MgrData.h"

TOYCLAW_REGISTER(MgrData);
