#pragma once
// Marks a literal text for the translation catalogue. The mark changes nothing: the text is
// translated where it is shown, so constant tables keep the original text as their data.
// A text split into pieces carries the L on its first piece only: the extraction reads a piece
// with the L as the end of the text.

#define QM_TRANSLATABLE(text) text
