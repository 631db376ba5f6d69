#pragma once

// The design's fonts live with the painting that the window and the command
// line share.
#include "report/Fonts.h"
