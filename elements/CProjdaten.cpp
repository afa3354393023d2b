/*
 * Tree elements that add little to the base: flags, name patterns, icon indexes and refusals to
 * move. The first folder constructed adds a bitmap to the host's tree images, and the address and
 * remark icons are offsets from the index it got back. The folder, address and remark elements
 * swallow "GD" on reading and write it empty, so a value found in a file is not carried over.
 */
#include "elements/CProjdaten.h"

#include "base/locale/CLangResourceGuard.h"
#include "base/services/HostServices.h"
#include "base/services/ServiceRecord.h"
#include "base/text/CDorSubStr.h"
#include "model/pronode/CProNodeBase.h"

#include <string_view>

IMPLEMENT_DYNCREATE(CProjdatenRoot, CObject)
IMPLEMENT_DYNCREATE(CProjdatenAddr, CObject)
IMPLEMENT_DYNCREATE(CProjdatenBemerk, CObject)
IMPLEMENT_DYNCREATE(CTreeFilter, CObject)

int CProjdatenRoot::projDataImageBase = 0;

namespace {

constexpr DWORD kEntryFlags = 0xCE5;
constexpr DWORD kFilterFlags = 0x8C4;
constexpr UINT kProjectDataBitmap = 4771;

bool isGd(LPCTSTR name)
{
    // The comparison is exact: "gd" is not caught here and goes on to the base. A null name gives
    // false.
    return name && std::u16string_view(name) == u"GD";
}

// The entries write an empty "GD" after the base node.
CProNodeBase* withEmptyGd(CProNodeBase* node)
{
    // A null node from the base is passed on as it is.
    if (node)
        node->addAttribute(u"GD", u"");
    return node;
}

} // namespace

// The plain int needs no creating or destroying, so just the reset is given; after it the next
// folder adds the bitmap again.
constinit const dzt::StateRegistration kProjectDataImagesState { "project-data images", nullptr, nullptr,
    &CProjdatenRoot::resetForTests };

void* identityStub(void* object)
{
    return object;
}

// --- the folder ---

CProjdatenRoot::CProjdatenRoot()
    : CProElement(PT_PRJDATR)
{
    m_flags |= kEntryFlags;
    // Zero marks the bitmap as not yet added, so later folders reuse the first one's index.
    if (projDataImageBase == 0) {
        CLangResourceGuard guard;
        projDataImageBase = dzt::hostServices().addHostTreeBitmap(kProjectDataBitmap);
    }
}

CProjdatenRoot::~CProjdatenRoot() = default;

bool CProjdatenRoot::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // For "GD" the base is not called, and true reports the attribute as handled.
    return isGd(name) || CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CProjdatenRoot::getProNode()
{
    return withEmptyGd(CProElement::getProNode());
}

bool CProjdatenRoot::canBeChildOf(CProElement*)
{
    return false;
}

bool CProjdatenRoot::canMoveTo(CProElement*)
{
    return false;
}

int CProjdatenRoot::getIconIndex()
{
    // A fixed index, independent of projDataImageBase.
    return 2;
}

// --- an address entry or the address folder ---

CProjdatenAddr::CProjdatenAddr()
    : CProElement(PT_PRJDATA)
{
    m_flags |= kEntryFlags;
    m_namePattern = u"PDA$NR2";
}

CProjdatenAddr::~CProjdatenAddr() = default;

bool CProjdatenAddr::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    return isGd(name) || CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CProjdatenAddr::getProNode()
{
    return withEmptyGd(CProElement::getProNode());
}

bool CProjdatenAddr::canMoveTo(CProElement*)
{
    return false;
}

int CProjdatenAddr::getIconIndex()
{
    // With a base of 40 the address folder shows image 40, an address entry 42 and a remark 44.
    return isFolder ? CProjdatenRoot::projDataImageBase : CProjdatenRoot::projDataImageBase + 2;
}

// --- a remark entry ---

CProjdatenBemerk::CProjdatenBemerk()
    : CProElement(PT_PRJDATB)
{
    m_flags |= kEntryFlags;
    m_namePattern = u"PDB$NR2";
}

CProjdatenBemerk::~CProjdatenBemerk() = default;

bool CProjdatenBemerk::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    return isGd(name) || CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CProjdatenBemerk::getProNode()
{
    return withEmptyGd(CProElement::getProNode());
}

bool CProjdatenBemerk::canMoveTo(CProElement*)
{
    return false;
}

int CProjdatenBemerk::getIconIndex()
{
    return CProjdatenRoot::projDataImageBase + 4;
}

// --- a filter node ---

CTreeFilter::CTreeFilter()
    : CProElement(PT_TEEFILTER)
{
    m_flags |= kFilterFlags;
    m_namePattern = u"FZ$NR2";
}

CTreeFilter::~CTreeFilter()
{
    // The header only forward-declares CDorSubStr, so this delete belongs here, where the full
    // type is included. A null record is fine.
    delete filterRecord;
}

int CTreeFilter::getIconIndex()
{
    return 6;
}
