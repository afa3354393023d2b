/*
 * Inserts and refreshes the CAD label blocks of elements. insertElementLabel and
 * updateLabelAndChildren check the product flag, open a LabelBracket and only then turn to the CAD
 * services; updateOwnLabel leaves both checks to its caller. The caller's LabelBuilder fills the
 * attribute list, and the project's label layer and colour are set before the insert or update
 * that uses them. Element and label are tied by the 3D handle of kind Label, which is recorded
 * after an insert and read again for an update.
 */
#include "elements/CadLabels.h"

#include "base/host/HostRequests.h"
#include "base/locale/CLangResourceGuard.h"
#include "base/locale/PrintLanguage.h"
#include "base/locale/ProgramFolders.h"
#include "base/region/CRegionManager.h"
#include "base/services/CadServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/CProElement.h"
#include "model/project/CCadSettings.h"
#include "model/project/CProjekt.h"

#include <memory>
#include <optional>

namespace dzt::elements {

namespace {

// The language bracket of an insert, for the duration of its scope.
class LabelLanguageScope {
public:
    explicit LabelLanguageScope(LabelLanguage language)
        : m_language(language)
    {
        // Each case undoes itself at the end of the scope: the push is matched by the pop in the
        // destructor, which tests the same unchanged m_language, and the guard ends with the
        // optional that holds it.
        if (m_language == LabelLanguage::PrintLanguage)
            pushPrintLanguage(0);
        else if (m_language == LabelLanguage::ResourceGuard)
            m_guard.emplace();
    }
    ~LabelLanguageScope()
    {
        if (m_language == LabelLanguage::PrintLanguage)
            popPrintLanguage();
    }
    LabelLanguageScope(const LabelLanguageScope&) = delete;
    LabelLanguageScope& operator=(const LabelLanguageScope&) = delete;

private:
    LabelLanguage m_language;
    std::optional<CLangResourceGuard> m_guard;
};

} // namespace

bool productHasCadLink()
{
    return hostHasProductFlags(0, 1) != 0;
}

const CCadSettings& currentCadSettings()
{
    // Static, because a reference to it is returned and must outlive the call; it stands in when
    // the project has no CAD settings.
    static const CCadSettings kNone;
    const CCadSettings* settings = getCurrentProjekt()->getCadSettings();
    return settings ? *settings : kNone;
}

CString labelBlockPath(const CString& blockName)
{
    // ":\" after the first character is a drive path; "/" starts a path of this system.
    if (blockName.Find(u":\\", 1) >= 1 || (!blockName.IsEmpty() && blockName[0] == u'/'))
        return blockName;
    CString folder;
    getProgramFolder(folder);
    CString resolved;
    CRegionManager::getInstance()->resolveLocalizedFile(
        resolved, folder + u"User-Standards\\Labels\\" + blockName + u".DWG", true, true, false, false, nullptr);
    return resolved;
}

void addLabelAttribute(LabelAttributes& list, LPCTSTR tag, const CString& value)
{
    // Both entries are appended together, so tags stay at even indexes and values at odd ones.
    list.emplace_back(tag);
    list.push_back(value);
}

void insertElementLabel(CProElement& element, const LabelInsert& request, const LabelBuilder& build)
{
    if (!productHasCadLink())
        return;
    LabelBracket bracket;
    if (!bracket.opened())
        return;
    // Declared after the bracket and therefore destroyed before it: the language is back before
    // the CAD interaction ends. It has to stand before build(), whose texts are made under this
    // language.
    LabelLanguageScope language(request.language);
    CadServices& cad = cadServices();
    if (request.floorIndex >= 0)
        cad.prepareCadLayersQuiet(request.floorIndex);
    LabelAttributes attributes;
    build(attributes);
    const CCadSettings& settings = currentCadSettings();
    cad.SetInsertLayerNames(settings.labelLayer, settings.labelColour);
    CString drawing;
    if (!request.activeDrawingOnly)
        drawing = cad.getElementDrawing3D(&element, CadHandleKind::Label);
    // An empty drawing name is passed as null, which is what updateOwnLabel also passes for the
    // active drawing.
    CString handle
        = cad.getElementHandle3D(drawing.IsEmpty() ? nullptr : drawing.GetString(), &element, CadHandleKind::Label);
    const CString path = labelBlockPath(request.blockName);
    if (request.placement) {
        cad.InsertElementLabelAt(path, handle, attributes, drawing, request.placement[0], request.placement[1],
            request.placement[2], request.ask);
    } else {
        cad.InsertElementLabel(path, handle, attributes, drawing, request.ask);
    }
    cad.setElementHandle(CadView::ThreeD, &element, handle, nullptr, CadHandleKind::Label);
}

bool updateOwnLabel(CProElement& element, bool byHandle, const LabelBuilder& build)
{
    CadServices& cad = cadServices();
    const CString handle = cad.getElementHandle3D(nullptr, &element, CadHandleKind::Label);
    const bool drawn = byHandle ? !handle.IsEmpty() : cad.getElementDrawingState3D(&element, CadHandleKind::Label) == 1;
    if (!drawn)
        return false;
    LabelAttributes attributes;
    build(attributes);
    const CCadSettings& settings = currentCadSettings();
    cad.SetInsertLayerNames(settings.labelLayer, settings.labelColour);
    cad.UpdateElementLabel(handle, attributes);
    return true;
}

int updateLabelAndChildren(CProElement& element, bool byHandle, const LabelBuilder& build)
{
    if (!productHasCadLink())
        return 0;
    LabelBracket bracket;
    if (!bracket.opened())
        return 0;
    // The result is ignored on purpose of the walk: children are updated even when this element
    // has no label in the drawing.
    updateOwnLabel(element, byHandle, build);
    // The qualified call skips virtual dispatch. Geschoss::updateCadLabels calls this function, so
    // an unqualified call would recurse without end.
    element.CProElement::updateCadLabels();
    return 1;
}

} // namespace dzt::elements
