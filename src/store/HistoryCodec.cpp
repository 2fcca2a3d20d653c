#include "store/HistoryCodec.h"
