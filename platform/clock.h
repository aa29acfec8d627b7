// Time: waiting, the date and the time of day.
#pragma once

namespace pc98 {

// Lets ms milliseconds pass.
void Sleep(int ms);

// Local date and time.
struct DateTime {
  int year, month, day, hour, minute, second;
};
DateTime Now();
// Seconds since midnight, with fractions (BASIC's TIMER).
double SecondsSinceMidnight();

}  // namespace pc98
