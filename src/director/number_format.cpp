#include "director/number_format.h"

#include <charconv>
#include <cmath>

std::string FormatGrouped(double value) {
  if (!std::isfinite(value)) return "0";
  double rounded = std::round(value);  // halves away from zero
  bool negative = rounded < 0;
  // Past 1e18 a long long cannot hold it; no score gets anywhere near.
  long long whole = static_cast<long long>(std::fabs(rounded) < 1e18 ? std::fabs(rounded) : 1e18);
  // Made in place and handed over once: the score is shown anew on every kill.
  char digits[24];
  int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
  char out[40];
  int k = 0;
  if (negative && whole != 0) out[k++] = '-';
  int lead = n % 3;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (i - lead) % 3 == 0) out[k++] = ',';
    out[k++] = digits[i];
  }
  return std::string(out, static_cast<size_t>(k));
}
