/*
 * Gives the output pane its texts and ids, read directly from the element passed in or from the
 * current project's module items.
 */
#include "model/project/ProjectOutputNames.h"

#include "model/element/CProElement.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtModuleItem.h"

namespace dzt::model {

ProjectOutputNames::~ProjectOutputNames() = default;

CString ProjectOutputNames::elementName(CProElement& element)
{
    LPCTSTR name = element.getName();
    return CString(name ? name : u"");
}

CString ProjectOutputNames::elementNumber(CProElement& element)
{
    return element.getFullNumber();
}

DWORD ProjectOutputNames::elementId(CProElement& element)
{
    return element.getId();
}

bool ProjectOutputNames::moduleTitle(int moduleId, bool last, CString& title)
{
    // Ids are unique in practice; a warning takes the last item of the id.
    const CZtModuleItem* found = nullptr;
    // With ids 3, 7, 3 and a request for 3, the first item is taken, or the third when last is
    // set.
    for (const CZtModuleItem* item : getCurrentProjekt()->moduleItems()) {
        if (item && item->moduleId == moduleId) {
            found = item;
            if (!last)
                break;
        }
    }
    // The caller's title stays untouched when no item has the id.
    if (!found)
        return false;
    title = found->title;
    return true;
}

} // namespace dzt::model
