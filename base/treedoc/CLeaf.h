#pragma once
// A leaf of a tree document: a name and a value. The value is usually a
// separated record (CDorSubStr.h), which the field operations read and
// build; fields are numbered from 1. Field reads use the one shared
// tokenizer of dorSubStrUtil, so a read started on one leaf ends a read in
// progress on another.

#include "base/treedoc/CTreeItem.h"

namespace dzt::treedoc {
class TreeTextParser;
class VdiWriter;
} // namespace dzt::treedoc

class CLeaf : public CTreeItem {
public:
    // A non-empty value is stored unchanged when raw is set, otherwise as a record of that one
    // field with ":" as separator.
    explicit CLeaf(LPCTSTR name = nullptr, LPCTSTR value = nullptr, bool raw = false);
    ~CLeaf() override;

    int getType() const override { return kLeaf; }
    // Name, separator, value and CR LF, behind depth tabs.
    int getTextLength(int depth) const override;
    void writeText(LPTSTR& position, int depth, TCHAR separator) const override;
    // A leaf line: name up to the separator, the value up to the line end (CR LF or LF). With
    // "<" as separator (the angle form) the text up to "<" or the line end is the value and the
    // position stays on the character that ended it. The end of the text inside the name throws.
    void parse(LPCTSTR& position, TCHAR separator) override;
    // "- name : value" behind depth "|".
    void dump(int depth) const override;

    const CString& getValue() const { return m_value; }

    // Starts reading the fields; false when the value is empty or begins with a line end.
    bool startFields(TCHAR separator = u':') const;
    // Starts reading the fields; true when the value is not empty.
    bool hasField(TCHAR separator = u':') const;
    // Starts reading and reads the first field; false (out unchanged) when there is none.
    bool readField(CString& out, TCHAR separator = u':') const;
    // The same as a number; an empty field leaves out unless force is set.
    bool readIntField(int& out, TCHAR separator = u':', bool force = false) const;
    // The first field; empty when there is none.
    CString getField(TCHAR separator = u':') const;
    // The next field of the read in progress; false when no field follows it.
    static BOOL readNextField(CString& out);
    static BOOL readNextIntField(int& out, bool force = false);
    // Accepts a decimal comma and rounds to 10 decimals.
    static BOOL readNextDoubleField(double& out, bool force = false);

    // The n-th field; the default when the value is empty or a field before the n-th is missing.
    CString getTextField(int n, TCHAR separator, LPCTSTR defaultText) const;
    // The same read as a number; an empty n-th field reads as 0, not as the default.
    double getDoubleField(int n, TCHAR separator, double defaultValue) const;
    int getIntField(int n, TCHAR separator, int defaultValue) const;

    // Stores the text unchanged.
    void setValue(LPCTSTR text);
    // The value becomes a record of the one field, built with the separator.
    void setSingleField(LPCTSTR text, TCHAR separator = u':');
    // The record built so far with dorSubStrUtil becomes the value.
    void storeFields();
    // Replaces the n-th field (from 1); fields before and after keep their texts, missing fields
    // up to the n-th are added empty, and the record is written with ":" whatever it was read with.
    bool setField(int n, LPCTSTR text, TCHAR separator = u':');

private:
    friend class dzt::treedoc::TreeTextParser;

    CString m_value;
};
