#pragma once
// The class library's standard exchanges beside CDataExchange: numbers of
// every width, the range and length checks, check boxes, radio groups, combo
// and list boxes. Numbers are written and read in the "C" form whatever the
// user's locale (only blanks may surround a number); a double shows 15, a
// float 6 significant digits. A failing save shows the class library's prompt
// (a string resource of the platform's module, found through the resource
// chain) and fails the exchange, leaving the member as it was.

#include "platform/afx/CDialog.h"

// The class library's prompt ids.
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 0xF115;
constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;
constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;

// The string resource as the prompt; a missing one shows an empty text and
// names the id on the debug output.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// The string resource with "%1" (and "%2") replaced by the arguments.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);

// int and UINT (DWORD is the same type here) are declared with CDataExchange.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
// 0..255; anything else shows AFX_IDP_PARSE_BYTE.
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// On save a longer text fails with AFX_IDP_PARSE_STRING_SIZE; on load the
// last prepared edit gets the limit.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// On save a value outside min..max (inclusive) fails with the range prompt of
// the last prepared control; on load nothing is checked.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);

// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; on load another value unchecks.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the group's first radio button (with WS_GROUP); the group runs to the
// next control with WS_GROUP. The index of the checked button, -1 for none; on
// load every button but that one is unchecked. A first control that is no
// radio button fails the exchange.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// The selected index, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Save: the edit's text, or the selected item's for a drop-down list ("" for
// none). Load: the first item beginning with the text (Exact: equal to it,
// without regard to case) is selected; with none the selection goes and a
// combo box with an edit shows the text.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Save: the selected item's text, "" for none. Load: the first item beginning
// with the text is selected, none when no item does.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);

namespace dzt::afx {

// The whole text of a window, however long.
CString windowText(HWND h);
// A number with only blanks and tabs around (a leading "+" allowed); false for
// anything else, out of range or not finite. out is untouched on false.
bool parseNumberText(const CString& text, long long& out);
bool parseNumberText(const CString& text, unsigned long long& out);
bool parseNumberText(const CString& text, double& out);

} // namespace dzt::afx
