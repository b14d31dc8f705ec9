// Binomial coefficients in exact integer arithmetic, as the reference the answers are
// checked against.
#pragma once

#include <string>
#include <vector>

// The decimal digits of C(n, k) for every 0 <= k <= n <= maxN, from Pascal's triangle:
// result[n][k]. Slow and obviously right: additions of whole numbers only.
std::vector<std::vector<std::string>> exactBinomials(int maxN);
