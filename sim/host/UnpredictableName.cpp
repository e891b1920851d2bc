/*
 * Appends ten characters from kLetters chosen by std::random_device; sizeof counts the terminator,
 * hence the minus one.
 */
#include "sim/host/UnpredictableName.h"

#include <random>

namespace simhost {

std::string UnpredictableName(const std::string& prefix) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = prefix;
  for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
  return name;
}

}  // namespace simhost
