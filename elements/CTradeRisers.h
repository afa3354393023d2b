#pragma once
// The drinking-water and gas risers under their roots. The library keeps no
// data of its own in them: every value is refused, every property reported
// handled with nothing written, and "GD" is written empty and dropped when read.

#include "elements/SanitaryValues.h"
#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"

class CSanitaryTradeRiser : public CProElement, public dzt::elements::SanitaryValueSource {
public:
    ~CSanitaryTradeRiser() override;

    // "GD" (any case) is dropped.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // The base node plus an empty "GD".
    CProNodeBase* getProNode() override;
    // Every code is handled; the value is left as it is.
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    bool setDoubleValue(DWORD code, double value) override;
    bool setStringValue(DWORD code, const CString& value) override;
    // As the heating riser's: only when modified; level 3 adds the children's counts.
    bool checkElement(int level) override;
    // Always 0.0.
    double getSanitaryValue(DWORD code) override;

protected:
    explicit CSanitaryTradeRiser(enProType type);
};

class CStrangTw : public CSanitaryTradeRiser {
    DECLARE_DYNCREATE(CStrangTw)
    DZT_ELEMENT_ROW(CStrangTw)
public:
    CStrangTw();
    ~CStrangTw() override;
};

class CStrangGas : public CSanitaryTradeRiser {
    DECLARE_DYNCREATE(CStrangGas)
    DZT_ELEMENT_ROW(CStrangGas)
public:
    CStrangGas();
    ~CStrangGas() override;
};
