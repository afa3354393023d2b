/*
 * Pulls the id and the name out of a node's "ProEl" attribute by stepping through its fields in
 * order, so the unwanted first and third must be read as well.
 */
#include "model/element/ProElFields.h"

#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

namespace dzt::model {

bool readProElIdAndName(const CProNodeBase& node, DWORD& id, CString& name)
{
    const CProAttBase* proEl = node.findAttribute(u"ProEl");
    if (!proEl)
        return false;
    dzt::AttValueReader reader(proEl->getValue().c_str());
    CString skip;
    reader.readField(skip);
    int readId = 0;
    reader.getInt(readId, true);
    // The cast keeps the bits, so a stored -1 becomes 0xFFFFFFFF.
    id = static_cast<DWORD>(readId);
    reader.readField(skip);
    reader.getText(name, true);
    return true;
}

CString proElName(const CProNodeBase& node)
{
    DWORD id = 0;
    CString name;
    readProElIdAndName(node, id, name);
    return name;
}

} // namespace dzt::model
