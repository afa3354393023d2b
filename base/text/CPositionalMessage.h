#pragma once
// Messages whose arguments are named by number, so a translation may order
// them freely: "1!%s" is argument 1 as text, "2!%5.2f" argument 2 as a number.
// A placeholder is a digit 1 to 8, "!%", digits and dots, and one conversion
// of "cCdfgisSuxX"; flags end the parsing and leave the rest of the text as it is.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>

// Variant type codes of a message argument.
enum class MessageArgType : WORD {
    None = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    I1 = 16,
    UI1 = 17,
    UI2 = 18,
    UI4 = 19,
    Int = 22,
    UInt = 23,
    WideText = 31,
};

// One argument, in the field order the host passes it.
struct CMessageArg {
    WORD type = static_cast<WORD>(MessageArgType::None);
    WORD reserved[3] = {};
    // The number in the width and kind the type names, from the first byte.
    BYTE value[8] = {};
    // Set by the formatter: the placeholder found for this slot and its text.
    CString placeholder;
    CString formatted;
    // The text when the type is WideText; not owned.
    LPCTSTR text = nullptr;
};

class CPositionalMessage {
public:
    static constexpr int kSlots = 8;

    explicit CPositionalMessage(LPCTSTR text);
    // Slot 0 to 7 (argument 1 to 8); other indices are ignored.
    void setArg(int slot, const CMessageArg& arg);
    const CMessageArg& arg(int slot) const { return m_args[slot]; }

    // The text with every parsed placeholder replaced by its argument; an
    // argument that was not passed gives empty text. Without placeholders the
    // text is the printf format of argument 1 when it has exactly one
    // conversion fitting that argument's type; otherwise it is the text as
    // it stands, "%%" shown as "%".
    CString format();

private:
    CString m_text;
    std::array<CMessageArg, kSlots> m_args;
};

// Formats the text with one argument (the others are not passed) into out and answers out.
CString& formatPositionalMessage(CString& out, LPCTSTR text, CMessageArg arg);
