/*
 * Connects a table of project variables with the shared variable registry, where names and values
 * are stored under a key made of the table's prefix and a number. Loading turns numbered
 * attributes into registry entries, and saving walks the registry for the prefix and writes them
 * back. The table itself holds just the title, prefix and highest number, and it behaves as a leaf
 * in the tree. The prefix must be set before any variable is addressed, because each access builds
 * its key from it.
 */
#include "elements/CVarTabelle.h"

#include "model/element/ElementIdRegistry.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Format.h"
#include "platform/core/NumberText.h"

using dzt::model::FieldKind;
using dzt::model::field;

IMPLEMENT_DYNCREATE(CVarTabelle, CObject)

// "GD": name pattern, prefix, an empty field, highest number ("T:T::99:").
constinit const dzt::model::ElementField CVarTabelle::kFields[] = {
    field<&CVarTabelle::m_namePattern>(u"GD", 0, FieldKind::Text),
    field<&CVarTabelle::m_prefix>(u"GD", 0, FieldKind::Text),
    field<&CVarTabelle::reservedField, &CVarTabelle::setReservedField>(u"GD", 0, FieldKind::Text),
    field<&CVarTabelle::m_highestNumber>(u"GD", 0, FieldKind::Int),
};
constinit const dzt::model::FieldTable CVarTabelle::kFieldTable { CVarTabelle::kFields };

CVarTabelle::CVarTabelle()
    : CProElement(PT_VARTABELLE)
{
    m_flags |= kNoPlaceholderRow;
}

CVarTabelle::~CVarTabelle() = default;

DWORD CVarTabelle::keyOf(int n) const
{
    // The packed prefix leaves the low byte free for the number, which is why the two can be
    // joined with a plain OR and split again with & 0xFF on saving. A prefix that packs to 0 gives
    // no key at all, so 0 can stand for "nothing addressed" in the accessors.
    const DWORD packed = dzt::model::packVariablePrefix(m_prefix.view());
    if (packed == 0 || !dzt::model::isVariableNumber(n))
        return 0;
    return packed | static_cast<DWORD>(n);
}

bool CVarTabelle::getVariableName(CString& name, int n) const
{
    const DWORD key = keyOf(n);
    const CString* found = key ? dzt::model::VariableRegistry::instance().findName(key) : nullptr;
    if (!found)
        return false;
    name = *found;
    return true;
}

bool CVarTabelle::getVariableValue(double& value, int n)
{
    const DWORD key = keyOf(n);
    const double* found = key ? dzt::model::VariableRegistry::instance().findValue(key) : nullptr;
    if (!found)
        return false;
    value = *found;
    return true;
}

void CVarTabelle::setVariableName(const CString& name, int n)
{
    // Without a valid key the call is silently ignored, so a caller gets no sign that nothing was
    // stored.
    if (const DWORD key = keyOf(n))
        dzt::model::VariableRegistry::instance().setName(key, name);
}

void CVarTabelle::setVariableValue(double value, int n)
{
    if (const DWORD key = keyOf(n))
        dzt::model::VariableRegistry::instance().setValue(key, value);
}

bool CVarTabelle::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // The base class goes first so that "GD" fills the prefix. The variables are registered under
    // the prefix known at that moment, so "GD" has to arrive before the numbered attributes.
    if (CProElement::setProNodeAttribut(name, value, loading))
        return true;
    if (!name)
        return false;
    const int n = dzt::leadingInt(name);
    // A number the key cannot hold is kept as it stands and written back.
    if (!dzt::model::isVariableNumber(n))
        return false;
    dzt::AttValueReader reader(value ? value : u"");
    CString variableName;
    // The name is read before the value, matching the order in which getProNode writes them. Both
    // start out empty and zero for an attribute that carries no text.
    double variableValue = 0;
    reader.getText(variableName, true);
    reader.getDouble(variableValue, true);
    registerVariable(variableValue, variableName, m_prefix, n);
    return true;
}

bool CVarTabelle::setProNode(CProNodeBase* node, bool loading)
{
    const bool read = CProElement::setProNode(node, loading);
    // Default tables and converted projects carry id -1: the table gets a fresh one.
    if (m_id == kUnregisteredId) {
        // The id is set to kNoId before registering, so the table is no longer marked as
        // unregistered when it asks for a new one.
        m_id = kNoId;
        registerElementId(this);
    }
    return read;
}

CProNodeBase* CVarTabelle::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (!node)
        return node;
    const DWORD packed = dzt::model::packVariablePrefix(m_prefix.view());
    if (packed == 0)
        return node;
    const auto& store = dzt::model::VariableRegistry::instance();
    // The walk follows names, so a value whose name was removed is not saved, while a name without
    // a value is saved with 0.0.
    store.forEachName(packed, [&](DWORD key, const CString& name) {
        const double* value = store.findValue(key);
        attValueBegin();
        attValueAddText(name);
        attValueAddDouble(value ? *value : 0.0);
        // The attribute is named after the low byte of the key, so variable 7 becomes "7". The
        // text has to be complete before takeValue attaches it to the new attribute.
        node->addAttribute(dzt::formatW(u"%d", static_cast<int>(key & 0xFF)), u"")->takeValue();
    });
    return node;
}

CProElement* CVarTabelle::addChild(CProElement*, int, int)
{
    return nullptr;
}

bool CVarTabelle::removeChild(CProElement*, bool)
{
    return false;
}

bool CVarTabelle::canDelete(CProElement*)
{
    return false;
}

int CVarTabelle::getIconIndex()
{
    return 4;
}

POSITION CVarTabelle::getFirstChildPosition(enProType)
{
    // A null position ends a child walk before it starts, in line with addChild refusing every
    // element.
    return nullptr;
}

CProElement* CVarTabelle::getNextChild(POSITION&, enProType)
{
    return nullptr;
}
