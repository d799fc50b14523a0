#pragma once
// The fixtures of the ready-made pictures, shared with the other families.
#include "../support/fx_picture_support.h"
