// The project's accessors of the heat-generator root and its risers, defined
// here beside the classes, above the project's layer.

#include "elements/NetworkAccessors.h"

#include "base/locale/Translate.h"
#include "elements/CGebaeude.h"
#include "elements/CKessel.h"
#include "elements/CStrang.h"
#include "elements/CTradeRisers.h"
#include "elements/CTradeRoots.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"

namespace {

// The position behind the last riser answered: a child index + 1 of the current root, so a
// cursor left by a root that is gone or changed ends the walk instead of dangling.
struct RiserCursor {
    const CProElement* root = nullptr;
    int next = 0; // 0: empty
};

constinit RiserCursor g_cursor;

void resetRiserCursor()
{
    g_cursor = RiserCursor {};
}

CStrang* riserFrom(CProElement* root, int index)
{
    for (int i = index; root && i < root->getChildCount(); ++i) {
        if (auto* riser = dynamic_cast<CStrang*>(root->getChildAt(i)); riser && riser->getType() == PT_STRANG) {
            g_cursor = { root, i + 2 };
            return riser;
        }
    }
    g_cursor = RiserCursor {};
    return nullptr;
}

CKessel* currentRoot()
{
    auto* building = dynamic_cast<CGebaeude*>(getCurrentProjekt()->getFirstGebaeude());
    return building ? building->getHeatGeneratorRoot() : nullptr;
}

} // namespace

constinit const dzt::StateRegistration kRiserCursorState { "riser cursor", nullptr, nullptr, &resetRiserCursor };

CKessel* CProjekt::getKessel()
{
    auto* building = dynamic_cast<CGebaeude*>(getFirstGebaeude());
    if (!building)
        return nullptr;
    if (CKessel* root = building->getHeatGeneratorRoot())
        return root;
    auto* root = new CKessel;
    root->setName(translateTextW(u"Wärme-/Kälteerzeuger"));
    root->setNumberField(1);
    building->setHeatGeneratorRoot(root);
    registerElementId(root);
    if (!root->getChildOfType(PT_STRANG)) {
        auto* riser = new CStrang;
        riser->setNumberField(1);
        if (root->addChild(riser, kInsert, -1) == riser) {
            riser->setName(translateTextW(u"Unbenannt"));
            registerElementId(riser);
        } else {
            delete riser;
        }
    }
    return root;
}

namespace {

// Makes the building's root and its first riser when the root is missing.
template<class Root, class Riser>
Root* tradeRootOf(CProjekt& project, Root* (CGebaeude::*get)() const, void (CGebaeude::*set)(Root*))
{
    auto* building = dynamic_cast<CGebaeude*>(project.getFirstGebaeude());
    if (!building)
        return nullptr;
    if (Root* root = (building->*get)())
        return root;
    auto* root = new Root;
    root->setNumberField(1);
    (building->*set)(root);
    registerElementId(root);
    // A new root holds no riser yet; the type-8 test of the heating root is kept for the rule.
    if (!root->getChildOfType(PT_STRANG)) {
        auto* riser = new Riser;
        riser->setNumberField(1);
        if (root->addChild(riser, CProElement::kInsert, -1) == riser) {
            riser->setName(translateTextW(u"Unbenannt"));
            registerElementId(riser);
        } else {
            delete riser;
        }
    }
    return root;
}

} // namespace

CRootTrinkwasser* CProjekt::getRootTrinkwasser()
{
    return tradeRootOf<CRootTrinkwasser, CStrangTw>(
        *this, &CGebaeude::getDrinkingWaterRoot, &CGebaeude::setDrinkingWaterRoot);
}

CRootGas* CProjekt::getRootGas()
{
    return tradeRootOf<CRootGas, CStrangGas>(*this, &CGebaeude::getGasRoot, &CGebaeude::setGasRoot);
}

CStrang* getFirstStrang()
{
    return riserFrom(getCurrentProjekt()->getKessel(), 0);
}

CStrang* getNextStrang()
{
    CKessel* root = currentRoot();
    if (g_cursor.next == 0 || !root || root != g_cursor.root)
        return nullptr;
    return riserFrom(root, g_cursor.next - 1);
}
