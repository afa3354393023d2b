/*
 * Both are defaulted, so settings start at their in-class values.
 */
#include "platform/afx/CMFCToolTipInfo.h"

CMFCToolTipInfo::CMFCToolTipInfo() = default;
CMFCToolTipInfo::~CMFCToolTipInfo() = default;
