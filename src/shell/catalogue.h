#pragma once
// Moved: the catalogue lives with the world.
#include "world/catalogue.h"
