/*
 * Measures, writes, parses and dumps a name with its value, and reads or builds that value as a
 * separated record. Reads start the shared tokenizer on the value, and the static readNext calls
 * continue from there without knowing the leaf. setSingleField and setField use builders of their
 * own, whereas storeFields takes over what was built in the shared one.
 */
#include "base/treedoc/CLeaf.h"

#include "base/text/CDorSubStr.h"
#include "base/text/dorSubStrUtil.h"
#include "base/treedoc/CExcRead.h"
#include "base/treedoc/TreeText.h"
#include "platform/core/Format.h"
#include "platform/sys/DebugOutput.h"

using namespace dzt::treedoc;

CLeaf::CLeaf(LPCTSTR name, LPCTSTR value, bool raw)
    : CTreeItem(name)
{
    // A null or empty value leaves m_value empty; no record with one empty field is built.
    if (value && *value) {
        if (raw)
            m_value = value;
        else
            setSingleField(value, u':');
    }
}

CLeaf::~CLeaf() = default;

int CLeaf::getTextLength(int depth) const
{
    // Must agree with writeText: "Size" with value "3:4" takes 4 + 1 + 3 + 2 = 10 characters
    // behind the indent. The terminator is not counted.
    return indentLength(depth) + getName().GetLength() + 1 + m_value.GetLength() + 2;
}

void CLeaf::writeText(LPTSTR& position, int depth, TCHAR separator) const
{
    putIndent(position, depth);
    putText(position, getName().view());
    *position++ = separator;
    putText(position, m_value.view());
    putText(position, u"\r\n");
    *position = 0;
}

void CLeaf::parse(LPCTSTR& position, TCHAR separator)
{
    if (const char16_t* failure = TreeTextParser::parseLeaf(*this, position, separator))
        throw new CExcRead(failure);
}

void CLeaf::dump(int depth) const
{
    const CString indent(u'|', depth);
    dzt::sys::debugOutput(dzt::formatW(u"%s- %s : %s\n", indent, getName(), m_value));
}

bool CLeaf::startFields(TCHAR separator) const
{
    return dorSubStrUtil::Init(m_value, separator);
}

bool CLeaf::hasField(TCHAR separator) const
{
    // The result of Init is ignored on purpose of the test: a value beginning with a line end
    // counts here, though startFields refuses it.
    dorSubStrUtil::Init(m_value, separator);
    return !m_value.IsEmpty();
}

bool CLeaf::readField(CString& out, TCHAR separator) const
{
    if (!startFields(separator))
        return false;
    dorSubStrUtil::Get(out);
    return true;
}

bool CLeaf::readIntField(int& out, TCHAR separator, bool force) const
{
    if (!startFields(separator))
        return false;
    dorSubStrUtil::Get(out, force);
    return true;
}

CString CLeaf::getField(TCHAR separator) const
{
    CString field;
    readField(field, separator);
    return field;
}

BOOL CLeaf::readNextField(CString& out)
{
    return dorSubStrUtil::Get(out);
}

BOOL CLeaf::readNextIntField(int& out, bool force)
{
    return dorSubStrUtil::Get(out, force);
}

BOOL CLeaf::readNextDoubleField(double& out, bool force)
{
    return dorSubStrUtil::Get(out, force);
}

namespace {

// Starts the read and steps over the fields before the n-th; false when one of them is missing.
bool skipToField(const CString& value, int n, TCHAR separator)
{
    if (!dorSubStrUtil::Init(value, separator))
        return false;
    CString skipped;
    // Get answers false for the last field although it has filled it. With "a:b" and n = 2,
    // reading "a" answers true and "b" is next; with n = 3, reading "b" answers false and the
    // caller uses its default.
    for (int i = 1; i < n; ++i) {
        if (!dorSubStrUtil::Get(skipped))
            return false;
    }
    return true;
}

} // namespace

CString CLeaf::getTextField(int n, TCHAR separator, LPCTSTR defaultText) const
{
    if (!skipToField(m_value, n, separator))
        return CString(defaultText);
    CString field;
    // The result is not checked, because false only means that no further field follows.
    dorSubStrUtil::Get(field);
    return field;
}

double CLeaf::getDoubleField(int n, TCHAR separator, double defaultValue) const
{
    if (!skipToField(m_value, n, separator))
        return defaultValue;
    double field = defaultValue;
    // Forced, so an empty field overwrites the default placed in the variable.
    dorSubStrUtil::Get(field, true);
    return field;
}

int CLeaf::getIntField(int n, TCHAR separator, int defaultValue) const
{
    if (!skipToField(m_value, n, separator))
        return defaultValue;
    int field = defaultValue;
    dorSubStrUtil::Get(field, true);
    return field;
}

void CLeaf::setValue(LPCTSTR text)
{
    m_value = text;
}

void CLeaf::setSingleField(LPCTSTR text, TCHAR separator)
{
    // A builder of its own: the shared instance keeps the separator of a read in progress.
    CDorSubStr builder;
    builder.AddInit(separator);
    builder.Add(text ? text : u"");
    builder.AddEnd(m_value);
}

void CLeaf::storeFields()
{
    dorSubStrUtil::AddEnd(m_value);
}

bool CLeaf::setField(int n, LPCTSTR text, TCHAR separator)
{
    CDorSubStr builder;
    builder.AddInit(u':');
    CDorSubStr reader;
    bool remain = reader.Init(m_value, separator);
    // Runs until the n-th field is written and the old record is used up. "a;b;c" read with ";"
    // and n = 2 gives a, the new text, c; "a" with n = 3 gives a, an empty field, the new text.
    for (int i = 1;; ++i) {
        CString field;
        if (remain)
            remain = reader.Get(field);
        builder.Add(i == n ? CString(text) : field);
        if (i >= n && !remain)
            break;
    }
    CString record;
    builder.AddEnd(record);
    m_value = record;
    return true;
}
