// The built-in functions' own arithmetic: one case per table index. Arg1 is in result_ when a
// case starts; further arguments are read by the case itself.

#include "expr/BuiltinFunctionTable.h"
#include "expr/ParserBaseObj.h"
#include "platform/CheckedMath.h"

#include <type_traits>

template <typename T>
void ParserBaseObj<T>::RunFunction(unsigned char index) {
    constexpr bool complex = !std::is_same<T, double>::value;
    const double a = RealPart(result_);
    const double b = ImagPart(result_);
    switch (index) {
        case BiRE: result_ = MakeValue(a, 0.0); break;
        case BiIM: result_ = MakeValue(b, 0.0); break;
        case BiABS:
        case BiCAB: result_ = MakeValue(Magnitude(result_), 0.0); break;
        case BiSQR: result_ = MakeValue(a * a - b * b, 2.0 * a * b); break;
        case BiSIN:
            result_ = complex ? MakeValue(CheckedSin(a) * CheckedCosh(b), CheckedCos(a) * CheckedSinh(b))
                              : MakeValue(CheckedSin(a), 0.0);
            break;
        case BiCOS:
            result_ = complex ? MakeValue(CheckedCos(a) * CheckedCosh(b), -CheckedSin(a) * CheckedSinh(b))
                              : MakeValue(CheckedCos(a), 0.0);
            break;
        case BiEXP:
        case BiCEX:
            result_ = complex ? MakeValue(CheckedExp(a) * CheckedCos(b), CheckedExp(a) * CheckedSin(b))
                              : MakeValue(CheckedExp(a), 0.0);
            break;
        case BiLN:
            result_ = complex ? MakeValue(CheckedLog(Magnitude(result_)), CheckedAtan2(b, a))
                              : MakeValue(CheckedLog(a), 0.0);
            break;
        case BiSQT:
        case BiSQRT:
            if (complex) {
                double r = CheckedSqrt(Magnitude(result_));
                double phi = a == 0.0 && b == 0.0 ? 0.0 : CheckedAtan2(b, a) / 2.0;
                result_ = MakeValue(r * CheckedCos(phi), r * CheckedSin(phi));
            } else {
                result_ = MakeValue(CheckedSqrt(a), 0.0);
            }
            break;
        case BiCPX: {
            ScanFurtherArgument();
            result_ = MakeValue(a, RealPart(result_));
            break;
        }
        case BiMAX:
        case BiMIN: {
            T first = result_;
            ScanFurtherArgument();
            bool max = index == BiMAX;
            auto pick = [max](double p, double q) { return (max ? p > q : p < q) ? p : q; };
            result_ = MakeValue(pick(RealPart(first), RealPart(result_)), pick(ImagPart(first), ImagPart(result_)));
            break;
        }
        case BiIF:
            if (b != 0.0) Throw(102);
            if (StartsWithListSeparator(text_ + position_)) position_ += ListSeparatorLength();
            if (a > 0.0) {
                ScanSum();
                if (StartsWithListSeparator(text_ + position_)) position_ += ListSeparatorLength();
                SkipArgumentsTo(L')');
                if (text_[position_] == L')') {
                    ++position_;
                    --bracketDepth_;
                }
            } else {
                SkipArgumentsTo(ListSeparatorText()[0]);
                ScanFurtherArgument();
            }
            break;
        default: Throw(104);
    }
}

template void ParserBaseObj<double>::RunFunction(unsigned char);
template void ParserBaseObj<std::complex<double> >::RunFunction(unsigned char);
