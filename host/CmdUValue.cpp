// dzthost uvalue: loads a project as dzthost open does and prints one line per
// catalogue component (or the one a code names): code, name, kind, thickness,
// R'', R' and U, after each component's check has computed its values.

#include "base/host/OutputPane.h"
#include "elements/CBauteilElement.h"
#include "elements/CBauteilElementFV.h"
#include "elements/CBauteilListe.h"
#include "model/project/CProjekt.h"
#include "platform/core/Utf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

bool openHostProject(const std::string& file);

namespace {

std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

// Catalogue order: the record's groups, each with its components and sub-groups in child order.
void collectComponents(CProElement& group, std::vector<CBauteilElement*>& out, int depth)
{
    if (depth > 200)
        return;
    for (const auto& child : group.children()) {
        if (auto* component = dynamic_cast<CBauteilElement*>(child.get()))
            out.push_back(component);
        else if (child->getType() == PT_BAUTEILGRUPPE)
            collectComponents(*child, out, depth + 1);
    }
}

std::string line(CBauteilElement& component)
{
    const int decimals = getCurrentProjekt()->getPrecision();
    CString row;
    row.Format(u"%s\t%s\t%s", component.getNumberText(), CString(component.getName()), component.getKindText());
    auto* layered = dynamic_cast<CBauteilElementB*>(&component);
    if (layered && !layered->isPredefined) {
        row.AppendFormat(u"\t%.3f\t%.4f\t%.4f\t%.*f", layered->totalThickness, layered->rLower, layered->rUpper,
            decimals, layered->uValue);
    } else {
        row.AppendFormat(u"\t-\t-\t-\t%.*f", decimals, component.updateUWert(true, nullptr, 0));
    }
    return text(row);
}

} // namespace

int runUValue(const std::vector<std::string>& args)
{
    std::string file;
    std::string code;
    bool haveCode = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--code" && i + 1 < args.size()) {
            code = args[++i];
            haveCode = true;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost uvalue: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: dzthost uvalue FILE [--code CODE]\n");
        return 2;
    }
    if (!openHostProject(file))
        return 1;
    std::vector<CBauteilElement*> components;
    if (haveCode) {
        const std::u16string wanted = dzt::fromUtf8(code);
        auto* found = dynamic_cast<CBauteilElement*>(CBauteilElement::findByCode(wanted.c_str()));
        if (!found) {
            std::fprintf(stderr, "dzthost uvalue: no component has the code '%s'\n", code.c_str());
            return 1;
        }
        components.push_back(found);
    } else if (CBauteilListe* record = dzt::elements::componentRecord()) {
        for (const auto& group : record->groups())
            collectComponents(*group, components, 0);
    }
    // The load leaves the pane to the active module; the checks' entries show whatever their module.
    const bool showAll = dzt::host::outputShowAllModules();
    setOutputShowAllModules(1);
    for (CBauteilElement* component : components) {
        component->checkElement(0);
        std::printf("%s\n", line(*component).c_str());
        std::fflush(stdout);
    }
    setOutputShowAllModules(showAll ? 1 : 0);
    return 0;
}

} // namespace dzthost
