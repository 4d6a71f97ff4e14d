/*
 * Fills results with squares or cubes block by block and collects the indexes of the points that
 * Square or Cube refuses, whose results the caller must replace by calling pow.
 */
#include "expr/ProductPower.h"

namespace product_power {

namespace {

template <int Power, std::size_t Step>
__attribute__((always_inline)) inline std::size_t Powers(const double* bases, std::size_t count, double* results,
                                                         unsigned* byPow) {
    unsigned char refused[256];
    std::size_t listed = 0;
    for (std::size_t first = 0; first < count; first += sizeof refused) {
        std::size_t n = count - first < sizeof refused ? count - first : sizeof refused;
        for (std::size_t i = 0; i < n; ++i) {
            double x = bases[(first + i) * Step];
            refused[i] = Power == 2 ? !Square(x, results[first + i]) : !Cube(x, results[first + i]);
        }
        for (std::size_t i = 0; i < n; ++i) {  // without a branch: most points are not listed
            // Writes each index but keeps it only if refused: flags 0, 1, 0, 1 leave 1 and 3 with
            // listed at 2. Even with nothing refused byPow[0] is written.
            byPow[listed] = static_cast<unsigned>(first + i);
            listed += refused[i];
        }
    }
    return listed;
}

}  // namespace

// Wider vectors where the processor has them; the values are the same either way.
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
__attribute__((target_clones("avx2", "default")))
#endif
std::size_t PowersByProducts(int power, const double* bases, std::size_t step, std::size_t count,
                             double* results, unsigned* byPow) {
    // Any step but 1 is read as 2, and any power but 2 as 3.
    if (step == 1)
        return power == 2 ? Powers<2, 1>(bases, count, results, byPow) : Powers<3, 1>(bases, count, results, byPow);
    return power == 2 ? Powers<2, 2>(bases, count, results, byPow) : Powers<3, 2>(bases, count, results, byPow);
}

}  // namespace product_power
