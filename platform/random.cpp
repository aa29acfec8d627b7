#include "platform/random.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace pc98 {
namespace {

std::mt19937& RandomEngine() {
  static std::mt19937 engine(0);
  return engine;
}

}  // namespace

void Randomize(double seed) {
  // The whole part of any seed, however large or not a number, gives a seed of 32 bits.
  double whole = std::isfinite(seed) ? std::fmod(std::trunc(seed), 4294967296.0) : 0;
  RandomEngine().seed(static_cast<uint32_t>(static_cast<int64_t>(whole)));
}

float Rnd() {
  // 24 random bits make a float below 1 exactly.
  return static_cast<float>(RandomEngine()() >> 8) / 16777216.0f;
}

}  // namespace pc98
