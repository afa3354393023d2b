// The project's standard room components: one per kind, made on first request
// with the kind's default values, deleted when the project is reset.

#include "elements/CZtBauteil.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <memory>

namespace {

// The member order matters twice: the rows below are filled by position, and the doubles reach the
// component constructor by address, with a zero U-value slipped in between height and inclination.
struct StandardRow {
    int kind;
    int enevClass;
    int orientation;
    double width;
    double height;
    double inclination;
    double ff;
    double fc;
    double gs;
};

// Kind 11 (winter garden) has none.
constexpr StandardRow kStandardRows[] = {
    { 1, 0, 10, 0, 0, 90, 0.8, 1.0, 80 },
    { 2, 0, 10, 1.0, 2.0, 90, 0, 0, 0 },
    { 3, 0, 7, 0, 0, 90, 0, 0, 0 },
    { 4, 0, 9, 0, 0, 90, 0, 0, 0 },
    { 5, 1, 10, 0, 0, 90, 0.8, 1.0, 80 },
    { 6, 1, 10, 0.88, 2.0, 90, 0, 0, 0 },
    { 7, 1, 7, 0, 0, 90, 0, 0, 0 },
    { 8, 1, 9, 0, 0, 90, 0, 0, 0 },
    { 9, 1, 9, 0, 0, 90, 0, 0, 0 },
    { 10, 0, 0, 0, 0, 90, 0, 0, 0 },
    { 12, 0, 10, 0, 0, 0, 0.8, 1.0, 80 },
    { 13, 20, 10, 0, 0, 90, 0, 0, 0 },
};

} // namespace

// Looks in the project's list first and builds only on a miss, so repeated requests for a kind
// share one object. A first request for kind 6 takes class 1, width 0.88 and height 2.0 from its
// row; the next one returns that same component.
CZtBauteil* CProjekt::getStandardBauteil(int kind)
{
    for (CProElement* element : m_standardComponents) {
        // Null entries and elements of another class fail the cast and are passed over.
        auto* component = dynamic_cast<CZtBauteil*>(element);
        if (component && component->kind == kind)
            return component;
    }
    const StandardRow* row = nullptr;
    for (const StandardRow& candidate : kStandardRows) {
        if (candidate.kind == kind)
            row = &candidate;
    }
    // A kind without a row gives null, so callers must check the result.
    if (!row)
        return nullptr;
    const double noU = 0;
    auto made = std::make_unique<CZtBauteil>(row->kind, row->enevClass, row->orientation, &row->width, &row->height,
        &noU, &row->inclination, &row->ff, &row->fc, &row->gs);
    made->setIdField(CProElement::kUnregisteredId);
    CZtBauteil* component = made.get();
    // From here the list holds the ownership; the raw pointer taken before the release stays
    // usable below.
    m_standardComponents.push_back(made.release());
    const CString code = component->getOrientationCode();
    if (code != u"--")
        component->setOrientationFromText(code);
    return component;
}

// Overwrites the component with the node of its kind's standard. Nothing happens for null, for a
// kind without a standard, or when the component is itself the standard.
void CProjekt::resetToStandardBauteil(CZtBauteil* component)
{
    if (!component)
        return;
    CZtBauteil* standard = getStandardBauteil(component->kind);
    if (!standard || standard == component)
        return;
    CProNodeBase* node = standard->getProNode();
    if (!node)
        return;
    // Number, id, naming and template link stay the component's own.
    while (CProNodeBase* child = node->getFirstChild())
        node->removeChild(child);
    if (CProAttBase* proEl = node->findAttribute(u"ProEl"))
        node->removeAttribute(proEl);
    // Saved before the node is applied and written back afterwards, so the link survives whatever
    // the load does to it.
    CZtBauteil* link = component->stdArea;
    component->setProNode(node, false);
    component->stdArea = link;
    component->dropKeptAttributes();
}
