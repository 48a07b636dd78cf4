#pragma once
// Moved: the game context lives with the world so every subsystem can take it.
#include "world/game.h"
