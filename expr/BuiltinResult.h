#pragma once
// What a built-in function gives back: its value, or the evaluator's error code with which it
// refuses its arguments. Math-library errors are not refusals: the checked math calls leave
// them in LastMathError for the evaluator's next check.

enum BuiltinRefusal : int {
    BuiltinAccepted = 0,
    BuiltinOverflow = 101,
    BuiltinValueInvalid = 102,
    BuiltinDivisionByZero = 103,
    BuiltinUnknownFunction = 104,
    BuiltinNotReal = 117,
};

template <typename T>
struct BuiltinResult {
    T Value{};
    int Error = BuiltinAccepted;

    BuiltinResult() = default;
    BuiltinResult(T value) : Value(value) {}  // NOLINT: a value is an accepted result

    static BuiltinResult Refuse(int code) {
        BuiltinResult result;
        result.Error = code;
        return result;
    }
    bool Refused() const { return Error != BuiltinAccepted; }
};
