/*
 * Moves one set of flag bits between memory and a single text attribute, as a signed integer cast
 * to and from DWORD in both directions.
 */
#include "elements/CElexBauteil.h"

#include "model/element/ElementTypeTable.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

IMPLEMENT_DYNCREATE(CElexBauteil, CObject)

CElexBauteil::CElexBauteil()
{
    m_tag = u"EBT";
    m_extensionId = kExtensionId;
}

CElexBauteil::~CElexBauteil() = default;

bool CElexBauteil::setAttribute(LPCTSTR name, LPCTSTR value, bool)
{
    if (!name || !dzt::model::tagEqualsNoCase(name, u"EBT"))
        return false;
    int bits = 0;
    // A null value is read as an empty field, so it overwrites the bits held before instead of
    // keeping them.
    dzt::AttValueReader(value ? value : u"").getInt(bits, true);
    m_bits = static_cast<DWORD>(bits);
    return true;
}

CProNodeBase* CElexBauteil::getProNode()
{
    auto* node = new CProNodeBase();
    dzt::AttValueWriter writer;
    writer.addInt(static_cast<int>(m_bits));
    writer.takeInto(*node->addAttribute(u"EBT", u""));
    return node;
}
