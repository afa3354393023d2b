#pragma once
// Separated records: a builder that joins fields with a separator and a
// tokenizer that splits them again. Inside a field ":" is stored as U+00AE,
// CR as "&r" and LF as "&n", so a record never holds a colon or a line end
// of its own data; the tokenizer undoes these escapes.
//
// Every instance builds its record in one process-wide record buffer and
// assembles tokens in one process-wide token buffer. Both grow as needed, so
// no record or token is ever cut, and neither shrinks, so building and
// tokenizing stop allocating once they have seen their largest text. Only one
// record may be under construction at a time, by any instance; tokenizing is
// bound to the instance and may be interleaved.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <string_view>

class CDorSubStr {
public:
    // Separator ":", not tokenizing, writing from the start of the record buffer.
    CDorSubStr();

    // Starts a record whose fields are joined by the text (not copied: it must
    // outlive the record; null counts as an empty separator).
    void AddInit(LPCTSTR separator);
    // Starts a record whose fields are joined by one character.
    void AddInit(TCHAR separator);
    // Appends the field with its escapes and a separator; null appends nothing.
    void Add(LPCTSTR field);
    // Appends the number as "%d".
    void Add(int value);
    // Appends the number as "%g", written with a decimal point whatever the locale; zero as "0".
    void Add(const double& value);
    // Ends the record: drops the separator after the last field, hands the
    // record to the target and frees the record buffer for the next record.
    void AddEnd(CString& target);

    // Starts tokenizing the text (not copied: it must stay unchanged while
    // tokens are read). False when it is null, empty or starts with a line end;
    // the instance then has nothing to read.
    BOOL Init(LPCTSTR text, TCHAR separator = u':');
    // The same with a separator text (not copied; null or empty never ends a token).
    BOOL Init(LPCTSTR text, LPCTSTR separator);

    // The next token, escapes undone. Answers whether the read position still
    // stands on a character afterwards (a line end counts); after the end the
    // token is empty and the answer false. A line end (LF or CR LF) ends a
    // token without being consumed, so every token after it is empty.
    BOOL Get(CString& target);
    // The next token read as a number; an empty token leaves the target
    // unchanged, or sets 0 when force is set. Text without a leading number reads as 0.
    BOOL Get(int& target, bool force = false);
    // Accepts a decimal comma as well as a point and rounds to 10 decimals;
    // "nan" and "inf" are no finite number and read as 0.
    BOOL Get(double& target, bool force = false);
    // True when the token's leading integer is not 0; an empty token gives false.
    BOOL Get(bool& target, bool force = false);

    // True when the read position stands on a line end (LF or CR LF).
    bool AtLineEnd() const;
    // The text not yet read (empty when not tokenizing).
    std::u16string_view Remainder() const;

    // Releases the shared record and token buffers (for tests).
    static void resetForTests();

private:
    // Reads the next token into the shared token buffer.
    BOOL readToken();
    void appendEscaped(std::u16string_view field);
    void appendNumberText(const char* text, std::size_t length);
    void appendSeparator();
    std::u16string_view separatorView() const;

    // Where the next field goes in the shared record buffer.
    std::size_t m_write = 0;
    // The text being tokenized; m_read is null before Init.
    const char16_t* m_read = nullptr;
    const char16_t* m_end = nullptr;
    TCHAR m_sepChar = u':';
    LPCTSTR m_sepText = nullptr;
    int m_sepLength = 1;
};
