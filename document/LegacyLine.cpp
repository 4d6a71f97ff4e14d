/*
 * Cuts a line into key, number and value, and converts the value on request. Split does no
 * checking, so each key's handler decides whether the number and value make sense.
 */
#include "document/LegacyLine.h"

#include "expr/WideText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

}  // namespace

LegacyLine LegacyLine::Split(const std::string& line) {
    LegacyLine result;
    // "XMin_#1: 2.5" gives the key "XMin_#", the number 1 and the value " 2.5".
    result.Key = line.substr(0, line.find_first_of(" 0123456789:"));
    const std::size_t mark = line.find_first_of("0123456789:");
    if (mark != std::string::npos) {
        if (line[mark] == ':') {
            result.Number = NoNumber;
        } else {
            long long n = 0;
            // Capping after each digit keeps the sum within 64 bits however many digits follow.
            for (std::size_t i = mark; i < line.size() && IsDigitByte(line[i]); ++i)
                n = std::min<long long>(n * 10 + (line[i] - '0'), INT_MAX);
            result.Number = static_cast<int>(n);
        }
    }
    const std::size_t colon = line.find(':');
    result.HasColon = colon != std::string::npos;
    result.Value = result.HasColon ? line.substr(colon + 1) : line;
    return result;
}

int32_t LegacyLine::Integer() const {
    const long long n = std::strtoll(Value.c_str(), nullptr, 10);
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(n);
}

uint32_t LegacyLine::Bits() const {
    // Unlike Integer, this keeps values above INT32_MAX: 4294967295 stays 0xFFFFFFFF.
    return static_cast<uint32_t>(std::strtoll(Value.c_str(), nullptr, 10));
}

ZTPStr LegacyLine::Text() const { return MultiByteToWide(Value.c_str()); }

void LegacyLine::CopyFace(FixedText& target) const { SetFixedText(target, Text().c_str()); }
