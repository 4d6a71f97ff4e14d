// Powers by products must give exactly pow's value wherever they are used.

#include "expr/ProductPower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The exponent is read at run time, so the compiler cannot turn pow into a product itself.
volatile double two = 2.0, three = 3.0;

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Random doubles of every sign and binade around the range the products cover, with the
// cases a sweep meets: small integers, halves, powers of two and their neighbours.
std::vector<double> Bases(std::size_t n) {
    std::mt19937_64 random(20261215);
    std::vector<double> bases;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t mantissa = random() & 0x000FFFFFFFFFFFFFULL;
        std::uint64_t exponent = 1023 - 270 + random() % 540;
        std::uint64_t bits = (exponent << 52) | mantissa | (random() & 1 ? 0x8000000000000000ULL : 0);
        bases.push_back(product_power::FromBits(bits));
    }
    for (int k = -2000; k <= 2000; ++k) {
        bases.push_back(k);
        bases.push_back(k + 0.5);
        bases.push_back(k / 1000.0);
    }
    for (int e = -260; e <= 260; ++e) {
        double p = std::ldexp(1.0, e);
        for (double b : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e308), -p}) bases.push_back(b);
    }
    for (double b : {0.0, -0.0, 1e-320, -1e-310, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) bases.push_back(b);
    return bases;
}

TEST(ProductPower, AgreesWithPowWhereverItIsUsed) {
    std::vector<double> bases = Bases(2000000);
    std::vector<double> complexBases;  // as the complex evaluator keeps them: real, imaginary
    for (double b : bases) complexBases.insert(complexBases.end(), {b, 0.0});
    for (int power : {2, 3}) {
        double exponent = power == 2 ? two : three;
        for (std::size_t step : {1u, 2u}) {
            const std::vector<double>& in = step == 1 ? bases : complexBases;
            std::vector<double> results(bases.size());
            std::vector<unsigned> byPow(bases.size());
            std::size_t left =
                product_power::PowersByProducts(power, in.data(), step, bases.size(), results.data(), byPow.data());
            ASSERT_LT(left, bases.size() / 3) << "the products should serve most points";
            std::size_t next = 0;
            for (std::size_t i = 0; i < bases.size(); ++i) {
                if (next < left && byPow[next] == i) {
                    ++next;
                    continue;
                }
                ASSERT_TRUE(Same(results[i], std::pow(bases[i], exponent)))
                    << bases[i] << "^" << power << ": " << results[i] << " against " << std::pow(bases[i], exponent);
            }
            EXPECT_EQ(next, left) << "the points left to pow are listed in order";
        }
    }
}

// The products are refused where pow might round the other way: near halfway, where the cheap
// product differs from pow.
TEST(ProductPower, PointsNearHalfwayAreLeftToPow) {
    std::mt19937_64 random(7);
    std::size_t halfway = 0;
    for (int i = 0; i < 1000000 && halfway < 1000; ++i) {
        double x = 1.0 + std::ldexp(static_cast<double>(random() >> 12), -52);
        double square = x * x;
        double low = std::fma(x, x, -square);
        double ulp = std::nextafter(square, 4.0) - square;
        if (std::fabs(low) < 0.45 * ulp) continue;
        ++halfway;
        double result;
        EXPECT_FALSE(product_power::Square(x, result)) << x;
    }
    EXPECT_EQ(halfway, 1000u);
}

}  // namespace
