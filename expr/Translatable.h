#pragma once
// Marks a literal text for the translation catalogue. The mark changes nothing: the text is
// translated where it is shown, so constant tables keep the original text as their data.

#define QM_TRANSLATABLE(text) text
