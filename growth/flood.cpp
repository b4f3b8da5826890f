#include "city/grid.h"
