/*
 * Both stamps come from kit::formatNow: one date only, one with seconds.
 */
#include "service/Time.h"

#include "kit/foundation/DateFormat.h"

std::string Time::getNowTime() { return kit::formatNow("yyyy-MM-dd"); }

std::string Time::getTime() { return kit::formatNow("yyyy-MM-dd HH:mm:ss"); }
