// Editing the layer tree for the layer view: insert, remove, resize, refit the
// air part of a division, switch to an alternative. A division keeps its set
// width, a stack inside a division keeps the division's thickness, and the
// overall sizes change only where a layer lies at the outer end of its
// enclosing layer.

#include "elements/CBauteilSchicht.h"

#include "base/text/RecordFields.h"
#include "elements/MaterialLibrary.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace dzt::elements {

// What one resize changed, so that a refused resize can be undone: the
// resizers change the enclosing or following layers before their last check.
// Layers taken out stay here until the journal ends, so nothing is freed
// that an undo would need.
class LayerEditJournal {
public:
    LayerEditJournal() = default;
    LayerEditJournal(const LayerEditJournal&) = delete;
    LayerEditJournal& operator=(const LayerEditJournal&) = delete;

    void setSize(CBauteilSchicht& layer, double value)
    {
        m_entries.push_back({ Entry::Size, &layer, layer.size, 0, nullptr });
        layer.size = value;
    }

    void removeSubLayer(CBauteilSchicht& owner, std::size_t index)
    {
        Entry entry { Entry::Removed, &owner, 0, index, std::move(owner.bsch[index]) };
        owner.bsch.erase(owner.bsch.begin() + static_cast<std::ptrdiff_t>(index));
        m_entries.push_back(std::move(entry));
    }

    void appendSubLayer(CBauteilSchicht& owner, std::unique_ptr<CBauteilSchicht> layer)
    {
        m_entries.push_back({ Entry::Appended, &owner, 0, owner.bsch.size(), nullptr });
        owner.addSubLayer(std::move(layer));
    }

    void rollback()
    {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            CBauteilSchicht& layer = *it->layer;
            switch (it->kind) {
            case Entry::Size:
                layer.size = it->oldSize;
                break;
            case Entry::Removed:
                layer.bsch.insert(layer.bsch.begin() + static_cast<std::ptrdiff_t>(it->index), std::move(it->kept));
                break;
            case Entry::Appended:
                layer.bsch.erase(layer.bsch.begin() + static_cast<std::ptrdiff_t>(it->index));
                break;
            }
        }
        m_entries.clear();
    }

private:
    struct Entry {
        enum Kind { Size, Removed, Appended } kind;
        CBauteilSchicht* layer;
        double oldSize;
        std::size_t index;
        std::unique_ptr<CBauteilSchicht> kept;
    };
    std::vector<Entry> m_entries;
};

} // namespace dzt::elements

using dzt::elements::LayerEditJournal;

namespace {

std::ptrdiff_t indexIn(const CBauteilSchicht::List& list, const CBauteilSchicht* layer)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == layer)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// The layer below from whose sub-layers the target is one, or null.
CBauteilSchicht* ownerOf(CBauteilSchicht& from, const CBauteilSchicht* target)
{
    for (const auto& sub : from.bsch) {
        if (sub.get() == target)
            return &from;
    }
    for (const auto& sub : from.bsch) {
        if (CBauteilSchicht* owner = ownerOf(*sub, target))
            return owner;
    }
    return nullptr;
}

// The layer at or below whose transverse layers hold the target, or null.
CBauteilSchicht* transverseOwnerOf(CBauteilSchicht& from, const CBauteilSchicht* target)
{
    for (const auto& sub : from.bsch) {
        if (CBauteilSchicht* owner = transverseOwnerOf(*sub, target))
            return owner;
    }
    return indexIn(from.bschTrans, target) >= 0 ? &from : nullptr;
}

bool isLast(const CBauteilSchicht& owner, const CBauteilSchicht* layer)
{
    return !owner.bsch.empty() && owner.bsch.back().get() == layer;
}

// Scales the layers after `after` in the owner's list by (S - delta) / S, S their
// summed thickness (or width), the last taking what remains. False, nothing
// changed, when delta is not less than S. Layers of size 0 stay 0, so no
// division by a sum of 0 happens.
bool scaleFollowing(CBauteilSchicht& owner, const CBauteilSchicht* after, double delta, bool widths,
    LayerEditJournal& journal)
{
    const std::ptrdiff_t at = indexIn(owner.bsch, after);
    if (at < 0)
        return false;
    const std::size_t first = static_cast<std::size_t>(at) + 1;
    if (first >= owner.bsch.size())
        return false;
    auto measure = [widths](const CBauteilSchicht& layer) { return widths ? layer.getWidth() : layer.getThickness(); };
    double s = 0;
    for (std::size_t i = first; i < owner.bsch.size(); ++i)
        s += measure(*owner.bsch[i]);
    if (delta >= s)
        return false;
    const double total = s - delta;
    double used = 0;
    for (std::size_t i = first; i + 1 < owner.bsch.size(); ++i) {
        CBauteilSchicht& layer = *owner.bsch[i];
        const double m = measure(layer);
        const double scaled = s > 0 ? m * total / s : m;
        journal.setSize(layer, scaled);
        used += scaled;
    }
    journal.setSize(*owner.bsch.back(), total - used);
    return true;
}

CBauteilSchicht* lastAirPart(const CBauteilSchicht& layer)
{
    CBauteilSchicht* air = nullptr;
    for (const auto& sub : layer.bsch) {
        if (sub->isAirLayer())
            air = sub.get();
    }
    return air;
}

std::unique_ptr<CBauteilSchicht> restingAirLayer(double size)
{
    auto air = std::make_unique<CBauteilSchicht>();
    air->type = CBauteilSchicht::kAirResting;
    air->size = size;
    return air;
}

} // namespace

// --- insert and remove ---

bool CBauteilSchicht::insertLayer(
    CBauteilSchicht* target, std::unique_ptr<CBauteilSchicht>& newLayer, bool direction, bool before)
{
    if (!newLayer)
        return false;
    if (!target) {
        if (before)
            addSubLayerFirst(std::move(newLayer));
        else
            addSubLayer(std::move(newLayer));
        return true;
    }
    CBauteilSchicht* p = ownerOf(*this, target);
    if (!p)
        return false;
    const std::ptrdiff_t at = indexIn(p->bsch, target);
    newLayer->childOrientation = !p->childOrientation;
    if (p->childOrientation == direction) {
        if (p->parent) {
            newLayer->size = 0.25 * target->size;
            target->size = 0.75 * target->size;
        }
        newLayer->parent = p;
        p->bsch.insert(p->bsch.begin() + (before ? at : at + 1), std::move(newLayer));
        return true;
    }
    auto composite = std::make_unique<CBauteilSchicht>();
    composite->type = kComposite;
    composite->parent = p;
    composite->childOrientation = !p->childOrientation;
    composite->size = target->size;
    if (p->isOddDepth()) {
        // The composite becomes a stack across the division's thickness.
        if (p->size != 0) {
            target->size = 0.75 * p->size;
            newLayer->size = 0.25 * p->size;
        }
    } else {
        // The composite becomes a division across the target's width.
        const double w = target->getWidth();
        target->size = w != 0 ? 0.75 * w : 0.75;
        newLayer->size = w != 0 ? 0.25 * w : 0.25;
    }
    std::unique_ptr<CBauteilSchicht> moved = std::move(p->bsch[static_cast<std::size_t>(at)]);
    CBauteilSchicht* c = composite.get();
    for (CBauteilSchicht* layer : { moved.get(), newLayer.get() }) {
        layer->parent = c;
        layer->childOrientation = p->childOrientation;
    }
    if (before) {
        c->bsch.push_back(std::move(newLayer));
        c->bsch.push_back(std::move(moved));
    } else {
        c->bsch.push_back(std::move(moved));
        c->bsch.push_back(std::move(newLayer));
    }
    p->bsch[static_cast<std::size_t>(at)] = std::move(composite);
    return true;
}

namespace {

// Takes target out of p's sub-layers and settles p: the last remaining layer takes
// the removed size, a composite left with one part collapses into it.
void removeSubLayerOf(CBauteilSchicht& p, const CBauteilSchicht* target)
{
    const std::ptrdiff_t at = indexIn(p.bsch, target);
    const double removedSize = target->size;
    p.bsch.erase(p.bsch.begin() + at);
    if (!p.parent)
        return;
    if (p.bsch.size() >= 2) {
        p.bsch.back()->size += removedSize;
        return;
    }
    if (p.bsch.empty())
        return;
    std::unique_ptr<CBauteilSchicht> h = std::move(p.bsch.front());
    p.bsch.clear();
    p.name = h->name;
    p.materialId = h->materialId;
    p.type = h->type;
    p.heatCapacity = h->heatCapacity;
    p.lambda = h->lambda;
    p.density = h->density;
    for (auto& sub : h->bsch) {
        sub->parent = &p;
        p.bsch.push_back(std::move(sub));
    }
    h.reset();
    if (p.bsch.empty())
        return;
    // P's parts take P's place in its parent; P itself goes.
    CBauteilSchicht* g = p.parent;
    const std::ptrdiff_t place = indexIn(g->bsch, &p);
    CBauteilSchicht::List parts = std::move(p.bsch);
    p.bsch.clear();
    for (auto& part : parts)
        part->parent = g;
    std::unique_ptr<CBauteilSchicht> collapsed = std::move(g->bsch[static_cast<std::size_t>(place)]);
    g->bsch.erase(g->bsch.begin() + place);
    g->bsch.insert(g->bsch.begin() + place, std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    collapsed.reset();
}

} // namespace

bool CBauteilSchicht::removeLayer(CBauteilSchicht* target)
{
    if (!target || target == this)
        return false;
    if (CBauteilSchicht* p = ownerOf(*this, target)) {
        removeSubLayerOf(*p, target);
        return true;
    }
    if (CBauteilSchicht* owner = transverseOwnerOf(*this, target)) {
        owner->bschTrans.erase(owner->bschTrans.begin() + indexIn(owner->bschTrans, target));
        return true;
    }
    return false;
}

// --- sizes ---

bool CBauteilSchicht::setThickness(double d)
{
    if (!std::isfinite(d))
        return false;
    if (!bsch.empty()) {
        if (isOddDepth() && d < 0)
            return false;
        size = d;
        return true;
    }
    if (!parent || !parent->parent) {
        size = d;
        return true;
    }
    if (parent->isOddDepth()) {
        if (d > parent->getThickness())
            return false;
        size = d;
        return true;
    }
    if (!parent->resizeThickness(d, true, this))
        return false;
    size = d;
    return true;
}

bool CBauteilSchicht::setWidth(double w)
{
    if (!std::isfinite(w))
        return false;
    if (type == kOwnWidth)
        return setOwnWidth(w);
    if (!bsch.empty() && isOddDepth())
        return fitAirGap(w);
    if (parent && parent->isOddDepth()) {
        // The division keeps the width it has now; its air part takes the change.
        const double present = parent->getWidth();
        const double before = size;
        size = w;
        if (parent->fitAirGap(present))
            return true;
        size = before;
        return false;
    }
    requestedSize = w;
    return false;
}

bool CBauteilSchicht::resizeThickness(double d, bool propagate, CBauteilSchicht* origin)
{
    LayerEditJournal journal;
    const bool accepted = resizeThicknessIn(d, propagate, origin, journal);
    if (!accepted)
        journal.rollback();
    return accepted;
}

bool CBauteilSchicht::resizeWidth(double w, bool propagate, CBauteilSchicht* origin)
{
    LayerEditJournal journal;
    const bool accepted = resizeWidthIn(w, propagate, origin, journal);
    if (!accepted)
        journal.rollback();
    return accepted;
}

bool CBauteilSchicht::resizeThicknessIn(double d, bool propagate, CBauteilSchicht* origin, LayerEditJournal& journal)
{
    if (origin == this || d == getThickness())
        return true;
    if (!std::isfinite(d) || d < 0)
        return false;
    if (type == kOwnWidth) {
        journal.setSize(*this, d);
        return true;
    }
    if (!bsch.empty() && isOddDepth()) {
        // A division: its stacked parts follow, its plain parts span it anyway.
        for (const auto& part : bsch) {
            if (!part->bsch.empty())
                part->resizeThicknessIn(d, false, origin, journal);
        }
        journal.setSize(*this, d);
        return true;
    }
    if (!bsch.empty()) {
        // The stack of a division part: its air layer takes the room the others leave.
        if (!parent)
            return true;
        const double p = parent->size;
        double s = 0;
        for (const auto& sub : bsch) {
            if (!sub->isAirLayer() && sub.get() != origin)
                s += sub->getThickness();
        }
        const double room = s + d > p ? 0 : p - s - d;
        CBauteilSchicht* air = lastAirPart(*this);
        if (room <= 0) {
            if (air)
                journal.removeSubLayer(*this, static_cast<std::size_t>(indexIn(bsch, air)));
        } else if (air) {
            journal.setSize(*air, room);
        } else {
            journal.appendSubLayer(*this, restingAirLayer(room));
        }
        return true;
    }
    if (!parent)
        return true;
    if (!parent->isOddDepth()) {
        // A plain layer of a stack.
        if (propagate && parent->parent) {
            CBauteilSchicht& stack = *parent;
            const double delta = d - getThickness();
            if (isLast(stack, this)) {
                if (!stack.parent->resizeThicknessIn(stack.getThickness() + delta, false, &stack, journal))
                    return false;
            } else if (!scaleFollowing(stack, this, delta, false, journal)) {
                return false;
            }
        }
        journal.setSize(*this, d);
        return true;
    }
    // A plain part of a division: the division takes the thickness, and the stack around it
    // makes room.
    if (!propagate)
        return true;
    CBauteilSchicht& division = *parent;
    const double delta = d - getThickness();
    division.resizeThicknessIn(d, false, this, journal);
    CBauteilSchicht& g = *division.parent;
    if (!g.parent)
        return true;
    if (isLast(g, &division)) {
        if (g.bsch.size() > 1)
            return false;
        return g.parent->resizeThicknessIn(g.getThickness() + delta, false, &g, journal);
    }
    return scaleFollowing(g, &division, delta, false, journal);
}

bool CBauteilSchicht::resizeWidthIn(double w, bool propagate, CBauteilSchicht* origin, LayerEditJournal& journal)
{
    const double width = getWidth();
    if (!std::isfinite(w) || w == width || origin == this || !(w > 0) || width == 0)
        return false;
    if (!bsch.empty() && isOddDepth()) {
        // A division: the parts are scaled to add up to w.
        double used = 0;
        for (std::size_t i = 0; i + 1 < bsch.size(); ++i) {
            CBauteilSchicht& part = *bsch[i];
            const double scaled = part.getWidth() * w / width;
            part.resizeWidthIn(scaled, false, origin, journal);
            used += scaled;
        }
        bsch.back()->resizeWidthIn(w - used, false, origin, journal);
        return true;
    }
    if (!bsch.empty()) {
        // A stack: its divisions follow.
        for (const auto& sub : bsch) {
            if (!sub->bsch.empty())
                sub->resizeWidthIn(w, false, origin, journal);
        }
        journal.setSize(*this, w);
        return true;
    }
    if (!parent)
        return false;
    const double delta = w - width;
    if (!parent->isOddDepth()) {
        // A plain layer of a stack: the stack takes the width, the division around it makes room.
        if (!propagate)
            return true;
        CBauteilSchicht& stack = *parent;
        CBauteilSchicht* d = stack.parent;
        const double divisionWidth = d ? d->getWidth() : 0;
        stack.resizeWidthIn(w, false, this, journal);
        if (!d || !d->parent)
            return true;
        if (isLast(*d, &stack)) {
            if (d->bsch.size() >= 2)
                return false;
            d->parent->resizeWidthIn(divisionWidth + delta, false, d, journal);
            return true;
        }
        return scaleFollowing(*d, &stack, delta, true, journal);
    }
    // A plain part of a division.
    CBauteilSchicht& division = *parent;
    if (propagate && division.parent) {
        if (isLast(division, this)) {
            division.parent->resizeWidthIn(division.getWidth() + delta, false, &division, journal);
        } else if (!scaleFollowing(division, this, delta, true, journal)) {
            return false;
        }
    }
    journal.setSize(*this, w);
    return true;
}

bool CBauteilSchicht::fitAirGap(double overallSize)
{
    if (!std::isfinite(overallSize))
        return false;
    double rest = overallSize;
    CBauteilSchicht* air = nullptr;
    for (const auto& part : bsch) {
        if (part->isAirLayer())
            air = part.get();
        else
            rest -= part->getWidth();
    }
    rest = roundToDecimals(rest, 4);
    if (rest < 0)
        return false;
    requestedSize = overallSize;
    if (rest == 0) {
        if (air)
            bsch.erase(bsch.begin() + indexIn(bsch, air));
        return true;
    }
    if (air)
        air->size = rest;
    else
        addSubLayerFirst(restingAirLayer(isOddDepth() ? rest : getNetThickness()));
    return true;
}

// --- alternatives ---

CBauteilSchicht* CBauteilSchicht::switchAlternative(LPCTSTR materialName, int articleNumber)
{
    const bool byArticle = !materialName || !*materialName;
    std::ptrdiff_t chosen = -1;
    for (std::size_t i = 0; i < bschAlt.size() && chosen < 0; ++i) {
        const CBauteilSchicht& alt = *bschAlt[i];
        const bool matches = byArticle
            ? articleNumber != 0 && dzt::elements::matlib::articleByMaterialRef(alt.materialRef) == articleNumber
            : alt.getMaterialName() == CString(materialName);
        if (matches)
            chosen = static_cast<std::ptrdiff_t>(i);
    }
    // The root is the component's own; it has no place to give.
    if (chosen < 0 || !parent)
        return nullptr;
    CBauteilSchicht* g = parent;
    List* place = &g->bsch;
    std::ptrdiff_t at = indexIn(g->bsch, this);
    if (at < 0) {
        place = &g->bschTrans;
        at = indexIn(g->bschTrans, this);
    }
    if (at < 0)
        return nullptr;
    std::unique_ptr<CBauteilSchicht> self = std::move((*place)[static_cast<std::size_t>(at)]);
    std::unique_ptr<CBauteilSchicht> next = std::move(bschAlt[static_cast<std::size_t>(chosen)]);
    bschAlt.erase(bschAlt.begin() + chosen);
    CBauteilSchicht* n = next.get();
    n->parent = g;
    if (!bschTrans.empty()) {
        n->bschTrans = std::move(bschTrans);
        bschTrans.clear();
        for (auto& t : n->bschTrans)
            t->parent = n;
    }
    if (!bsch.empty()) {
        n->bsch = std::move(bsch);
        bsch.clear();
        for (auto& s : n->bsch)
            s->parent = n;
    }
    List others = std::move(bschAlt);
    bschAlt.clear();
    parent = n;
    n->bschAlt.push_back(std::move(self));
    for (auto& other : others) {
        other->parent = n;
        n->bschAlt.push_back(std::move(other));
    }
    (*place)[static_cast<std::size_t>(at)] = std::move(next);
    return n;
}
