// A core header that reaches for the display: the include check must refuse it.
#pragma once

#include <xcb/xcb.h>
