#pragma once
// Date stamps in the local time zone, read from the main run loop's clock.
#include <string>

class Time {
public:
    // The current date, "yyyy-MM-dd" (the `ts` of signed requests).
    static std::string getNowTime();
    // The current date and time, "yyyy-MM-dd HH:mm:ss".
    static std::string getTime();
};
