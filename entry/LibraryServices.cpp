/*
 * Fills the shared services record with one process-wide set of implementations and takes them out
 * again. Install writes only into empty slots and removal clears only slots that still point at
 * this set, so an object put there by someone else survives both. The registration at the end
 * hands these steps to the startup list as create, destroy and reset.
 */
#include "entry/LibraryServices.h"

#include "base/host/HostTreeServices.h"
#include "cad/CadHandleServices.h"
#include "elements/BuildingElementServices.h"
#include "elements/MaterialCodecLibrary.h"
#include "base/services/ServiceRecord.h"
#include "model/project/ModelBuildingServices.h"
#include "model/project/ProjectFormulaServices.h"
#include "model/project/ProjectOutputNames.h"
#include "model/project/UndoBuffer.h"

namespace dzt::entry {

namespace {

struct LibraryServices {
    dzt::host::HostTreeServices tree;
    dzt::elements::BuildingElementServices elements;
    dzt::cad::CadHandleServices cad;
    dzt::model::ProjectUndoServices undo;
    dzt::model::ProjectOutputNames outputNames;
    dzt::model::ProjectFormulaServices formulas;
    dzt::elements::LibraryMaterialServices materials;
};

LibraryServices& libraryServices()
{
    // Never deleted, so the addresses stay the same across remove and install, which the pointer
    // comparisons at removal rely on.
    static LibraryServices* s = new LibraryServices;
    return *s;
}

} // namespace

void installLibraryServices()
{
    // A slot that is filled already (a test's double) keeps its object.
    LibraryServices& s = libraryServices();
    ServiceRecord& record = services();
    if (!record.treeUi)
        record.treeUi = &s.tree;
    if (!record.elements)
        record.elements = &s.elements;
    if (!record.cad)
        record.cad = &s.cad;
    if (!record.undo)
        record.undo = &s.undo;
    if (!record.outputNames)
        record.outputNames = &s.outputNames;
    if (!record.formulas)
        record.formulas = &s.formulas;
    if (!record.materials)
        record.materials = &s.materials;
}

bool libraryServicesInstalled()
{
    // Any non-null pointer counts, a test's double too. The project slot is not filled by
    // installLibraryServices, so installing alone does not make this true.
    const ServiceRecord& record = services();
    return record.treeUi && record.elements && record.outputNames && record.formulas && record.project;
}

void removeLibraryServices()
{
    LibraryServices& s = libraryServices();
    ServiceRecord& record = services();
    // Comparing addresses keeps a foreign object in place; a second call finds no match and
    // changes nothing.
    if (record.treeUi == &s.tree)
        record.treeUi = nullptr;
    if (record.elements == &s.elements)
        record.elements = nullptr;
    if (record.cad == &s.cad)
        record.cad = nullptr;
    if (record.undo == &s.undo)
        record.undo = nullptr;
    if (record.outputNames == &s.outputNames)
        record.outputNames = nullptr;
    if (record.formulas == &s.formulas)
        record.formulas = nullptr;
    if (record.materials == &s.materials)
        record.materials = nullptr;
}

} // namespace dzt::entry

constinit const dzt::StateRegistration kServicesRecordState { "services record", &dzt::entry::installLibraryServices,
    &dzt::entry::removeLibraryServices, +[] {
        // Clearing comes first because the install skips filled slots and would otherwise keep a
        // test's double.
        dzt::clearServices();
        dzt::entry::installLibraryServices();
    } };
