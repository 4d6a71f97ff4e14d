#pragma once
// The vocabulary of the expression language: one constant entry for every built-in function,
// constant, variable and operator. An entry's index is its identity in compiled terms, the
// function catalogue, the spreadsheet export and the solver, so indexes and texts never change.

#include <cstddef>

struct BuiltinFunctionRec {
    const wchar_t* Name;             // upper case as listed; terms may use any case
    const wchar_t* InverseName;      // the function that undoes this one, or empty
    const wchar_t* SpreadsheetName;  // "ERROR" when there is none, "$" for a variable
    unsigned char ArgCount;          // 0 for constants, variables and operators
    unsigned char Category;          // a FunctionCategory; 0 only in the empty entry
    const wchar_t* HelpText;         // untranslated; the catalogue translates it when shown
};

// Indexes of the entries. Entries 1 to 63 are grouped by name length (see BuiltinNameStart).
enum BuiltinIndex : unsigned char {
    BiEmpty = 0,
    // one letter
    BiX, BiF, BiT, BiW, BiJ, BiY, BiE, BiS, BiD,
    // two letters
    BiPI, BiHI, BiIM, BiRE, BiDB, BiLN, BiXC, BiXL, BiIF,
    // three letters
    BiCPX, BiCDV, BiCPA, BiMAX, BiMIN, BiLOG, BiSIN, BiCOS, BiTAN, BiEXP,
    BiSQT, BiSQR, BiABS, BiFAC, BiSGN, BiODD, BiINT, BiCXC, BiCXL, BiVAL,
    BiCEX, BiCAB, BiCTI, BiCAN, BiRAD, BiDEG, BiXCF, BiXLF, BiANG, BiAVG,
    // four letters
    BiASIN, BiACOS, BiATAN, BiSINH, BiCOSH, BiTANH, BiSQRT, BiDIFF,
    // six letters
    BiARSINH, BiARCOSH, BiARTANH, BiPOLDEG, BiPOLRAD, BiKRTDEG, BiKRTRAD,
    // operators
    BiPlus, BiMinus, BiTimes, BiDivide, BiFractionStroke, BiParallel, BiPower,
    BiOpenBracket, BiCloseBracket, BiEqual, BiNotEqual, BiLessEqual, BiGreaterEqual,
    BiLess, BiGreater,

    BuiltinCount,                           // 79
    BuiltinLastName = BiKRTRAD,             // 63: entries above are operators, not found by name
    BuiltinFirstOperator = BiPlus,          // 64
    BuiltinNone = 255                       // "no entry" wherever an index travels in one byte
};

// Catalogue categories. No entry has category 0 (every entry and label) or 2 (the labels,
// which the catalogue gathers from the editor).
enum FunctionCategory : unsigned char {
    CategoryAll,
    CategoryGeneral,
    CategoryLabels,
    CategoryComplex,
    CategoryConstants,
    CategoryVariables,
    CategoryObsolete,
    CategoryOperators,
    CategoryConversion,
    CategoryAngular,
    FunctionCategoryCount
};

constexpr std::size_t BuiltinMaxNameLength = 6;

extern const BuiltinFunctionRec BuiltinFunctionTable[BuiltinCount];

// Indexed by name length L (0 to 6): the names of length L are the entries
// BuiltinNameStart[L] + 1 to BuiltinNameStart[L] + BuiltinNamesPerLength[L].
extern const unsigned char BuiltinNamesPerLength[BuiltinMaxNameLength + 1];
extern const unsigned char BuiltinNameStart[BuiltinMaxNameLength + 1];

struct FunctionCategoryRec {
    const wchar_t* Name;
    const wchar_t* Description;
};

// Untranslated, by category number.
extern const FunctionCategoryRec FunctionCategoryTexts[FunctionCategoryCount];
// What the catalogue shows for a label of a function line.
extern const wchar_t* const LabelHelpText;
