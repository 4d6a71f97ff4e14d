// The one place where the evaluator hands built-in functions their arguments: Arg1 is in
// result_ when RunFunction starts; functions of several arguments read the others here.

#include "expr/BuiltinMath.h"
#include "expr/BuiltinsFor.h"
#include "expr/ParserBaseObj.h"

// Computes one built-in from the argument already in result_ and leaves the value there for the
// evaluator. One-argument functions go straight to Unary, while the others first read on through
// the text, which moves position_ and overwrites result_. IF takes its own path through
// RunCondition, since it must evaluate just one of its branches. A refused argument ends in Throw
// before result_ receives a value.
template <typename T>
void ParserBaseObj<T>::RunFunction(unsigned char index) {
    using Builtins = BuiltinsFor<T>;
    BuiltinIndex builtin = static_cast<BuiltinIndex>(index);
    typename Builtins::Result result;
    switch (builtin) {
        case BiIF: RunCondition(); return;
        case BiCPA: {
            int depth = bracketDepth_;
            T chain = result_;
            // Folds from the left: three arguments a, b, c give Parallel(Parallel(a, b), c). Once
            // the closing bracket has changed bracketDepth_, a separator that follows belongs to
            // an enclosing call, so the depth is compared first.
            do {
                ScanFurtherArgument();
                result = Builtins::Parallel(chain, result_);
                if (result.Refused()) Throw(result.Error);
                chain = result.Value;
            } while (bracketDepth_ == depth && StartsWithListSeparator(text_ + position_));
            result_ = chain;
            return;
        }
        case BiXCF:
        case BiXLF:
            if (!StartsWithListSeparator(text_ + position_)) Throw(102);
            [[fallthrough]];
        case BiCPX:
        case BiMAX:
        case BiMIN:
        case BiCDV: {
            // Saved because scanning the next argument overwrites result_.
            T first = result_;
            ScanFurtherArgument();
            result = Builtins::Binary(builtin, first, result_);
            break;
        }
        default: result = Builtins::Unary(builtin, result_, x_); break;
    }
    if (result.Refused()) Throw(result.Error);
    result_ = result.Value;
    if (BuiltinReadsX(builtin)) MarkRunning();
}

// IF(condition, taken when above 0, taken otherwise): the branch not taken is stepped over.
template <typename T>
void ParserBaseObj<T>::RunCondition() {
    BuiltinResult<bool> condition = BuiltinsFor<T>::Condition(result_);
    if (condition.Refused()) Throw(condition.Error);
    if (StartsWithListSeparator(text_ + position_)) position_ += ListSeparatorLength();
    if (condition.Value) {
        ScanSum();
        if (StartsWithListSeparator(text_ + position_)) position_ += ListSeparatorLength();
        SkipArgumentsTo(L')');
        // This path ends without ScanFurtherArgument, so the closing bracket is consumed and the
        // depth lowered here.
        if (text_[position_] == L')') {
            ++position_;
            --bracketDepth_;
        }
    } else {
        SkipArgumentsTo(ListSeparatorText()[0]);
        ScanFurtherArgument();
    }
}

template void ParserBaseObj<double>::RunFunction(unsigned char);
template void ParserBaseObj<std::complex<double> >::RunFunction(unsigned char);
template void ParserBaseObj<double>::RunCondition();
template void ParserBaseObj<std::complex<double> >::RunCondition();
