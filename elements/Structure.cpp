/*
 * Synchronises the children of a structure element with the CAD side and supplies the small
 * helpers for sums, number conversion and text export. Both CAD functions check the product flag
 * first and then open a bracket on the stack, whose destructor closes it on every return path. The
 * remaining functions share no state with them.
 */
#include "elements/Structure.h"

#include "base/host/CadLink.h"
#include "base/host/HostRequests.h"
#include "model/element/CProElement.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dzt::elements {

namespace {

// The CAD bracket on the caller's stack, opened with the arguments the labels use.
class CadBracket {
public:
    CadBracket() { dzt::host::cad::beginInteraction(&m_bracket, 1, 1); }
    ~CadBracket() { dzt::host::cad::endInteraction(&m_bracket); }
    // A copy would end the same interaction a second time.
    CadBracket(const CadBracket&) = delete;
    CadBracket& operator=(const CadBracket&) = delete;
    bool opened() const { return m_bracket.opened != 0; }

private:
    DorCadInteraction m_bracket {};
};

bool productHasCad()
{
    return hostHasProductFlags(0, 1) != 0;
}

} // namespace

StructureSums::~StructureSums() = default;

void StructureSums::addSums(const StructureSums& other)
{
    sumFloorArea += other.sumFloorArea;
    sumNetFloorArea += other.sumNetFloorArea;
    sumVolume += other.sumVolume;
    sumNetVolume += other.sumNetVolume;
}

int syncChildrenCadObjects(CProElement& element, bool stopAtFailure)
{
    if (!productHasCad())
        return 0;
    CadBracket bracket;
    if (!bracket.opened())
        return 0;
    for (int i = 0; i < element.getChildCount(); ++i) {
        CProElement* child = element.getChildAt(i);
        // The sync call stands before stopAtFailure so that it runs in both modes; swapped, a pass
        // without the stop would synchronise nothing. Null children are skipped and do not count
        // as failures.
        if (child && child->syncCadObjects() == 0 && stopAtFailure)
            return 0;
    }
    return 1;
}

bool cadBracketOpens()
{
    if (!productHasCad())
        return false;
    CadBracket bracket;
    return bracket.opened();
}

int truncatedToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. 3e9 gives INT_MAX, -2.7 gives -2.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

bool mallocTextCopy(const CString& text, DWORD_PTR& value)
{
    // One extra unit takes the terminator: three characters need 8 bytes. When the allocation
    // fails, value is left unchanged.
    const std::size_t bytes = (static_cast<std::size_t>(text.GetLength()) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(std::malloc(bytes));
    if (!copy)
        return false;
    std::memcpy(copy, text.GetString(), bytes);
    value = reinterpret_cast<DWORD_PTR>(copy);
    return true;
}

void appendNumberExport(CProNodeBase& node, const CString& numberText)
{
    dzt::AttValueWriter writer;
    writer.addText(numberText);
    writer.takeInto(*node.addAttribute(u"Exp", u""));
}

} // namespace dzt::elements
