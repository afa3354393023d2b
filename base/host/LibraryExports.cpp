/*
 * Holds the table of functions the library offers by ordinal, by name or by both, and derives from
 * it what the module table reads. A row pairs its number and name with a linker symbol and, where
 * the language allows it, a function that yields the address. The ordinal rows are copied at
 * compile time into an array with an end marker and C linkage; registerLibraryExports passes the
 * same rows on without the marker. The order of the rows is checked during compilation, so a
 * misplaced row stops the build.
 */
#include "base/host/LibraryExports.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "base/host/HostMessages.h"
#include "base/locale/LanguageModule.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "base/text/CDorSubStr.h"
#include "base/text/CInterpolationTable.h"
#include "base/text/CStopWatch.h"
#include "base/text/RecordFields.h"
#include "base/text/WasserTabelle.h"
#include "base/text/dorStrUtil.h"
#include "base/text/dorSubStrUtil.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace dzt::host {

namespace {

// The address of a function or of a non-virtual member function. A member
// pointer is {address, this adjustment} in the Itanium ABI; an odd address
// marks a virtual one, which has no single address.
template<auto F> FARPROC exportAddress()
{
    using T = decltype(F);
    // Only the branch that fits F is compiled. The other one would be rejected: a member pointer
    // cannot be cast to FARPROC, and a plain function pointer is smaller than Representation.
    if constexpr (std::is_member_function_pointer_v<T>) {
        // The fields are filled by position from the raw bytes, so their order must stay address
        // first, adjustment second.
        struct Representation {
            std::uintptr_t address;
            std::ptrdiff_t adjustment;
        };
        // Stops the build on an ABI whose member pointers have another size. It compares sizes
        // only and does not prove what the two words mean.
        static_assert(sizeof(T) == sizeof(Representation));
        T member = F;
        Representation r;
        // The bytes are copied because no cast leads from a member pointer to an integer or a
        // plain function pointer.
        std::memcpy(&r, &member, sizeof r);
        // The adjustment is not passed on, so a row suits only a member that takes the object's
        // address unshifted. A virtual member yields null rather than a number that merely looks
        // like an address.
        return (r.address & 1) ? nullptr : reinterpret_cast<FARPROC>(r.address);
    } else {
        // FARPROC does not keep the parameter list; whoever calls the address must cast it back to
        // the function's own type first.
        return reinterpret_cast<FARPROC>(F);
    }
}

// Set for rows that can be asked for by name. A row may have this and an ordinal, as 3 and 4 do; a
// row without an ordinal must have it.
constexpr bool kByName = true;
// The name in such a row does not identify it: 901, 902, 917 and 918 all carry dorSubStrUtil::Get
// and differ by ordinal. 902 and 918 even share one symbol, which gives the same function two
// numbers.
constexpr bool kByOrdinal = false;

// Constructors have no address in the language; their rows carry the
// complete-object constructor's symbol, which takes the object as its first
// argument like the host's call.
constexpr LibraryExport kLibraryExports[] = {
    { 3, "setRegCompany", "_Z13setRegCompanyPKDs", &exportAddress<&setRegCompany>, kByName },
    { 4, "initLanguage", "_Z12initLanguageiPKDs", &exportAddress<&initLanguage>, kByName },
    { 30, "getHostState", "_Z12getHostStatev", &exportAddress<&getHostState>, kByOrdinal },
    { 151, "CAusPageInfo::CAusPageInfo", "_ZN12CAusPageInfoC1Ev", nullptr, kByOrdinal },
    { 350, "getWasserViskositaet", "_Z20getWasserViskositaetd", &exportAddress<&getWasserViskositaet>, kByOrdinal },
    { 351, "getWasserDichte", "_Z15getWasserDichted", &exportAddress<&getWasserDichte>, kByOrdinal },
    { 353, "getWasserWaermekapazitaet", "_Z25getWasserWaermekapazitaetd", &exportAddress<&getWasserWaermekapazitaet>,
        kByOrdinal },
    { 354, "copyWasserTabelle", "_Z17copyWasserTabelleP13WasserTabelle", &exportAddress<&copyWasserTabelle>,
        kByOrdinal },
    { 900, "getNthToken", "_Z11getNthTokenPKDsiDs", &exportAddress<&getNthToken>, kByOrdinal },
    { 901, "dorSubStrUtil::Get", "_ZN13dorSubStrUtil3GetER8CStringTIDsE",
        &exportAddress<static_cast<BOOL (*)(CString&)>(&dorSubStrUtil::Get)>, kByOrdinal },
    { 902, "dorSubStrUtil::Get", "_ZN13dorSubStrUtil3GetERib",
        &exportAddress<static_cast<BOOL (*)(int&, bool)>(&dorSubStrUtil::Get)>, kByOrdinal },
    { 903, "dorSubStrUtil::Init", "_ZN13dorSubStrUtil4InitEPKDsDs",
        &exportAddress<static_cast<BOOL (*)(LPCTSTR, TCHAR)>(&dorSubStrUtil::Init)>, kByOrdinal },
    { 904, "narrowString", "_Z12narrowStringPcPKDs",
        &exportAddress<static_cast<void (*)(char*, LPCTSTR)>(&narrowString)>, kByOrdinal },
    { 905, "dorStrUtil::readStringListFromFile", "_ZN10dorStrUtil22readStringListFromFileER11CStringListPKDsi",
        &exportAddress<static_cast<bool (*)(CStringList&, LPCTSTR, int)>(&dorStrUtil::readStringListFromFile)>,
        kByOrdinal },
    { 906, "dorStrUtil::readStringListFromFile", "_ZN10dorStrUtil22readStringListFromFileER11CStringListPKDsib",
        &exportAddress<static_cast<bool (*)(CStringList&, LPCTSTR, int, bool)>(&dorStrUtil::readStringListFromFile)>,
        kByOrdinal },
    { 907, "dorStrUtil::toNumberText", "_ZN10dorStrUtil12toNumberTextEPKDs", &exportAddress<&dorStrUtil::toNumberText>,
        kByOrdinal },
    { 908, "dorStrUtil::readFileToBuffer", "_ZN10dorStrUtil16readFileToBufferEPPDsPKDsib",
        &exportAddress<&dorStrUtil::readFileToBuffer>, kByOrdinal },
    { 909, "dorStrUtil::SubStrLeftFromFirstOccurence", "_ZN10dorStrUtil28SubStrLeftFromFirstOccurenceEPKDsDs",
        &exportAddress<&dorStrUtil::SubStrLeftFromFirstOccurence>, kByOrdinal },
    { 910, "dorStrUtil::SubStrRightFromLastOccurence", "_ZN10dorStrUtil28SubStrRightFromLastOccurenceEPKDsDs",
        &exportAddress<&dorStrUtil::SubStrRightFromLastOccurence>, kByOrdinal },
    { 911, "dorStrUtil::hasByteOrderMark", "_ZN10dorStrUtil16hasByteOrderMarkEPKDsb",
        &exportAddress<&dorStrUtil::hasByteOrderMark>, kByOrdinal },
    { 915, "getNthRecord", "_Z12getNthRecordPKDsiS0_", &exportAddress<&getNthRecord>, kByOrdinal },
    { 916, "getNthTokenSepString", "_Z20getNthTokenSepStringPKDsiS0_", &exportAddress<&getNthTokenSepString>,
        kByOrdinal },
    { 917, "dorSubStrUtil::Get", "_ZN13dorSubStrUtil3GetERdb",
        &exportAddress<static_cast<BOOL (*)(double&, bool)>(&dorSubStrUtil::Get)>, kByOrdinal },
    { 918, "dorSubStrUtil::Get", "_ZN13dorSubStrUtil3GetERib",
        &exportAddress<static_cast<BOOL (*)(int&, bool)>(&dorSubStrUtil::Get)>, kByOrdinal },
    { 919, "replaceNthToken", "_Z15replaceNthTokenR8CStringTIDsEiDsPKDs", &exportAddress<&replaceNthToken>,
        kByOrdinal },
    { 920, "dosToAnsiUmlauts", "_Z16dosToAnsiUmlautsPci", &exportAddress<&dosToAnsiUmlauts>, kByOrdinal },
    { 2040, "CStopWatch::CStopWatch", "_ZN10CStopWatchC1Eh", nullptr, kByOrdinal },
    { 2041, "CStopWatch::stop", "_ZN10CStopWatch4stopEv", &exportAddress<&CStopWatch::stop>, kByOrdinal },
    { 2042, "stopStopWatch", "_Z13stopStopWatchh", &exportAddress<&stopStopWatch>, kByOrdinal },
    { 2043, "startStopWatch", "_Z14startStopWatchh", &exportAddress<&startStopWatch>, kByOrdinal },
    { 2044, "resetStopWatch", "_Z14resetStopWatchh", &exportAddress<&resetStopWatch>, kByOrdinal },
    { 2101, "languageCodeToCodePage", "_Z22languageCodeToCodePagePKDs", &exportAddress<&languageCodeToCodePage>,
        kByOrdinal },
    { 2102, "languageIdToCode", "_Z16languageIdToCodetR8CStringTIDsE", &exportAddress<&languageIdToCode>, kByOrdinal },
    { 2105, "translateTextExport", "_Z14translateTextWPKDs", &exportAddress<&translateTextW>, kByOrdinal },
    { 2550, "CInterpolationTable::CInterpolationTable", "_ZN19CInterpolationTableC1EPK19InterpolationPoints", nullptr,
        kByOrdinal },
    { 2551, "CInterpolationTable::interpolate", "_ZNK19CInterpolationTable11interpolateEdPd",
        &exportAddress<&CInterpolationTable::interpolate>, kByOrdinal },
    { 2653, "reportStopWatches", "_Z17reportStopWatchesPK11CStringList", &exportAddress<&reportStopWatches>,
        kByOrdinal },
    { 2656, "resetAllStopWatches", "_Z19resetAllStopWatchesv", &exportAddress<&resetAllStopWatches>, kByOrdinal },
    { 2801, "CHostTextRequest::CHostTextRequest", "_ZN16CHostTextRequestC1Ev", nullptr, kByOrdinal },
    { 3300, "dorStrUtil::SubStrLeftFromLastOccurence", "_ZN10dorStrUtil27SubStrLeftFromLastOccurenceEPKDsDs",
        &exportAddress<&dorStrUtil::SubStrLeftFromLastOccurence>, kByOrdinal },
    { 3301, "dorSubStrUtil::Init", "_ZN13dorSubStrUtil4InitEPKDsS1_",
        &exportAddress<static_cast<BOOL (*)(LPCTSTR, LPCTSTR)>(&dorSubStrUtil::Init)>, kByOrdinal },
    { 3317, "dorStrUtil::writeStringListToFile", "_ZN10dorStrUtil21writeStringListToFileERK11CStringListPKDsi",
        &exportAddress<&dorStrUtil::writeStringListToFile>, kByOrdinal },
    { 5000, "pushCrashGuard", "_Z14pushCrashGuardv", &exportAddress<&pushCrashGuard>, kByOrdinal },
    { 5001, "popCrashGuard", "_Z13popCrashGuardv", &exportAddress<&popCrashGuard>, kByOrdinal },

    // By name only: a class member answers to its symbol, a free function to its plain name.
    { 0, "_ZN10CDorSubStrC1Ev", "_ZN10CDorSubStrC1Ev", nullptr, kByName },
    { 0, "_ZN10CDorSubStr7AddInitEPKDs", "_ZN10CDorSubStr7AddInitEPKDs",
        &exportAddress<static_cast<void (CDorSubStr::*)(LPCTSTR)>(&CDorSubStr::AddInit)>, kByName },
    { 0, "_ZN10CDorSubStr3AddEPKDs", "_ZN10CDorSubStr3AddEPKDs",
        &exportAddress<static_cast<void (CDorSubStr::*)(LPCTSTR)>(&CDorSubStr::Add)>, kByName },
    { 0, "_ZN10CDorSubStr6AddEndER8CStringTIDsE", "_ZN10CDorSubStr6AddEndER8CStringTIDsE",
        &exportAddress<&CDorSubStr::AddEnd>, kByName },
    { 0, "_ZN13dorSubStrUtil7AddInitEDs", "_ZN13dorSubStrUtil7AddInitEDs", &exportAddress<&dorSubStrUtil::AddInit>,
        kByName },
    { 0, "_ZN13dorSubStrUtil3AddEPKDs", "_ZN13dorSubStrUtil3AddEPKDs",
        &exportAddress<static_cast<void (*)(LPCTSTR)>(&dorSubStrUtil::Add)>, kByName },
    { 0, "_ZN13dorSubStrUtil3AddEi", "_ZN13dorSubStrUtil3AddEi",
        &exportAddress<static_cast<void (*)(int)>(&dorSubStrUtil::Add)>, kByName },
    { 0, "_ZN13dorSubStrUtil3AddERKd", "_ZN13dorSubStrUtil3AddERKd",
        &exportAddress<static_cast<void (*)(const double&)>(&dorSubStrUtil::Add)>, kByName },
    { 0, "_ZN13dorSubStrUtil6AddEndER8CStringTIDsE", "_ZN13dorSubStrUtil6AddEndER8CStringTIDsE",
        &exportAddress<&dorSubStrUtil::AddEnd>, kByName },
    { 0, "_ZN13dorSubStrUtil3GetERbb", "_ZN13dorSubStrUtil3GetERbb",
        &exportAddress<static_cast<BOOL (*)(bool&, bool)>(&dorSubStrUtil::Get)>, kByName },
    { 0, "substr", "_Z6substrPKDsiDsPDsm",
        &exportAddress<static_cast<int (*)(LPCTSTR, int, TCHAR, LPTSTR, std::size_t)>(&substr)>, kByName },
    { 0, "_ZN10dorStrUtil24readStringBufferFromFileER8CStringTIDsEPKDsib",
        "_ZN10dorStrUtil24readStringBufferFromFileER8CStringTIDsEPKDsib",
        &exportAddress<&dorStrUtil::readStringBufferFromFile>, kByName },
    { 0, "_ZN10dorStrUtil23writeStringBufferToFileEPKDsS1_bib", "_ZN10dorStrUtil23writeStringBufferToFileEPKDsS1_bib",
        &exportAddress<&dorStrUtil::writeStringBufferToFile>, kByName },
    { 0, "_ZN10dorStrUtil29SubStrRightFromFirstOccurenceEPKDsDs",
        "_ZN10dorStrUtil29SubStrRightFromFirstOccurenceEPKDsDs",
        &exportAddress<&dorStrUtil::SubStrRightFromFirstOccurence>, kByName },
};

// Runs at compile time because its result is used as an array size. Ordinal 0 stands for "by name
// only", so those rows are not counted.
constexpr std::size_t countOrdinalRows()
{
    std::size_t n = 0;
    for (const auto& row : kLibraryExports)
        if (row.ordinal != 0)
            ++n;
    return n;
}

// Follows the table by itself: adding an ordinal row enlarges the array below without a second
// edit.
constexpr std::size_t kOrdinalRows = countOrdinalRows();

// Ordinal rows strictly ascending (so no ordinal twice), then the by-name rows;
// every row has a symbol and every by-name row a name.
constexpr bool wellFormed()
{
    // Starting at 0 lets any real ordinal pass as the first one, since 0 is taken by the by-name
    // rows.
    WORD last = 0;
    bool inNamedRows = false;
    for (const auto& row : kLibraryExports) {
        // The pointer is tested before its first character, so a null text gives false instead of
        // being read.
        if (!row.symbol || !*row.symbol || !row.name || !*row.name)
            return false;
        if (row.ordinal == 0) {
            if (!row.byName)
                return false;
            // From here on only by-name rows may follow; the flag is not cleared again.
            inNamedRows = true;
            continue;
        }
        // Ordinals 3, 4, 30 pass. 4 after 4 fails as a duplicate, 4 after 30 fails as out of
        // order, and an ordinal row behind a by-name row fails whatever its number.
        if (inNamedRows || row.ordinal <= last)
            return false;
        last = row.ordinal;
    }
    return true;
}
// The assertion also fails for a row with a missing symbol or name, and for a row with ordinal 0
// that is not marked kByName.
static_assert(wellFormed(), "export rows: ordinals ascending and unique, by-name rows last");

// Copies number and symbol of the ordinal rows in table order, so the result is ascending as well.
// The address functions and names stay behind in kLibraryExports. The extra element is room for
// the end marker.
constexpr std::array<dzt::module::OrdinalExport, kOrdinalRows + 1> makeOrdinalTable()
{
    std::array<dzt::module::OrdinalExport, kOrdinalRows + 1> table {};
    std::size_t i = 0;
    for (const auto& row : kLibraryExports)
        if (row.ordinal != 0)
            table[i++] = { row.ordinal, row.symbol };
    // The loop has filled exactly kOrdinalRows elements, so i now points at the extra last one.
    // Ordinal 0 with a null symbol can mark the end because wellFormed rules out both in an
    // ordinal row.
    table[i] = { 0, nullptr };
    return table;
}

} // namespace

} // namespace dzt::host

// Read by the module table through the dynamic loader when it loads the library.
extern "C" {
// A constant at namespace scope has internal linkage unless it was declared extern before. Without
// this declaration the array would not be exported and a lookup through the dynamic loader would
// not find it. C linkage ties it to the plain name DztOrdinalExports, so renaming it breaks that
// lookup.
extern const std::array<dzt::module::OrdinalExport, dzt::host::kOrdinalRows + 1> DztOrdinalExports;
}
// The type, including the size, must match the declaration above exactly. Being constexpr, the
// array needs no initialiser to run and is already filled when start-up code of the library or of
// others looks at it.
constexpr std::array<dzt::module::OrdinalExport, dzt::host::kOrdinalRows + 1> DztOrdinalExports
    = dzt::host::makeOrdinalTable();

namespace dzt::host {

// Gives the full table, by-name rows included. The span refers to static storage, so it may be
// kept as long as the library stays loaded.
std::span<const LibraryExport> libraryExports()
{
    return kLibraryExports;
}

// The end marker is included, so the size is one more than the number of ordinal rows, and a loop
// over the whole span meets a null symbol last.
std::span<const dzt::module::OrdinalExport> ordinalTable()
{
    return DztOrdinalExports;
}

bool registerLibraryExports(HMODULE library)
{
    // The span carries its own length, so the end marker is cut off; otherwise it would be handed
    // over as one more row with ordinal 0 and no symbol.
    return dzt::module::ModuleTable::instance().registerOrdinals(
        library, std::span(DztOrdinalExports).first(kOrdinalRows));
}

} // namespace dzt::host
