#pragma once
// How the class library's tooltips look: the twelve settings a style file
// gives. A colour of -1 (CLR_INVALID) is not set; the tooltip then takes the
// system's.

#include "platform/core/WinTypes.h"

class CMFCToolTipInfo {
public:
    CMFCToolTipInfo();
    ~CMFCToolTipInfo();
    CMFCToolTipInfo(const CMFCToolTipInfo&) = default;
    CMFCToolTipInfo& operator=(const CMFCToolTipInfo&) = default;
    bool operator==(const CMFCToolTipInfo&) const = default;

    BOOL m_bBalloonTooltip = FALSE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bDrawDescription = TRUE;
    int m_nMaxDescrWidth = 200;
    BOOL m_bDrawSeparator = FALSE;
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bBoldLabel = TRUE;
    COLORREF m_clrFill = 0xFFFFFFFF;
    COLORREF m_clrFillGradient = 0xFFFFFFFF;
    int m_nGradientAngle = -1;
    COLORREF m_clrText = 0xFFFFFFFF;
    COLORREF m_clrBorder = 0xFFFFFFFF;
};
