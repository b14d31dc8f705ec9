// How long a press takes, and how FloatToStr compares with the C library's exact
// conversion of the same values.
#include "calc/answer.h"
#include "calc/extended.h"
#include "calc/floattostr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Fields {
    std::u16string n, k;
};

std::u16string decimalText(int value) {
    const std::string ascii = std::to_string(value);
    return {ascii.begin(), ascii.end()};
}

// Every pair that gives an answer: 0 <= n <= 170, n - 170 <= k <= n.
const std::vector<Fields> &reachableFields() {
    static const std::vector<Fields> fields = [] {
        std::vector<Fields> all;
        for (int n = 0; n <= 170; ++n)
            for (int k = n - 170; k <= n; ++k)
                all.push_back({decimalText(n), decimalText(k)});
        return all;
    }();
    return fields;
}

const std::vector<vessmar::Extended> &reachableAnswers() {
    static const std::vector<vessmar::Extended> answers = [] {
        std::vector<vessmar::Extended> all;
        for (int n = 0; n <= 170; ++n)
            for (int k = n - 170; k <= n; ++k)
                all.push_back(vessmar::Extended::quotient(
                    vessmar::factorial(n),
                    vessmar::Extended::product(vessmar::factorial(k), vessmar::factorial(n - k))));
        return all;
    }();
    return answers;
}

// One calculation per iteration, cycling through every reachable pair.
void pressOverAllReachableAnswers(benchmark::State &state) {
    const auto &all = reachableFields();
    std::size_t next = 0;
    for (auto _ : state) {
        const Fields &fields = all[next];
        next = next + 1 == all.size() ? 0 : next + 1;
        vessmar::Calculation calculation = vessmar::calculate(fields.n, fields.k, {u','});
        benchmark::DoNotOptimize(calculation.text.data());
    }
}
BENCHMARK(pressOverAllReachableAnswers);

void floatToStrOfReachableAnswers(benchmark::State &state) {
    const auto &all = reachableAnswers();
    std::size_t next = 0;
    for (auto _ : state) {
        std::u16string text = vessmar::FloatToStr(all[next], {u','});
        benchmark::DoNotOptimize(text.data());
        next = next + 1 == all.size() ? 0 : next + 1;
    }
}
BENCHMARK(floatToStrOfReachableAnswers);

// The reference: glibc's exact conversion to 18 significant digits of the same values
// as 80-bit long doubles (only the first stage of FloatToStr, so a lower bound for it).
void snprintfLeOfReachableAnswers(benchmark::State &state) {
    std::vector<long double> values;
    for (const vessmar::Extended &q : reachableAnswers())
        values.push_back(std::ldexp(static_cast<long double>(q.significand()), q.exponent()));
    std::size_t next = 0;
    char text[64];
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "%.17Le", values[next]);
        benchmark::DoNotOptimize(text);
        next = next + 1 == values.size() ? 0 : next + 1;
    }
}
BENCHMARK(snprintfLeOfReachableAnswers);

} // namespace
