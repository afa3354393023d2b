#pragma once
// Picking and replacing the n-th field of a separated record. Fields are
// counted from 1; n below 1 names no field.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>

// The n-th token as the shared tokenizer reads it (escapes undone, a line end
// ends the record); empty when the text has fewer tokens. Restarts the shared tokenizer.
CString getNthToken(LPCTSTR text, int n, TCHAR separator);
// The same with a separator text.
CString getNthTokenSepString(LPCTSTR text, int n, LPCTSTR separator);
// Replaces the n-th field of the record, padding it with empty fields up to
// the n-th. Text from a line end on is not part of the record and stays as it is.
void replaceNthToken(CString& record, int n, TCHAR separator, LPCTSTR newText);

// The n-th field up to the next separator, line feed or the end, not
// unescaped, into out. 0 when the text is null, has fewer fields, or the
// field and its terminator do not fit in outSize units (out is then empty).
int substr(LPCTSTR text, int n, TCHAR separator, LPTSTR out, std::size_t outSize);
// The same into a string, which always holds the whole field.
int substr(LPCTSTR text, int n, TCHAR separator, CString& out);

// The n-th part split at the character, cut before the next separator, CR or
// LF; empty when the text has fewer parts.
CString getNthSubString(LPCTSTR text, int n, TCHAR separator);
// The n-th part of the text split at every occurrence of the separator text
// (left to right, no overlap); a line feed ending the last part is dropped.
// Empty when there are fewer parts; an empty separator leaves the text one part.
CString getNthRecord(LPCTSTR text, int n, LPCTSTR separator);

// x rounded half away from zero to n decimals (n may be negative, for tens
// and hundreds); zero, infinity and NaN stay as they are. A value
// too large to carry that many decimals is answered unchanged.
double roundToDecimals(double x, int n);

// The low byte of every unit, terminated, into target. Never writes more than
// targetSize bytes: a longer text is cut and the answer is false.
bool narrowString(char* target, std::size_t targetSize, LPCTSTR text);
// The same into a string.
void narrowString(CStringA& target, LPCTSTR text);
