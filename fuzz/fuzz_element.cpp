// Fuzzes element reading: any ProNode tree read into a small building
// structure (as a file load and as a copy) must not crash, and once read,
// what it writes must read back to the same text; a paste of it must not
// crash either. DZT_FUZZ_SHOW=1 prints the two texts of a mismatch.

#include "model/element/CProElement.h"
#include "model/element/CProElex.h"
#include "model/element/ElementClipboard.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/PartnerList.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

#include <cstdio>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

class FuzzElement : public CProElement {
public:
    FuzzElement(enProType type, LPCTSTR tag)
        : CProElement(type)
        , m_tag(tag)
    {
    }
    ~FuzzElement() override = default;
    LPCTSTR getNodeName() override { return m_tag; }

private:
    LPCTSTR m_tag;
};

#define FUZZ_ELEMENT(Name, type, tag)                                                                                  \
    class Name : public FuzzElement {                                                                                  \
        DECLARE_DYNCREATE(Name)                                                                                        \
    public:                                                                                                            \
        Name()                                                                                                         \
            : FuzzElement(type, tag)                                                                                   \
        {                                                                                                              \
        }                                                                                                              \
        ~Name() override = default;                                                                                    \
    };                                                                                                                 \
    IMPLEMENT_DYNCREATE(Name, CObject)

FUZZ_ELEMENT(FBuilding, PT_GEBAEUDE, u"GEBAEUDE")
FUZZ_ELEMENT(FSection, PT_BAUABSCHNITT, u"BAUABSCHNITT")
FUZZ_ELEMENT(FFloor, PT_GESCHOSS, u"GESCHOSS")
FUZZ_ELEMENT(FApartment, PT_WOHNUNG, u"WOHNUNG")
FUZZ_ELEMENT(FRoom, PT_RAUM, u"RAUM")
FUZZ_ELEMENT(FComponent, PT_RAUMBAUTEIL, u"Raumbauteil")
FUZZ_ELEMENT(FFilter, PT_TEEFILTER, u"TEEFILTER")

class FExtension : public CProElex {
    DECLARE_DYNCREATE(FExtension)
public:
    FExtension() { m_tag = u"HLRaum", m_extensionId = 0x100A0; }
    ~FExtension() override = default;
    bool setAttribute(LPCTSTR name, LPCTSTR value, bool) override
    {
        if (std::u16string_view(name) != u"W")
            return false;
        attValueSetSource(value);
        attValueGetText(m_value, true);
        return true;
    }
    CProNodeBase* getProNode() override
    {
        auto* node = new CProNodeBase(m_tag);
        if (!m_value.IsEmpty()) {
            attValueBegin();
            attValueAddText(m_value);
            node->addAttribute(u"W", u"")->takeValue();
        }
        return node;
    }

private:
    CString m_value;
};
IMPLEMENT_DYNCREATE(FExtension, CObject)

void registerTypes()
{
    registerChildType(PT_PROJEKT, PT_GEBAEUDE, RUNTIME_CLASS(FBuilding), u"GEBAEUDE", u"G", true);
    registerChildType(PT_GEBAEUDE, PT_BAUABSCHNITT, RUNTIME_CLASS(FSection), u"BAUABSCHNITT", u"B", true);
    registerChildType(PT_BAUABSCHNITT, PT_GESCHOSS, RUNTIME_CLASS(FFloor), u"GESCHOSS", u"G", true);
    registerChildType(PT_GESCHOSS, PT_WOHNUNG, RUNTIME_CLASS(FApartment), u"WOHNUNG", u"W", true);
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(FRoom), u"RAUM", u"R", true);
    registerChildType(PT_RAUM, PT_RAUMBAUTEIL, RUNTIME_CLASS(FComponent), u"Raumbauteil", u"C", true);
    registerChildType(PT_RAUMBAUTEIL, PT_RAUMBAUTEIL, RUNTIME_CLASS(FComponent), u"Raumbauteil", u"C", true);
    registerChildType(PT_RAUM, PT_TEEFILTER, RUNTIME_CLASS(FFilter), u"TEEFILTER", u"F", false);
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(FExtension));
}

std::u16string textOf(const CProNodeBase& tree)
{
    LPTSTR text = nullptr;
    if (!tree.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

// Reads a copy of the tree into a fresh root element and answers what the root writes.
std::u16string readAndWrite(const CProNodeBase& tree, bool loading)
{
    auto copy = std::make_unique<CProNodeBase>();
    copy->copyFrom(tree);
    std::u16string written;
    {
        FApartment root;
        root.setProNode(copy.release(), loading);
        std::unique_ptr<CProNodeBase> node(root.getProNode());
        if (node)
            written = textOf(*node);
    }
    dzt::model::PartnerList::instance().clearLinks();
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = [] {
        registerTypes();
        return true;
    }();
    (void)once;
    std::unique_ptr<CProNodeBase> tree(
        dzt::readProNodeBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (!tree)
        return 0;
    // The first read settles what a file may leave open (numbers of unnumbered elements,
    // ids, the order of siblings); from then on writing and reading agree.
    for (bool loading : { true, false }) {
        const std::u16string first = readAndWrite(*tree, loading);
        if (first.empty())
            continue;
        std::unique_ptr<CProNodeBase> again(parseProNodeText(first.c_str()));
        if (!again)
            std::abort(); // the writer made text the parser refuses
        const std::u16string second = readAndWrite(*again, true);
        std::unique_ptr<CProNodeBase> third(parseProNodeText(second.c_str()));
        if (!third)
            std::abort();
        const std::u16string settled = readAndWrite(*third, true);
        if (settled != second) {
            if (std::getenv("DZT_FUZZ_SHOW"))
                std::fprintf(stderr, "loading %d\n--- second\n%s\n--- third\n%s\n", loading ? 1 : 0,
                    dzt::toUtf8(second).c_str(), dzt::toUtf8(settled).c_str());
            std::abort(); // what an element writes must read back to the same text
        }
    }
    {
        FRoom source;
        source.setProNode(tree.release(), true);
        FApartment target;
        if (source.copyToClipboard())
            pasteElementFromClipboard(&target, PT_RAUM);
    }
    dzt::model::PartnerList::instance().clearLinks();
    return 0;
}
