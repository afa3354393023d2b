#pragma once
// The project-data branch of the tree (folder, address and remark entries)
// and the workbench tree's filter nodes: structure only, no building data.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeTable.h"
#include "platform/core/StateRegistration.h"

class CDorSubStr;

class CProjdatenRoot : public CProElement {
    DECLARE_DYNCREATE(CProjdatenRoot)
    DZT_ELEMENT_ROW(CProjdatenRoot)
public:
    CProjdatenRoot();
    ~CProjdatenRoot() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    bool canBeChildOf(CProElement* parent) override;
    bool canMoveTo(CProElement* target) override;
    int getIconIndex() override;

    // The first of the project-data images in the host's tree image list; 0 until a folder is made.
    static int projDataImageBase;
    static void resetForTests() { projDataImageBase = 0; }
};

class CProjdatenAddr : public CProElement {
    DECLARE_DYNCREATE(CProjdatenAddr)
    DZT_ELEMENT_ROW(CProjdatenAddr)
public:
    CProjdatenAddr();
    ~CProjdatenAddr() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    bool canMoveTo(CProElement* target) override;
    int getIconIndex() override;

    void* addressRecord = nullptr; // one of the project's address records, not owned
    int isFolder = 0;
};

class CProjdatenBemerk : public CProElement {
    DECLARE_DYNCREATE(CProjdatenBemerk)
    DZT_ELEMENT_ROW(CProjdatenBemerk)
public:
    CProjdatenBemerk();
    ~CProjdatenBemerk() override;

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    bool canMoveTo(CProElement* target) override;
    int getIconIndex() override;
};

class CTreeFilter : public CProElement {
    DECLARE_DYNCREATE(CTreeFilter)
    DZT_ELEMENT_ROW(CTreeFilter)
public:
    CTreeFilter();
    ~CTreeFilter() override;

    int getIconIndex() override;

    WORD filterWord = 0;
    CDorSubStr* filterRecord = nullptr; // owned
};

// Answers the object it is given.
void* identityStub(void* object);

extern const dzt::StateRegistration kProjectDataImagesState;
