#pragma once
// The project's general building data: location, exposure, cooling-load
// zones, building dimensions with their manual overrides and, while a file is
// read, the module states. One per project; it carries the project's section
// and apartment modes in its file attribute.

#include "model/element/CProElex.h"
#include "model/element/ElementFields.h"

#include <vector>

class CProAttBase;

namespace dzt::elements {

// What the general data ask of a construction section (built with the sections).
class SectionHeightSource {
public:
    virtual ~SectionHeightSource();
    virtual double getSectionHeight() = 0;
};

} // namespace dzt::elements

class CAllgProdaten : public CProElex {
    DECLARE_DYNCREATE(CAllgProdaten)
    DZT_ELEMENT_FIELDS
public:
    static constexpr DWORD kExtensionId = 16;

    CAllgProdaten();
    ~CAllgProdaten() override;

    bool setAttribute(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Child nodes are discarded; attributes nothing reads are kept and written back.
    bool setProNode(CProNodeBase* node, bool loading) override;
    CProNodeBase* getProNode() override;
    // Tells the host the module states read from the file.
    void afterLoad() override;

    double getBuildingHeight() const;
    double getBuildingArea() const;
    double getBuildingVolume() const;
    double getGroundFloorArea() const;
    double getGroundFloorPerimeter() const;
    double getSecondLength() const { return secondLength; }
    double getSecondWidth() const { return secondWidth; }

    CString locationRecord;
    CString locationText1;
    CString locationText2;
    int locationInt1 = 0;
    int locationInt2 = 0;
    int windyRegion = 0;
    double locationValue1 = 0;
    double locationValue2 = 0;
    CString coolingZone1 { u"1" };
    CString coolingZone2 { u"1" };
    CString coolingZone3;
    int buildingDataInt = 0;
    double length = 0;
    double width = 0;
    double manualHeight = 0;
    double gdValue3 = 2.0;
    double gdValue4 = 0;
    int detachedHouse = 1;
    int shelteredLocation = 0;
    double manualArea = 0;
    double manualVolume = 0;
    double secondLength = 0;
    double secondWidth = 0;
    double manualSecondArea = 0;
    double manualPerimeter = 0;
    int gdInt3 = 70;
    int gdInt4 = 130;
    // (module id, state) pairs read from the file, until afterLoad.
    std::vector<DWORD> moduleStates;

private:
    int sectionMode() const;
    void setSectionMode(int mode);
    int apartmentMode() const;
    void setApartmentMode(int mode);
    CString emptyField() const { return CString(); }
    void setEmptyField(CString) { }

    std::vector<CProAttBase*> m_keptAttributes;
};
