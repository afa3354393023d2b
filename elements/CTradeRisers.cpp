/*
 * Gives the drinking-water and gas risers one shared behaviour, to which the two concrete classes
 * add just their element type. Loading swallows "GD" and saving writes it back empty, while other
 * attributes pass through the base class. Checking is handed to the function that also serves the
 * heating riser.
 */
#include "elements/CTradeRisers.h"

#include "elements/CStrang.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

IMPLEMENT_DYNCREATE(CStrangTw, CObject)
IMPLEMENT_DYNCREATE(CStrangGas, CObject)

CSanitaryTradeRiser::CSanitaryTradeRiser(enProType type)
    : CProElement(type)
{
    m_id = kNoId;
    m_flags |= kSortedChildren | kHidden | kExpandByDefault | 0x80 | kExpanded;
    m_namePattern = u"ST$NR2";
}

CSanitaryTradeRiser::~CSanitaryTradeRiser() = default;

bool CSanitaryTradeRiser::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // True reports the attribute as handled before the base class sees it, so any text in "GD" is
    // gone after a load and save.
    if (name && dzt::equalNoCase(name, u"GD"))
        return true;
    return CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CSanitaryTradeRiser::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (node)
        node->addAttribute(u"GD", u"");
    return node;
}

bool CSanitaryTradeRiser::getProperty(DWORD, DWORD_PTR&)
{
    // Since value stays unwritten despite the true, a caller has to initialise it before asking.
    return true;
}

bool CSanitaryTradeRiser::setDoubleValue(DWORD, double)
{
    return false;
}

bool CSanitaryTradeRiser::setStringValue(DWORD, const CString&)
{
    return false;
}

bool CSanitaryTradeRiser::checkElement(int level)
{
    return checkRiserElement(*this, level);
}

double CSanitaryTradeRiser::getSanitaryValue(DWORD)
{
    return 0.0;
}

CStrangTw::CStrangTw()
    : CSanitaryTradeRiser(PT_STRANGTW)
{
}

CStrangTw::~CStrangTw() = default;

CStrangGas::CStrangGas()
    : CSanitaryTradeRiser(PT_STRANGGAS)
{
}

CStrangGas::~CStrangGas() = default;
