#pragma once
// The room component: a wall, window, door, floor, ceiling, roof or deduction
// surface of a room, a window or door nested in a wall, or (under a
// standard-area group) a numbered standard area that room components link to
// by code (AW03) and inherit their values from.

#include "base/units/CEinheiten.h"
#include "elements/RoomComponentAccess.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/project/CztVariableValues.h"

class CStringList;

class CZtBauteil : public CProElement, public dzt::elements::RoomComponentAccess {
    DECLARE_DYNCREATE(CZtBauteil)
    DZT_ELEMENT_ROW(CZtBauteil)
    DZT_ELEMENT_FIELDS
public:
    enum Kind : int { AF = 1, AT, AW, DA, IF, IT, IW, FB, DE, Z, WG, DF, ABF };
    static constexpr int kKindCount = 13;
    static constexpr int kOrientationHorizontal = 9;
    static constexpr int kOrientationNone = 10;
    static constexpr int kClassNone = 20;
    static constexpr int kInUseFlag = 2;
    static constexpr const char16_t* kKindList = u"AF|AT|AW|DA|IF|IT|IW|FB|DE|Z|WG|DF|ABF";
    static constexpr const char16_t* kOrientationList = u"--|N|S|W|O|NW|NO|SW|SO|H";

    CZtBauteil();
    // The project's default components: null pointers and values not above 0 leave the defaults.
    CZtBauteil(int kind, int enevClass, int orientation, const double* width, const double* height,
        const double* uValue, const double* inclination, const double* ff, const double* fc, const double* gs);
    ~CZtBauteil() override;

    void afterLoad() override;
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool setProNode(CProNodeBase* node, bool loading) override;
    bool canMoveTo(CProElement*) override { return false; }
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    LPCTSTR getName() override;
    double getDoubleValue(DWORD code, double defaultValue) override;
    int getIconIndex() override;
    bool mergeProNode(CProNodeBase* node, DWORD argument) override;
    bool checkElement(int level) override;
    // --- slot 51 ---
    virtual bool hasKind() const { return kind != 0; }

    // --- codes and texts ---
    // The code of a kind 1..13 from the translated list, or from the plain one; empty otherwise.
    static CString getKindCode(int kind, bool plain);
    // Index of the entry the code's letters match (case-insensitive, a digit may follow); -1 when none.
    static int findCodeIndex(LPCTSTR list, LPCTSTR code);
    static bool getCodeListEntry(LPCTSTR list, CString& out, int index);
    CString getStdAreaCode() const;
    static CString getOrientationName(int orientation);
    CString getOrientationCode() const;
    static CString getOrientationChoices(int kind);
    CString getOrientationText(bool numeric) const;
    void getEnevClassKey(CString& out) const;
    int getEnevClass() const { return enevClass; }

    // --- setters ---
    bool setKindFromCode(LPCTSTR code, bool applyDefaults);
    bool setOrientationFromText(LPCTSTR text);
    bool setOrientationText(LPCTSTR text);
    bool setEnevClass(int enevClassValue, bool check, bool tableA, bool tableB);
    bool setEnevClassFromKey(LPCTSTR key, bool check, bool tableA, bool tableB);
    void setAreaFromText(LPCTSTR text);
    void expandCount();
    // Deletes the attributes kept for writing back because nothing read them.
    void dropKeptAttributes();
    // Appends the component's "1510 " line of the ASCII data interface with the running
    // counter (then counted up) and, when linked to a standard area, its "1050 " type
    // line unless an equal one is there (AsciiRecords.cpp).
    void WriteAsciiComponentRecord(CStringList& lines, int& counter, CStringList& typeLines);

    // --- values, inherited from the standard area where it has them ---
    double getWidth() const;
    double getHeight() const;
    void getWidthValue(CMFtFt& out) const;
    void getHeightValue(CztHoehe& out) const;
    CString getUwertText() const;
    double getUwert() const;
    double getFf() const;
    double getFc() const;
    double getGs() const;
    CString getFfText() const;
    CString getFcText() const;
    CString getGsText() const;
    double getArea() const;
    double getNetArea() const;

    // --- tests ---
    bool hasArea() const { return kind != 0 && kind != Z; }
    bool isAreaFromDimensions() const;
    bool isNested() const;
    bool isExterior() const;
    bool isGroundContact() const;
    bool isReferenced() const;
    bool hasExtValue1() const { return extValue1 > 0; }
    bool hasExtValue2() const { return extValue2 > 0; }
    double getExtValue1() const { return extValue1; }
    double getExtValue2() const { return extValue2; }

    // --- what the building structure asks ---
    int componentKind() const override { return kind; }
    int orientation() const override { return orientationCode; }
    void setOrientation(int value) override { orientationCode = value; }
    double componentCount() const override { return count; }
    CString heightText() const override;
    void setHeight(const CEinheiten& value) override;
    void exchangeSurface(const dzt::SurfaceExchangeChoice& choice) override;

    int kind = 0;
    CZtBauteil* stdArea = nullptr;
    double count = 1.0;
    int orientationCode = 0;
    int rotation = 0;
    CMFtFt width;
    CztHoehe height;
    CString uwertText;
    CM2Ft2Ft2 area;
    double netAreaTotal = 0;
    double extValue1 = 0;
    double extValue2 = 0;
    double inclination = 90;
    CString ffFormula;
    CString fcFormula = u"0.00";
    CString gsFormula = u"77.00";
    double enevValue = 0;
    int enevClass = 3;
    int flags = 0;
    bool windowOption = true;

private:
    CString kindCodeField() const;
    void setKindCodeField(CString code);
    int orientationField() const { return orientationCode; }
    void setOrientationField(int value);
    CString reservedText() const { return CString(); }
    void setReservedText(CString) { }
    int reservedInt() const { return 0; }
    void setReservedInt(int) { }
    double reservedDouble() const { return 0; }
    void setReservedDouble(double) { }
    int windowOptionField() const { return windowOption ? 1 : 0; }
    void setWindowOptionField(int value) { windowOption = value != 0; }
    int secondClassField() const;
    void setSecondClassField(int value);
    bool isStandardArea() const;
    void moveIntoNeighbour();

    static constexpr int kNotRead = -0x7FFFFFFF;
    bool m_readingScratch = false;
    int m_secondClassScratch = 0;
    // The number of the code last set, kept to link after a load that read the standard areas later.
    int m_linkNumber = 0;
    CString m_displayText;
};

namespace dzt::elements {

// The standard area of a code such as AW3 or aw03; null when the code names none.
CZtBauteil* findStdFlaecheByCode(LPCTSTR code);

} // namespace dzt::elements
