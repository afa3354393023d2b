#pragma once
// The text operations that go with the formula evaluator: number texts,
// option lists separated by "|", fields between separators and trimmed
// number formatting.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// True for blanks, an optional "-", then only digits, "," and "." (a lone "-"
// counts); false for an empty text and any other character, trailing blanks included.
bool isNumberText(const CString& text);
// The index of the first token the text equals, or that the text begins with when
// it continues with a digit ("Grad12" finds "grad"); letters without regard to case;
// -1 for an empty text or no match.
int findOptionToken(const CString& options, const CString& text);
// The n-th token (from 0); false (out untouched) when the list ends before it.
bool getOptionToken(const CString& options, CString& out, int n);
// The n-th field (from 0) between ":"; empty when there are fewer separators.
void getColonField(const CString& text, CString& out, int n);
void getFieldBySeparator(const CString& text, CString& out, int n, TCHAR separator);
// "%.<d>f" of the value.
void formatDecimals(CString& out, double value, int decimals);
// "%.2f", trimmed.
void formatTwoDecimals(CString& out, float value);
void formatTwoDecimals(CString& out, double value);
// "%d", trimmed.
void formatInt(CString& out, int value);
// The text without its leading characters at or below U+0020 and without trailing blanks.
void assignTrimmed(CString& target, LPCTSTR text);
// A copy trimmed on both sides.
void assignTrimmedCopy(CString& target, const CString& text);
// Constructs an empty string in the storage.
void initEmptyString(void* storage);
