#pragma once
// The built-in functions of an arithmetic: BuiltinsFor<double> is RealBuiltins,
// BuiltinsFor<std::complex<double>> is ComplexBuiltins.

#include "expr/ComplexBuiltins.h"
#include "expr/RealBuiltins.h"

#include <type_traits>

template <typename T>
using BuiltinsFor = std::conditional_t<std::is_same_v<T, double>, RealBuiltins, ComplexBuiltins>;
