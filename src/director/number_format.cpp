#include "director/number_format.h"

#include <cmath>

std::string FormatGrouped(double value) {
  if (!std::isfinite(value)) return "0";
  double rounded = std::round(value);  // halves away from zero
  bool negative = rounded < 0;
  // Past 1e18 a long long cannot hold it; no score gets anywhere near.
  long long whole = static_cast<long long>(std::fabs(rounded) < 1e18 ? std::fabs(rounded) : 1e18);
  std::string digits = std::to_string(whole);
  std::string out;
  int lead = static_cast<int>(digits.size()) % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (static_cast<int>(i) - lead) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative && whole != 0 ? "-" + out : out;
}
