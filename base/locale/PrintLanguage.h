#pragma once
// The print-language bracket around the writing of CAD labels: inside it the
// material library's texts and the wordbook come in the print language.

#include "platform/core/WinTypes.h"

// Makes the print language current for the material library (dorMat100x32
// ordinal 181) and the wordbook; answers the guard argument unchanged.
DWORD_PTR pushPrintLanguage(DWORD_PTR guard);
// Returns both to their previous language (ordinal 182).
void popPrintLanguage();
