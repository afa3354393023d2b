/*
 * Keeps the one map from old material numbers to new element ids, with functions to create, delete
 * and empty it for the state registration. The accessor creates the map on demand, so its
 * reference holds until the map is deleted.
 */
#include "model/convert/OldMaterialNumbers.h"

namespace dzt::model::convert {

namespace {

OldMaterialNumberMap* g_map = nullptr;

void createMap()
{
    if (!g_map)
        g_map = new OldMaterialNumberMap;
}

void destroyMap()
{
    delete g_map;
    g_map = nullptr;
}

void resetMap()
{
    if (g_map)
        g_map->clear();
}

} // namespace

OldMaterialNumberMap& oldMaterialNumberMap()
{
    createMap();
    return *g_map;
}

} // namespace dzt::model::convert

constinit const dzt::StateRegistration kOldMaterialNumbersState { "old material numbers",
    &dzt::model::convert::createMap, &dzt::model::convert::destroyMap, &dzt::model::convert::resetMap };
