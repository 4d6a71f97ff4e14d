#pragma once
// Whether an expression is zero once the solver has simplified it: what a division or a
// multiplication of both sides by it would do is decided on the expression alone.

class ParserObj;

// Readable text optimised as the interactive "Optimize" does it: "0", "(2-2)" and
// "([a]-[a])" are zero, "[a]", "[a]-[b]" and "1/(2-2)" are not; text the solver cannot read
// is not zero. Touches no window and no shared state, so any thread may ask.
bool TermIsZero(const wchar_t* readable, ParserObj& parser);
