/*
 * Keeps the choice of variant on a view page, either one for the whole page or one per element,
 * and works out which variant is shown. The next, previous and index queries start from
 * getCurrentVariant, so they share its fallbacks for hidden variants. Per-element choices are
 * keyed by address; descriptors holding some sit in a set, through which the destruction callback
 * erases a dead element's entries.
 */
#include "model/project/proEleViewParam.h"

#include "model/element/ElementCallbacks.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Descriptors that hold per-element entries, so a destroyed element is found in all of them.
std::unordered_set<proEleViewParam*>& descriptorsWithEntries()
{
    static std::unordered_set<proEleViewParam*> set;
    return set;
}

void onElementDestroyed(CProElement* element, DWORD)
{
    dzt::model::forgetViewPageElement(element);
}

// The callback list may have been emptied since the last entry (tests reset it),
// so the callback is put back in place rather than remembered as registered.
void watchElementDestruction()
{
    removeElementCallback(dzt::model::kElementDeleted, &onElementDestroyed);
    addElementCallback(dzt::model::kElementDeleted, &onElementDestroyed);
}

} // namespace

proEleViewParam::proEleViewParam() = default;

proEleViewParam::~proEleViewParam()
{
    currentVariantByElement.clear();
    // Without this the set would keep a dangling pointer that forgetViewPageElement follows.
    descriptorsWithEntries().erase(this);
}

void proEleViewParam::setCurrentVariant(const CProElement* element, proEleViewParam* variant)
{
    if (sharedCurrent) {
        currentVariant = variant;
        return;
    }
    descriptorsWithEntries().insert(this);
    watchElementDestruction();
    // A null variant is stored as a choice too: getCurrentVariant then answers the page itself,
    // not the first visible variant.
    currentVariantByElement[element] = variant;
}

int proEleViewParam::countVisible() const
{
    // A hidden page still counts its variants: hidden, with two shown variants that have view
    // classes, it gives 2.
    int count = (!hidden && viewClass) ? 1 : 0;
    for (const proEleViewParam* variant : variants)
        count += variant->countVisible();
    return count;
}

proEleViewParam* proEleViewParam::getFirstVisibleVariant() const
{
    for (proEleViewParam* variant : variants) {
        if (!variant->hidden)
            return variant;
    }
    return nullptr;
}

proEleViewParam* proEleViewParam::getCurrentVariant(const CProElement* element)
{
    proEleViewParam* taken = nullptr;
    if (sharedCurrent) {
        if (currentVariant)
            return currentVariant->hidden ? getFirstVisibleVariant() : currentVariant;
        // A hidden default falls through to the front variant, whose own hidden flag is tested at
        // the end.
        if (defaultVariant && !defaultVariant->hidden)
            taken = defaultVariant;
        else if (variants.empty())
            return this;
        else
            taken = variants.front();
    } else {
        auto it = currentVariantByElement.find(element);
        if (it == currentVariantByElement.end()) {
            // Without an entry the default variant is not consulted.
            proEleViewParam* visible = getFirstVisibleVariant();
            return visible ? visible : this;
        }
        taken = it->second;
    }
    if (!taken)
        return this;
    return taken->hidden ? getFirstVisibleVariant() : taken;
}

proEleViewParam* proEleViewParam::getNextVariant(const CProElement* element)
{
    proEleViewParam* current = getCurrentVariant(element);
    auto it = std::find(variants.begin(), variants.end(), current);
    // The page itself or null is not in the list, so there is nothing to step from.
    if (it == variants.end())
        return nullptr;
    for (++it; it != variants.end(); ++it) {
        if (!(*it)->hidden)
            return *it;
    }
    return nullptr;
}

proEleViewParam* proEleViewParam::getPreviousVariant(const CProElement* element)
{
    proEleViewParam* current = getCurrentVariant(element);
    auto it = std::find(variants.begin(), variants.end(), current);
    if (it == variants.end())
        return nullptr;
    // Stepping back before the test skips the current variant and still reaches the first one.
    while (it != variants.begin()) {
        --it;
        if (!(*it)->hidden)
            return *it;
    }
    return nullptr;
}

int proEleViewParam::getCurrentVariantIndex(const CProElement* element)
{
    proEleViewParam* current = getCurrentVariant(element);
    auto it = std::find(variants.begin(), variants.end(), current);
    return static_cast<int>(std::distance(variants.begin(), it));
}

namespace dzt::model {

void forgetViewPageElement(const CProElement* element)
{
    auto& set = descriptorsWithEntries();
    for (auto it = set.begin(); it != set.end();) {
        (*it)->currentVariantByElement.erase(element);
        // The iterator moves on through erase's result, since erasing invalidates it.
        it = (*it)->currentVariantByElement.empty() ? set.erase(it) : std::next(it);
    }
}

} // namespace dzt::model
