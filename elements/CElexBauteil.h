#pragma once
// The flag record of a layered component: while its bit is set, the
// component's check computes its U-value. It writes its bit set as the
// attribute "EBT" of the component's own node.

#include "model/element/CProElex.h"

class CElexBauteil : public CProElex {
    DECLARE_DYNCREATE(CElexBauteil)
public:
    static constexpr DWORD kExtensionId = 0x100A0;

    CElexBauteil();
    ~CElexBauteil() override;

    // "EBT": the bit set (an empty field gives 0).
    bool setAttribute(LPCTSTR name, LPCTSTR value, bool loading) override;
    // A node without a name with the one attribute "EBT".
    CProNodeBase* getProNode() override;

    void setBits(DWORD bits) { m_bits = bits; }
};
