#pragma once
// An entry of the host's output pane: an error, warning or hint with the
// place the user is led to when picking it (module, view page, element). The
// pane owns the entries it receives; the host's navigation request reads the
// same record.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Base of the callers' payloads that travel with an entry to the pane.
class CAusPageInfo {
public:
    CAusPageInfo();
    virtual ~CAusPageInfo();
    CAusPageInfo(const CAusPageInfo&) = delete;
    CAusPageInfo& operator=(const CAusPageInfo&) = delete;
};

constexpr int kSeverityError = 0;
constexpr int kSeverityWarning = 1;
constexpr int kSeverityHint = 2;

struct CAusgabeEintrag {
    CAusgabeEintrag();
    // Deletes the payload.
    ~CAusgabeEintrag();
    CAusgabeEintrag(const CAusgabeEintrag&) = delete;
    CAusgabeEintrag& operator=(const CAusgabeEintrag&) = delete;

    int moduleId = 0;
    int viewPage = 0;
    int severity = kSeverityError;
    int pageDetail = -1;
    DWORD elementId = 0;
    CString text;
    int userValue1 = 0;
    CAusPageInfo* payload = nullptr; // owned
    int userValue2 = -1;
    int userValue3 = -1;
    int userValue4 = 0;
    int fromBuilder = 0;
    int hostValue = 0;
};
