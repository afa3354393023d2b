/*
 * Turns the U-value text of a room component into a number, or checks such a text. The three
 * calculating functions set the result to 0, look the text up as a component code and let a found
 * component calculate; the text is read as a number or formula only when no component was found.
 * checkUwertInput works the other way round: it tries a number first and then rebuilds the text as
 * a code and looks that up.
 */
#include "elements/ComponentCodes.h"

#include "elements/CBauteilElement.h"
#include "elements/CElexBauteil.h"
#include "model/element/CProElex.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/formula/FormulaText.h"
#include "model/project/CProjekt.h"

namespace dzt::elements {

namespace {

constexpr DWORD kModule = CBauteilElement::kComponentModule;

CBauteilElement* componentOf(LPCTSTR code)
{
    // Null for an unknown code and for an element of another class alike, so callers need one test
    // only.
    return dynamic_cast<CBauteilElement*>(getBauteilByCode(code));
}

// The component's flag record, when it carries one, allows its calculation.
bool calculationAllowed(CBauteilElement& component)
{
    // kModule is both the id of the record and the bit asked in it.
    CProElex* record = component.getElexById(kModule);
    return !record || record->getBit(kModule) != 0;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

CProElement* getBauteilByCode(LPCTSTR code)
{
    return CBauteilElement::findByCode(code);
}

bool calcUwertByCode(double& out, LPCTSTR code, double width, double height, int kind, const double* surfaceTable)
{
    out = 0;
    if (CBauteilElement* component = componentOf(code)) {
        // A component that was found but may not be calculated ends here with 0; its code is not
        // tried as a number.
        if (!calculationAllowed(*component) || component->getProblemCount() != 0)
            return false;
        out = component->calcUWert(width, height, kind, surfaceTable, 0);
        return true;
    }
    out = formulaTextToDouble(code ? code : u"");
    return out > 0;
}

bool updateUwertByCode(double& out, LPCTSTR code, bool firstLambda, const double* surfaceTable, int)
{
    out = 0;
    if (CBauteilElement* component = componentOf(code)) {
        // Counts as success even when the component yields 0, whereas a number text has to be
        // above 0.
        out = component->updateUWert(firstLambda, surfaceTable, 0);
        return true;
    }
    out = formulaTextToDouble(code ? code : u"");
    return out > 0;
}

bool calcUwertOrFormula(
    double& out, LPCTSTR code, double width, double height, int kind, const double* surfaceTable, bool formulaAllowed)
{
    out = 0;
    if (CBauteilElement* component = componentOf(code)) {
        if (component->getType() != PT_BAUTEIL && !formulaAllowed)
            return false;
        out = component->calcUWert(width, height, kind, surfaceTable, 1);
        // The last argument is 1 at first; only a result of exactly 0 leads to a second
        // calculation with 0.
        if (out == 0)
            out = component->calcUWert(width, height, kind, surfaceTable, 0);
        return true;
    }
    if (!formulaAllowed)
        return false;
    CString text;
    assignTrimmed(text, code ? code : u"");
    if (!checkVariableFormula(text, u'U'))
        return false;
    // A formula that passes the check succeeds with any value, 0 included, unlike in the two
    // functions above.
    out = formulaToDouble(text);
    return true;
}

bool checkUwertInput(CString& text, bool windowCodes, bool layeredCodes)
{
    CString copy = text;
    copy.Trim();
    // A text such as "0" fails this test, goes on to the code branch and is refused there, as it
    // has no leading letter.
    if (isNumberText(copy) && formulaToDouble(copy) > 0) {
        // Every push needs the pop below before returning. Without an open project 2 decimals are
        // used.
        pushFormulaDecimals(dzt::model::projektExists() ? getCurrentProjekt()->getPrecision() : 2);
        checkVariableFormula(copy, 0);
        text = copy;
        popFormulaDecimals();
        return true;
    }
    CString letters;
    int at = 0;
    // Leading blanks do not count, as for the lookup.
    while (at < text.GetLength() && text[at] <= u' ')
        ++at;
    while (at < text.GetLength() && isAsciiLetter(text[at]) && letters.GetLength() < 259)
        letters += text[at++];
    letters.MakeUpper();
    const char16_t first = letters.IsEmpty() ? 0 : letters[0];
    // The first letter alone decides: F needs windowCodes, B needs layeredCodes, and any other
    // start, such as "AW03", is refused.
    if ((first == u'F' && !windowCodes) || (first == u'B' && !layeredCodes))
        return false;
    if (first != u'F' && first != u'B')
        return false;
    long long number = 0;
    // The limit is tested before each digit, so the number stays below 1000000000 and cannot
    // overflow. Whatever follows the digits is dropped.
    while (at < text.GetLength() && text[at] >= u'0' && text[at] <= u'9' && number < 100000000)
        number = number * 10 + (text[at++] - u'0');
    // " f12x" becomes "F12". The text is rewritten before the lookup and so stays changed when no
    // component has that code.
    text.Format(u"%s%02lld", letters, number);
    return getBauteilByCode(text) != nullptr;
}

} // namespace dzt::elements
