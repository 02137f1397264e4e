// How many lamp channels the step records of a model drive: now a column of
// the model table.
#pragma once
#include "display/models.h"
