// The random generator.
#pragma once

namespace pc98 {

// The random generator: values from 0 up to but excluding 1.
void Randomize(double seed);
float Rnd();

}  // namespace pc98
