#pragma once
// Small element classes and service doubles for the element tests. The
// classes write and read a minimal node of their own (their field table's
// name, number and pattern, and the children with their types), enough for
// cloning and duplicating to carry their data; each takes the tag of the
// class it stands for from the type table.

#include "model/element/CProElement.h"
#include "model/element/ElementExtension.h"
#include "base/services/BuildingServices.h"
#include "base/services/CadServices.h"
#include "base/services/DialogServices.h"
#include "base/services/FormulaServices.h"
#include "base/services/TreeUiServices.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"

#include "platform/core/Utf.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for wide strings.
inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << dzt::toUtf8(s.view()) << '"';
}

namespace dzt::test {

// Fields: "Name" (the name, "BEZ_"), "Nr" (the number, "NR__", through its accessors),
// "Pattern" (the name pattern, "MUST", through its accessors).
class TestElement : public CProElement {
    DZT_ELEMENT_FIELDS
public:
    explicit TestElement(enProType type)
        : CProElement(type)
    {
    }
    ~TestElement() override;

    CProNodeBase* getProNode() override;
    bool setProNode(CProNodeBase* node, bool loading) override;

    // Helpers for building trees in tests.
    TestElement* named(LPCTSTR name)
    {
        m_name = name;
        return this;
    }
    TestElement* numbered(int number)
    {
        m_number = number;
        return this;
    }
    TestElement* flagged(DWORD bits)
    {
        m_flags |= bits;
        return this;
    }
};

#define DZT_TEST_ELEMENT(Name, type, RowClass)                                                                         \
    class Name : public TestElement {                                                                                  \
        DECLARE_DYNCREATE(Name)                                                                                        \
        DZT_ELEMENT_ROW(RowClass)                                                                                      \
    public:                                                                                                            \
        Name()                                                                                                         \
            : TestElement(type)                                                                                        \
        {                                                                                                              \
        }                                                                                                              \
        ~Name() override;                                                                                              \
    };

DZT_TEST_ELEMENT(TBuilding, PT_GEBAEUDE, CGebaeude)
DZT_TEST_ELEMENT(TSection, PT_BAUABSCHNITT, CBauabschnitt)
DZT_TEST_ELEMENT(TFloor, PT_GESCHOSS, Geschoss)
DZT_TEST_ELEMENT(TApartment, PT_WOHNUNG, CWohnung)
DZT_TEST_ELEMENT(TRoom, PT_RAUM, Raum)
DZT_TEST_ELEMENT(TRoomComponent, PT_RAUMBAUTEIL, CZtBauteil)
DZT_TEST_ELEMENT(TComponentGroup, PT_BAUTEILGRUPPE, CBauteilElementGruppe)
DZT_TEST_ELEMENT(TComponent, PT_BAUTEIL, CBauteilElementB)
DZT_TEST_ELEMENT(TWindow, PT_BAUTEILFV, CBauteilElementFV)
DZT_TEST_ELEMENT(TRiser, PT_STRANG, CStrang)
DZT_TEST_ELEMENT(TDistributor, PT_FBHVERTEILER, CVerteiler)
DZT_TEST_ELEMENT(TTreeFilter, PT_TEEFILTER, CTreeFilter)

#undef DZT_TEST_ELEMENT

// A plain element of any type (no factory: it cannot be cloned).
class PlainElement : public CProElement {
public:
    explicit PlainElement(enProType type, DWORD flags = 0)
        : CProElement(type)
    {
        m_flags |= flags;
    }
    ~PlainElement() override;
};

// An extension that answers one code per kind and records its notices.
class TestExtension : public dzt::model::ElementExtension {
public:
    explicit TestExtension(DWORD id)
        : m_id(id)
    {
    }
    ~TestExtension() override;

    DWORD getExtensionId() const override { return m_id; }
    CProElement* getOwner() const override { return m_owner; }
    void setOwner(CProElement* owner) override { m_owner = owner; }
    bool isModified() const override { return m_modified; }
    void setModifiedFlag(bool modified) override { m_modified = modified; }
    void onModified() override;
    bool check(int level) override;
    void update() override { ++updates; }
    void afterLoad() override { ++afterLoads; }
    void broadcast(DWORD code, DWORD value) override { broadcasts.emplace_back(code, value); }
    bool getInt(DWORD code, int& value) override;
    bool getDouble(DWORD code, double& value) override;
    bool setDouble(DWORD code, double value) override;
    bool getString(DWORD code, CString& value) override;
    bool setString(DWORD code, const CString& value) override;

    std::map<DWORD, double> doubles;
    std::map<DWORD, int> ints;
    std::map<DWORD, CString> strings;
    int notices = 0;
    int updates = 0;
    int afterLoads = 0;
    bool checkAnswer = true;
    std::vector<std::pair<DWORD, DWORD>> broadcasts;

private:
    DWORD m_id;
    CProElement* m_owner = nullptr;
    bool m_modified = true;
};

// A tree control double: items are numbered handles with text, images, parent and element.
class FakeTree : public dzt::ElementTree {
public:
    struct Item {
        CString text;
        int image = -1;
        int selectedImage = -1;
        HTREEITEM parent = nullptr;
        CProElement* element = nullptr;
        bool visible = true;
    };

    ~FakeTree() override;
    // Adds an item that shows the element and sets the element's item.
    HTREEITEM addItem(CProElement* element, HTREEITEM parent = nullptr);
    Item& item(HTREEITEM h) { return m_items.at(key(h)); }

    void setItem(HTREEITEM item, const CString& text, int image, int selectedImage) override;
    void setItemImage(HTREEITEM item, int image, int selectedImage) override;
    int getItemImage(HTREEITEM item) override;
    void setItemText(HTREEITEM item, const CString& text) override;
    HTREEITEM getParentItem(HTREEITEM item) override;
    HTREEITEM getChildItem(HTREEITEM item) override;
    HTREEITEM getNextSiblingItem(HTREEITEM item) override;
    CProElement* getItemData(HTREEITEM item) override;
    void sortChildren(HTREEITEM item) override { sorted.push_back(item); }
    void showItem(HTREEITEM item, bool hide) override;

    std::vector<HTREEITEM> sorted;

private:
    static std::uintptr_t key(HTREEITEM h) { return reinterpret_cast<std::uintptr_t>(h); }
    std::map<std::uintptr_t, Item> m_items;
    std::uintptr_t m_next = 1;
};

// Services double: records what the element base asks of the layers above it
// (tree, building elements, CAD, formulas, dialogs), installed while it lives.
class TestServices {
public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    FakeTree* tree = nullptr;
    std::vector<HTREEITEM> deletedItems;
    std::vector<CProElement*> filterUpdates;
    std::vector<CProElement*> forgotten;
    // Extension ids made for new elements of a type.
    std::map<int, std::vector<DWORD>> extensionsByType;
    int formulaErrors = 0;
    std::function<CProElement*(CProElement&)> chooser;

private:
    struct Tree : dzt::TreeUiServices {
        TestServices* owner = nullptr;
        dzt::ElementTree* getTreeCtrl(CProElement&) override { return owner->tree; }
        void deleteTreeItem(HTREEITEM item) override { owner->deletedItems.push_back(item); }
        void updateTreeFilter(CProElement& element) override { owner->filterUpdates.push_back(&element); }
    } m_tree;
    struct Building : dzt::BuildingServices {
        TestServices* owner = nullptr;
        void createExtensions(CProElement& element) override;
    } m_building;
    struct Cad : dzt::CadServices {
        TestServices* owner = nullptr;
        void forgetElementHandles(CProElement* element) override { owner->forgotten.push_back(element); }
    } m_cad;
    struct Formulas : dzt::FormulaServices {
        TestServices* owner = nullptr;
        int takeFormulaErrorCount() override;
    } m_formulas;
    struct Dialogs : dzt::DialogServices {
        TestServices* owner = nullptr;
        CProElement* chooseChild(CProElement& parent) override;
    } m_dialogs;
};

} // namespace dzt::test
