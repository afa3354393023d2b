/*
 * Keeps one compile-time table of what the library offers its host and derives everything else
 * from it. A row ties an ordinal, a name and a linker symbol to a resolver that yields the address
 * at run time. The numbered rows are counted, the order of all rows is checked while compiling,
 * and the pairs of ordinal and symbol are copied into a zero-terminated table that is exported as
 * data. Other code reads either table through a span or has the pairs entered in the module table
 * for a loaded library. Both tables are constants, so reading them needs no earlier set-up call.
 */
#include "entry/LibraryExports.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/CAusgabePageSettings.h"
#include "base/host/CHostState.h"
#include "base/host/CadLink.h"
#include "base/host/CrashGuard.h"
#include "base/host/HostMessages.h"
#include "base/host/HostRequests.h"
#include "base/host/OutputPane.h"
#include "base/host/ProjectModified.h"
#include "base/locale/CWordbookText.h"
#include "base/locale/LanguageModule.h"
#include "base/locale/ProgramFolders.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/SharedFolders.h"
#include "base/locale/Translate.h"
#include "base/locale/Wordbook.h"
#include "base/region/CLangFilter.h"
#include "base/region/CRegionManager.h"
#include "base/text/CDorSubStr.h"
#include "base/text/CInterpolationTable.h"
#include "base/text/CPositionalMessage.h"
#include "base/text/CStopWatch.h"
#include "base/text/RecordFields.h"
#include "base/text/WasserTabelle.h"
#include "base/text/dorStrUtil.h"
#include "base/text/dorSubStrUtil.h"
#include "base/units/CEinheiten.h"
#include "base/units/UnitText.h"
#include "base/units/dorUnitSetting.h"
#include "base/units/dorUnitValue.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/formula/FormulaText.h"
#include "model/project/CAutoSavePrj.h"
#include "model/project/CProjekt.h"
#include "model/project/CztVariableValues.h"
#include "model/project/ProjectFolder.h"
#include "model/project/UndoBuffer.h"
#include "base/treedoc/CNode.h"
#include "base/treedoc/TreeDocumentFiles.h"
#include "elements/CGebaeude.h"
#include "elements/CBaustoffElementGruppe.h"
#include "elements/CBauteilElementFV.h"
#include "elements/CBauteilListe.h"
#include "elements/CZtBauteil.h"
#include "elements/ComponentCodes.h"
#include "ui/CAdvMsgBox.h"
#include "ui/CHinweisMsg.h"
#include "ui/ColorFunctions.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace dzt::entry {

namespace {

// The address of a function or of a non-virtual member function. A member
// pointer is {address, this adjustment} in the Itanium ABI; an odd address
// marks a virtual one, which has no single address.
template<auto F> FARPROC exportAddress()
{
    using T = decltype(F);
    // The choice needs if constexpr, because a pointer to member function cannot be cast to
    // FARPROC at all and the branch that does not fit F is discarded uncompiled. The template is
    // not run while the rows are built: reinterpret_cast is not allowed in a constant expression,
    // so a row stores a pointer to its own instance of this function and the cast happens when
    // that is called. A consumer therefore calls the entry in the address column to get an
    // address, and tests it for null first, since constructor and destructor rows hold nullptr
    // there.
    if constexpr (std::is_member_function_pointer_v<T>) {
        // Mirrors the two words of a member function pointer so that the first can be read by
        // name. The order of the fields is part of the layout: exchanging them would return the
        // adjustment, which is 0 for a member that needs none, in place of the code address. The
        // first field is an unsigned integer and not a pointer because its lowest bit is tested
        // below, which a pointer type does not permit.
        struct Representation {
            std::uintptr_t address;
            std::ptrdiff_t adjustment;
        };
        // Stops the build on a target whose member function pointers have another size, where the
        // copy below would read past the pointer or fill the struct only in part. With 8-byte
        // words both sides are 16, with 4-byte words both are 8. Equal size does not prove equal
        // meaning: where the mark of a virtual member sits also depends on the processor's variant
        // of the ABI, so a port has to look at the test of the low bit as well.
        static_assert(sizeof(T) == sizeof(Representation));
        // F is a template argument of pointer type and so a mere value without storage. Its bytes
        // can be copied only from a variable, because the address of F itself cannot be taken.
        T member = F;
        // Needs no initial value, because the copy that follows overwrites it completely; the
        // assertion above makes source and target the same size.
        Representation r;
        // Copying the bytes is the permitted way to look inside the member pointer. A direct cast
        // between the two types does not compile, and reading the variable through a pointer to
        // Representation would break the aliasing rules, after which an optimiser may reorder or
        // drop the read. For a size this small and fixed, compilers normally turn the call into
        // plain moves.
        std::memcpy(&r, &member, sizeof r);
        // A virtual member is encoded as its byte offset in the virtual table plus 1, an ordinary
        // one as the address of its code, which is even. Offset 16 is stored as 17, and 17 & 1 is
        // 1, so the result is nullptr; an address of 0x4010 gives 0 and is returned as it stands.
        // A null result therefore has to be expected even where the row has a resolver. The
        // adjustment is not handed out, so a row should name a member that works on the object
        // pointer exactly as the host passes it.
        return (r.address & 1) ? nullptr : reinterpret_cast<FARPROC>(r.address);
    } else {
        // Free functions, and members of a class that are static, arrive here, since their
        // addresses are ordinary function pointers. The cast drops the signature: whoever receives
        // the FARPROC must convert it back to the function's real type before calling it. An
        // overloaded name cannot be given to the template bare, because F would be ambiguous and
        // the row would not compile. That is why the rows 901, 902 and 917 for dorSubStrUtil::Get
        // each choose one overload with a static_cast, for CString&, for int& and for double&. The
        // type in that cast and the parameter codes in the symbol have to describe the same
        // overload.
        return reinterpret_cast<FARPROC>(F);
    }
}

// Value of a row's last column when the export answers to its name. It does not exclude an
// ordinal: setRegCompany and initLanguage have the ordinals 3 and 4 and carry this mark too. A row
// with ordinal 0 must have it, or wellFormed() fails. The name may differ from the symbol: substr
// is the name for _Z6substrPKDsiDsPDsm, while the row of findUnitSetting repeats the mangled
// symbol in both columns. Changing a name in such a row changes what the host has to ask for, even
// if the function stays the same.
constexpr bool kByName = true;
// Value of the last column for a row that is offered by its number alone. Its name must still be
// filled in, but it is a label that need not be unique or match the function: ordinals 902 and 918
// have the same name and symbol, 2103 and 2111 both lead to stubReturnFalse, and 2105 is labelled
// translateTextExport while its symbol belongs to translateTextW. What has to be unique is the
// number. Together with ordinal 0 this value breaks the build.
constexpr bool kByOrdinal = false;

// Constructors and destructors have no address in the language; their rows
// carry the complete-object symbol, which takes the object as its first
// argument like the host's call (an inline constructor gets such an entry below).
constexpr LibraryExport kLibraryExports[] = {
    { 3, "setRegCompany", "_Z13setRegCompanyPKDs", &exportAddress<&setRegCompany>, kByName },
    { 4, "initLanguage", "_Z12initLanguageiPKDs", &exportAddress<&initLanguage>, kByName },
    { 5, "getRegCompany", "_Z13getRegCompanyv", &exportAddress<&getRegCompany>, kByOrdinal },
    { 6, "getRegApplication", "_Z17getRegApplicationv", &exportAddress<&getRegApplication>, kByOrdinal },
    { 13, "setSnipMode", "_Z11setSnipModev", &exportAddress<&setSnipMode>, kByOrdinal },
    { 14, "getHostTreeImageList", "_Z20getHostTreeImageListv", &exportAddress<&getHostTreeImageList>, kByOrdinal },
    { 17, "addHostTreeImage", "_Z16addHostTreeImageP7CBitmap", &exportAddress<&addHostTreeImage>, kByOrdinal },
    { 19, "hostGetCurrentElement", "_Z21hostGetCurrentElementv", &exportAddress<&hostGetCurrentElement>, kByOrdinal },
    { 20, "hostDeleteTreeItem", "_Z18hostDeleteTreeItemP11HTREEITEM__", &exportAddress<&hostDeleteTreeItem>,
        kByOrdinal },
    { 21, "postHostUpdate", "_Z14postHostUpdateml", &exportAddress<&postHostUpdate>, kByOrdinal },
    { 22, "hostUpdateTreeFilter", "_Z20hostUpdateTreeFilterP11CProElement", &exportAddress<&hostUpdateTreeFilter>,
        kByOrdinal },
    { 23, "findSupportFile", "_Z15findSupportFileR8CStringTIDsEP11HINSTANCE__PKDsb", &exportAddress<&findSupportFile>,
        kByOrdinal },
    { 24, "setProjektModified", "_Z18setProjektModifiedv", &exportAddress<&setProjektModified>, kByOrdinal },
    { 27, "postHostCommand12107", "_Z20postHostCommand12107v", &exportAddress<&postHostCommand12107>, kByOrdinal },
    { 28, "getProgramTimestamp", "_Z19getProgramTimestampPm", &exportAddress<&getProgramTimestamp>, kByOrdinal },
    { 29, "setViewPagesVisible", "_Z19setViewPagesVisibleP13CRuntimeClassi", &exportAddress<&setViewPagesVisible>,
        kByOrdinal },
    { 30, "getHostState", "_Z12getHostStatev", &exportAddress<&getHostState>, kByOrdinal },
    { 31, "getSupportFolderPath", "_Z20getSupportFolderPathPDsi", &exportAddress<&getSupportFolderPath>, kByOrdinal },
    { 32, "getBmpFolderPath", "_Z16getBmpFolderPathPDsi", &exportAddress<&getBmpFolderPath>, kByOrdinal },
    { 33, "hostHasProductFlags", "_Z19hostHasProductFlagsjj", &exportAddress<&hostHasProductFlags>, kByOrdinal },
    { 34, "hostGetTreeCtrl", "_Z15hostGetTreeCtrlP11CProElement", &exportAddress<&hostGetTreeCtrl>, kByOrdinal },
    { 35, "addProjectViewPage", "_Z18addProjectViewPageP15proEleViewParam", &exportAddress<&addProjectViewPage>,
        kByOrdinal },
    { 36, "sendHost4E1", "_Z11sendHost4E1m", &exportAddress<&sendHost4E1>, kByOrdinal },
    { 37, "sendHost594", "_Z11sendHost594ml", &exportAddress<&sendHost594>, kByOrdinal },
    { 39, "getProgramSubFolder", "_Z19getProgramSubFolderR8CStringTIDsEPKDs", &exportAddress<&getProgramSubFolder>,
        kByOrdinal },
    { 40, "sendHost4D7", "_Z11sendHost4D7v", &exportAddress<&sendHost4D7>, kByOrdinal },
    { 41, "syncCadAndCheckProjekt", "_Z22syncCadAndCheckProjektP11CProElement", &exportAddress<&syncCadAndCheckProjekt>,
        kByOrdinal },
    { 42, "setProgramTimestamp", "_Z19setProgramTimestampjj", &exportAddress<&setProgramTimestamp>, kByOrdinal },
    { 43, "hostFillTreeCtrl", "_Z16hostFillTreeCtrlP11CWBTreeCtrlP11CProElement", &exportAddress<&hostFillTreeCtrl>,
        kByOrdinal },
    { 45, "hostQuery1725", "_Z13hostQuery1725v", &exportAddress<&hostQuery1725>, kByOrdinal },
    { 49, "hostQuery1727", "_Z13hostQuery1727v", &exportAddress<&hostQuery1727>, kByOrdinal },
    { 50, "hostQuery1732", "_Z13hostQuery1732v", &exportAddress<&hostQuery1732>, kByOrdinal },
    { 51, "isSnipMode", "_Z10isSnipModev", &exportAddress<&isSnipMode>, kByOrdinal },
    { 52, "hostSetModuleState", "_Z18hostSetModuleStateii", &exportAddress<&hostSetModuleState>, kByOrdinal },
    { 56, "getUserStandardsFolder", "_Z22getUserStandardsFolderR8CStringTIDsE", &exportAddress<&getUserStandardsFolder>,
        kByOrdinal },
    { 57, "getSupportFolder", "_Z16getSupportFolderR8CStringTIDsE", &exportAddress<&getSupportFolder>, kByOrdinal },
    { 62, "hostGetProductName", "_Z18hostGetProductNamev", &exportAddress<&hostGetProductName>, kByOrdinal },
    { 64, "enableHostCommand", "_Z17enableHostCommandjh", &exportAddress<&enableHostCommand>, kByOrdinal },
    { 66, "hostGetTreeCursor", "_Z17hostGetTreeCursorv", &exportAddress<&hostGetTreeCursor>, kByOrdinal },
    { 77, "hostGetActiveModuleId", "_Z21hostGetActiveModuleIdv", &exportAddress<&hostGetActiveModuleId>, kByOrdinal },
    { 82, "sendHost5A0", "_Z11sendHost5A0iiih", &exportAddress<&sendHost5A0>, kByOrdinal },
    { 100, "findLanguageFile", "_Z16findLanguageFilePKDsR11CStringListS2_", &exportAddress<&findLanguageFile>,
        kByOrdinal },
    { 101, "setProgramLanguage", "_Z18setProgramLanguagePKDs", &exportAddress<&setProgramLanguage>, kByOrdinal },
    { 102, "openAppRegKey", "_Z13openAppRegKeyv", &exportAddress<&openAppRegKey>, kByOrdinal },
    { 104, "getRegisteredOwner", "_Z18getRegisteredOwnerR8CStringTIDsE", &exportAddress<&getRegisteredOwner>,
        kByOrdinal },
    { 106, "getSharedDllFolder", "_Z18getSharedDllFolderR8CStringTIDsE", &exportAddress<&getSharedDllFolder>,
        kByOrdinal },
    { 107, "getProgramLanguage", "_Z18getProgramLanguageR8CStringTIDsE", &exportAddress<&getProgramLanguage>,
        kByOrdinal },
    { 108, "getDataLibraryFolders", "_Z21getDataLibraryFoldersR11CStringListb", &exportAddress<&getDataLibraryFolders>,
        kByOrdinal },
    { 109, "getAddressBookFolder", "_Z20getAddressBookFolderR8CStringTIDsE", &exportAddress<&getAddressBookFolder>,
        kByOrdinal },
    { 110, "readHKCUValue", "_Z13readHKCUValueR8CStringTIDsEPKDsS3_", &exportAddress<&readHKCUValue>, kByOrdinal },
    { 111, "getTempFolder", "_Z13getTempFolderR8CStringTIDsE", &exportAddress<&getTempFolder>, kByOrdinal },
    { 112, "findUpdateProgram", "_Z17findUpdateProgramR8CStringTIDsEb", &exportAddress<&findUpdateProgram>,
        kByOrdinal },
    { 114, "collectDataLibraryFolders", "_Z25collectDataLibraryFoldersR11CStringListb",
        &exportAddress<&collectDataLibraryFolders>, kByOrdinal },
    { 115, "findUpdateProgram2", "_Z18findUpdateProgram2R8CStringTIDsEb", &exportAddress<&findUpdateProgram2>,
        kByOrdinal },
    { 116, "readEnvValue", "_Z12readEnvValuePKDs", &exportAddress<&readEnvValue>, kByOrdinal },
    { 117, "getSharedFilesFolder", "_Z20getSharedFilesFolderR8CStringTIDsEb", &exportAddress<&getSharedFilesFolder>,
        kByOrdinal },
    { 118, "getAddressBookFile", "_Z18getAddressBookFileR8CStringTIDsE", &exportAddress<&getAddressBookFile>,
        kByOrdinal },
    { 119, "findDataLibraryFiles", "_Z20findDataLibraryFilesR11CStringListPKDsS2_",
        &exportAddress<&findDataLibraryFiles>, kByOrdinal },
    { 120, "setRegCompanyAndApplication", "_Z27setRegCompanyAndApplicationPKDsS0_",
        &exportAddress<&setRegCompanyAndApplication>, kByOrdinal },
    { 121, "getProjectManagerPath", "_Z21getProjectManagerPathR8CStringTIDsEb", &exportAddress<&getProjectManagerPath>,
        kByOrdinal },
    { 123, "setProfileDword", "_Z15setProfileDwordPKDsS0_j", &exportAddress<&setProfileDword>, kByOrdinal },
    { 124, "getProfileDword", "_Z15getProfileDwordPKDsS0_j", &exportAddress<&getProfileDword>, kByOrdinal },
    { 125, "setSectionDword", "_Z15setSectionDwordPKDsS0_j", &exportAddress<&setSectionDword>, kByOrdinal },
    { 127, "writeEnvValue", "_Z13writeEnvValuePKDsS0_", &exportAddress<&writeEnvValue>, kByOrdinal },
    { 128, "readHKLMValue", "_Z13readHKLMValueR8CStringTIDsEPKDsS3_", &exportAddress<&readHKLMValue>, kByOrdinal },
    { 129, "getEnvRegistryPath", "_Z18getEnvRegistryPathR8CStringTIDsEb", &exportAddress<&getEnvRegistryPath>,
        kByOrdinal },
    { 130, "appendOutputText", "_Z16appendOutputTextPKDs", &exportAddress<&appendOutputText>, kByOrdinal },
    { 131, "appendOutputTextId", "_Z18appendOutputTextIdj", &exportAddress<&appendOutputTextId>, kByOrdinal },
    { 132, "addOutputErrorText", "_Z18addOutputErrorTextPKDs", &exportAddress<&addOutputErrorText>, kByOrdinal },
    { 133, "addOutputWarningText", "_Z20addOutputWarningText8CStringTIDsE", &exportAddress<&addOutputWarningText>,
        kByOrdinal },
    { 134, "addOutputWarning", "_Z16addOutputWarningP11CProElementiiPKDsiP12CAusPageInfoiii",
        &exportAddress<&addOutputWarning>, kByOrdinal },
    { 135, "addOutputHint", "_Z13addOutputHintP11CProElementiiPKDsiP12CAusPageInfoiii", &exportAddress<&addOutputHint>,
        kByOrdinal },
    { 136, "setOutputPaneBatch", "_Z18setOutputPaneBatchi", &exportAddress<&setOutputPaneBatch>, kByOrdinal },
    { 137, "resetOutputPane", "_Z15resetOutputPanev", &exportAddress<&resetOutputPane>, kByOrdinal },
    { 138, "endOutputStatus", "_Z15endOutputStatusPKDs", &exportAddress<&endOutputStatus>, kByOrdinal },
    { 139, "beginOutputStatus", "_Z17beginOutputStatusPKDs", &exportAddress<&beginOutputStatus>, kByOrdinal },
    { 140, "sendOutputPaneCmd3", "_Z18sendOutputPaneCmd3i", &exportAddress<&sendOutputPaneCmd3>, kByOrdinal },
    { 141, "showInfoLines", "_Z13showInfoLinesP11CStringList", &exportAddress<&showInfoLines>, kByOrdinal },
    { 144, "setOutputPane", "_Z13setOutputPaneP4CWnd", &exportAddress<&setOutputPane>, kByOrdinal },
    { 145, "queryOutputPane11", "_Z17queryOutputPane11v", &exportAddress<&queryOutputPane11>, kByOrdinal },
    { 146, "sendOutputPaneCmd7", "_Z18sendOutputPaneCmd7ii", &exportAddress<&sendOutputPaneCmd7>, kByOrdinal },
    { 147, "addOutputError", "_Z14addOutputErrorP11CProElementiiPKDsiP12CAusPageInfoiii",
        &exportAddress<&addOutputError>, kByOrdinal },
    { 150, "CAusgabeEintrag::CAusgabeEintrag", "_ZN15CAusgabeEintragC1Ev", nullptr, kByOrdinal },
    { 151, "CAusPageInfo::CAusPageInfo", "_ZN12CAusPageInfoC1Ev", nullptr, kByOrdinal },
    { 152, "CAusgabeEintrag::~CAusgabeEintrag", "_ZN15CAusgabeEintragD1Ev", nullptr, kByOrdinal },
    { 154, "showOutputProtocol", "_Z18showOutputProtocolPKDsi", &exportAddress<&showOutputProtocol>, kByOrdinal },
    { 155, "registerOutputSettings", "_Z22registerOutputSettingsPKDsiPKdS2_S2_S2_",
        &exportAddress<&registerOutputSettings>, kByOrdinal },
    { 156, "saveOutputPageSettings", "_Z22saveOutputPageSettingsPKDs", &exportAddress<&saveOutputPageSettings>,
        kByOrdinal },
    { 157, "selectOutputPageSettings", "_Z24selectOutputPageSettingsPKDs", &exportAddress<&selectOutputPageSettings>,
        kByOrdinal },
    { 158, "setOutputShowAllModules", "_Z23setOutputShowAllModulesi", &exportAddress<&setOutputShowAllModules>,
        kByOrdinal },
    { 159, "addOutputWarningV", "_Z17addOutputWarningViP11CProElementiiPKDsiP12CAusPageInfoiii",
        &exportAddress<&addOutputWarningV>, kByOrdinal },
    { 160, "addOutputErrorV", "_Z15addOutputErrorViP11CProElementiiPKDsiP12CAusPageInfoiii",
        &exportAddress<&addOutputErrorV>, kByOrdinal },
    { 162, "queryOutputPane13", "_Z17queryOutputPane13v", &exportAddress<&queryOutputPane13>, kByOrdinal },
    { 163, "queryOutputPane12", "_Z17queryOutputPane12v", &exportAddress<&queryOutputPane12>, kByOrdinal },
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
    { 1022, "isCadLinkUsable", "_Z15isCadLinkUsablehh", &exportAddress<&isCadLinkUsable>, kByOrdinal },
    { 1023, "hostGetElementViewPage", "_Z22hostGetElementViewPagej", &exportAddress<&hostGetElementViewPage>,
        kByOrdinal },
    { 1873, "getDllFolder", "_Z12getDllFolderR8CStringTIDsE", &exportAddress<&getDllFolder>, kByOrdinal },
    { 2040, "CStopWatch::CStopWatch", "_ZN10CStopWatchC1Eh", nullptr, kByOrdinal },
    { 2041, "CStopWatch::stop", "_ZN10CStopWatch4stopEv", &exportAddress<&CStopWatch::stop>, kByOrdinal },
    { 2042, "stopStopWatch", "_Z13stopStopWatchh", &exportAddress<&stopStopWatch>, kByOrdinal },
    { 2043, "startStopWatch", "_Z14startStopWatchh", &exportAddress<&startStopWatch>, kByOrdinal },
    { 2044, "resetStopWatch", "_Z14resetStopWatchh", &exportAddress<&resetStopWatch>, kByOrdinal },
    { 2100, "getPrintLanguage", "_Z16getPrintLanguageR8CStringTIDsE", &exportAddress<&getPrintLanguage>, kByOrdinal },
    { 2101, "languageCodeToCodePage", "_Z22languageCodeToCodePagePKDs", &exportAddress<&languageCodeToCodePage>,
        kByOrdinal },
    { 2102, "languageIdToCode", "_Z16languageIdToCodetR8CStringTIDsE", &exportAddress<&languageIdToCode>, kByOrdinal },
    { 2103, "stubReturnFalse", "_Z15stubReturnFalsev", &exportAddress<&stubReturnFalse>, kByOrdinal },
    { 2104, "setPrintLanguage", "_Z16setPrintLanguagePKDs", &exportAddress<&setPrintLanguage>, kByOrdinal },
    { 2105, "translateTextExport", "_Z14translateTextWPKDs", &exportAddress<&translateTextW>, kByOrdinal },
    { 2106, "writeHKCUString", "_Z15writeHKCUStringPKDsS0_S0_", &exportAddress<&writeHKCUString>, kByOrdinal },
    { 2107, "writeHKCUNumber", "_Z15writeHKCUNumberiPKDsS0_", &exportAddress<&writeHKCUNumber>, kByOrdinal },
    { 2108, "readHKCUInt", "_Z11readHKCUIntRiPKDsS1_", &exportAddress<&readHKCUInt>, kByOrdinal },
    { 2111, "stubReturnFalse", "_Z15stubReturnFalsev", &exportAddress<&stubReturnFalse>, kByOrdinal },
    { 2268, "CLangFilter::clearAddedLanguages", "_ZN11CLangFilter19clearAddedLanguagesEv",
        &exportAddress<&CLangFilter::clearAddedLanguages>, kByOrdinal },
    { 2269, "CLangFilter::addLanguage", "_ZN11CLangFilter11addLanguageEPKDsi", &exportAddress<&CLangFilter::addLanguage>,
        kByOrdinal },
    { 2270, "CLangFilter::getLanguageList", "_ZN11CLangFilter15getLanguageListEi",
        &exportAddress<&CLangFilter::getLanguageList>, kByOrdinal },
    { 2271, "CLangFilter::checkLanguage", "_ZN11CLangFilter13checkLanguageER8CStringTIDsEi",
        &exportAddress<&CLangFilter::checkLanguage>, kByOrdinal },
    { 2273, "getLangFilter", "_Z13getLangFilterv", &exportAddress<&getLangFilter>, kByOrdinal },
    { 2274, "setProductInfo", "_Z14setProductInfoPKDsS0_", &exportAddress<&setProductInfo>, kByOrdinal },
    { 2275, "CRegionManager::getRegionSubCode", "_ZN14CRegionManager16getRegionSubCodeER8CStringTIDsE",
        &exportAddress<&CRegionManager::getRegionSubCode>, kByOrdinal },
    { 2276, "CRegionManager::getMMDs", "_ZN14CRegionManager7getMMDsER8CStringTIDsEPKDs",
        &exportAddress<&CRegionManager::getMMDs>, kByOrdinal },
    { 2277, "CRegionManager::release", "_ZN14CRegionManager7releaseEv", &exportAddress<&CRegionManager::release>,
        kByOrdinal },
    { 2278, "CRegionManager::getDefaultLanguage", "_ZN14CRegionManager18getDefaultLanguageER8CStringTIDsEPKDs",
        &exportAddress<&CRegionManager::getDefaultLanguage>, kByOrdinal },
    { 2279, "CRegionManager::getDefaultPrintLanguage",
        "_ZN14CRegionManager23getDefaultPrintLanguageER8CStringTIDsEPKDs",
        &exportAddress<&CRegionManager::getDefaultPrintLanguage>, kByOrdinal },
    { 2280, "getProductName", "_Z14getProductNamev", &exportAddress<&getProductName>, kByOrdinal },
    { 2310, "CRegionManager::init", "_ZN14CRegionManager4initEPKDs", &exportAddress<&CRegionManager::init>,
        kByOrdinal },
    { 2311, "CRegionManager::createRegionNameList", "_ZN14CRegionManager20createRegionNameListEv",
        &exportAddress<&CRegionManager::createRegionNameList>, kByOrdinal },
    { 2312, "CRegionManager::getRegionCode", "_ZN14CRegionManager13getRegionCodeER8CStringTIDsE",
        &exportAddress<&CRegionManager::getRegionCode>, kByOrdinal },
    { 2313, "CRegionManager::getInstance", "_ZN14CRegionManager11getInstanceEv",
        &exportAddress<&CRegionManager::getInstance>, kByOrdinal },
    { 2314, "CRegionManager::setRegion", "_ZN14CRegionManager9setRegionEPKDs", &exportAddress<&CRegionManager::setRegion>,
        kByOrdinal },
    { 2315, "CRegionManager::resolveFile", "_ZN14CRegionManager11resolveFileER8CStringTIDsEPKDsb",
        &exportAddress<&CRegionManager::resolveFile>, kByOrdinal },
    { 2316, "CRegionManager::resolveLocalizedFile", "_ZN14CRegionManager20resolveLocalizedFileER8CStringTIDsEPKDsbbbbS4_",
        &exportAddress<&CRegionManager::resolveLocalizedFile>, kByOrdinal },
    { 2317, "CRegionManager::getRegionNames", "_ZN14CRegionManager14getRegionNamesER11CStringList",
        &exportAddress<&CRegionManager::getRegionNames>, kByOrdinal },
    { 2320, "hostNavigateTo", "_Z14hostNavigateToP15CAusgabeEintrag", &exportAddress<&hostNavigateTo>, kByOrdinal },
    { 2323, "sendHostTextRequest", "_Z19sendHostTextRequestiiRK8CStringTIDsEiih", &exportAddress<&sendHostTextRequest>,
        kByOrdinal },
    { 2550, "CInterpolationTable::CInterpolationTable", "_ZN19CInterpolationTableC1EPK19InterpolationPoints", nullptr,
        kByOrdinal },
    { 2551, "CInterpolationTable::interpolate", "_ZNK19CInterpolationTable11interpolateEdPd",
        &exportAddress<&CInterpolationTable::interpolate>, kByOrdinal },
    { 2653, "reportStopWatches", "_Z17reportStopWatchesPK11CStringList", &exportAddress<&reportStopWatches>,
        kByOrdinal },
    { 2655, "findUserStandardsFile", "_Z21findUserStandardsFileR8CStringTIDsEP11HINSTANCE__PKDsb",
        &exportAddress<&findUserStandardsFile>, kByOrdinal },
    { 2656, "resetAllStopWatches", "_Z19resetAllStopWatchesv", &exportAddress<&resetAllStopWatches>, kByOrdinal },
    { 2801, "CHostTextRequest::CHostTextRequest", "_ZN16CHostTextRequestC1Ev", nullptr, kByOrdinal },
    { 3200, "loadWordbookFolder", "_Z18loadWordbookFolderPKDs", &exportAddress<&loadWordbookFolder>, kByOrdinal },
    { 3201, "pushWordbookLanguage", "_Z20pushWordbookLanguagePKDs", &exportAddress<&pushWordbookLanguage>, kByOrdinal },
    { 3202, "CWordbookText::CWordbookText", "CWordbookText_construct", nullptr, kByOrdinal },
    { 3203, "CWordbookText::setText", "_ZN13CWordbookText7setTextEPKDs", &exportAddress<&CWordbookText::setText>,
        kByOrdinal },
    { 3204, "CWordbookText::getText", "_ZNK13CWordbookText7getTextEv", &exportAddress<&CWordbookText::getText>,
        kByOrdinal },
    { 3205, "translateWordbookA", "_Z18translateWordbookAPKc", &exportAddress<&translateWordbookA>, kByOrdinal },
    { 3206, "translateWordbook", "_Z17translateWordbookPKDs", &exportAddress<&translateWordbook>, kByOrdinal },
    { 3207, "popWordbookLanguage", "_Z19popWordbookLanguagev", &exportAddress<&popWordbookLanguage>, kByOrdinal },
    { 3210, "formatPositionalMessage", "_Z23formatPositionalMessageR8CStringTIDsEPKDs11CMessageArg",
        &exportAddress<&formatPositionalMessage>, kByOrdinal },
    { 3300, "dorStrUtil::SubStrLeftFromLastOccurence", "_ZN10dorStrUtil27SubStrLeftFromLastOccurenceEPKDsDs",
        &exportAddress<&dorStrUtil::SubStrLeftFromLastOccurence>, kByOrdinal },
    { 3301, "dorSubStrUtil::Init", "_ZN13dorSubStrUtil4InitEPKDsS1_",
        &exportAddress<static_cast<BOOL (*)(LPCTSTR, LPCTSTR)>(&dorSubStrUtil::Init)>, kByOrdinal },
    { 3317, "dorStrUtil::writeStringListToFile", "_ZN10dorStrUtil21writeStringListToFileERK11CStringListPKDsi",
        &exportAddress<&dorStrUtil::writeStringListToFile>, kByOrdinal },
    { 3861, "getProgramFolder", "_Z16getProgramFolderR8CStringTIDsE", &exportAddress<&getProgramFolder>, kByOrdinal },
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
    // Units and formulas: the unit-setting getters answer to their plain names, everything else
    // to its symbol.
    { 0, "usLaengeGebaeude", "_Z16usLaengeGebaeudev", &exportAddress<&usLaengeGebaeude>, kByName },
    { 0, "usFlaecheGebaeude", "_Z17usFlaecheGebaeudev", &exportAddress<&usFlaecheGebaeude>, kByName },
    { 0, "usVolumenGebaeude", "_Z17usVolumenGebaeudev", &exportAddress<&usVolumenGebaeude>, kByName },
    { 0, "usHoeheGebaeude", "_Z15usHoeheGebaeudev", &exportAddress<&usHoeheGebaeude>, kByName },
    { 0, "usDeckendicke", "_Z13usDeckendickev", &exportAddress<&usDeckendicke>, kByName },
    { 0, "usMaterialLaengen", "_Z17usMaterialLaengenv", &exportAddress<&usMaterialLaengen>, kByName },
    { 0, "usMaterialFlaechen", "_Z18usMaterialFlaechenv", &exportAddress<&usMaterialFlaechen>, kByName },
    { 0, "usTemperaturLuft", "_Z16usTemperaturLuftv", &exportAddress<&usTemperaturLuft>, kByName },
    { 0, "usTemperaturMedien", "_Z18usTemperaturMedienv", &exportAddress<&usTemperaturMedien>, kByName },
    { 0, "usTemperaturDiff", "_Z16usTemperaturDiffv", &exportAddress<&usTemperaturDiff>, kByName },
    { 0, "usHKLeistung", "_Z12usHKLeistungv", &exportAddress<&usHKLeistung>, kByName },
    { 0, "usSpezHKLeistung", "_Z16usSpezHKLeistungv", &exportAddress<&usSpezHKLeistung>, kByName },
    { 0, "usPumpenFoerderHoehe", "_Z20usPumpenFoerderHoehev", &exportAddress<&usPumpenFoerderHoehe>, kByName },
    { 0, "_ZN14dorUnitSettingC1EPKDsS1_6enUnit12enUnitFormatiPFbR8CStringTIDsEEPFdS1_Eb", "_ZN14dorUnitSettingC1EPKDsS1_6enUnit12enUnitFormatiPFbR8CStringTIDsEEPFdS1_Eb", nullptr, kByName },
    { 0, "_Z15findUnitSettingPKDs", "_Z15findUnitSettingPKDs", &exportAddress<&findUnitSetting>, kByName },
    { 0, "_Z20parseUnitSettingTextRdPKDsPK14dorUnitSetting", "_Z20parseUnitSettingTextRdPKDsPK14dorUnitSetting", &exportAddress<&parseUnitSettingText>, kByName },
    { 0, "_ZN13dorUnitNumberC1ERKdP14dorUnitSetting", "_ZN13dorUnitNumberC1ERKdP14dorUnitSetting", nullptr, kByName },
    { 0, "_ZN13dorUnitNumber11getValueRefEv", "_ZN13dorUnitNumber11getValueRefEv", &exportAddress<static_cast<double& (dorUnitNumber::*)()>(&dorUnitNumber::getValueRef)>, kByName },
    { 0, "_ZNK13dorUnitNumber11getValueRefEv", "_ZNK13dorUnitNumber11getValueRefEv", &exportAddress<static_cast<const double& (dorUnitNumber::*)() const>(&dorUnitNumber::getValueRef)>, kByName },
    { 0, "_ZN13dorUnitNumberaSERKd", "_ZN13dorUnitNumberaSERKd", &exportAddress<static_cast<dorUnitNumber& (dorUnitNumber::*)(const double&)>(&dorUnitNumber::operator=)>, kByName },
    { 0, "_ZN13dorUnitNumberaSEi", "_ZN13dorUnitNumberaSEi", &exportAddress<static_cast<dorUnitNumber& (dorUnitNumber::*)(int)>(&dorUnitNumber::operator=)>, kByName },
    { 0, "_ZN13dorUnitNumberaSERKS_", "_ZN13dorUnitNumberaSERKS_", &exportAddress<static_cast<dorUnitNumber& (dorUnitNumber::*)(const dorUnitNumber&)>(&dorUnitNumber::operator=)>, kByName },
    { 0, "_ZNK13dorUnitNumber6formatEi", "_ZNK13dorUnitNumber6formatEi", &exportAddress<&dorUnitNumber::format>, kByName },
    { 0, "_ZN13dorUnitNumber5parseEPKDsi", "_ZN13dorUnitNumber5parseEPKDsi", &exportAddress<&dorUnitNumber::parse>, kByName },
    { 0, "_ZN12dorUnitValueC1ERKdP14dorUnitSettingP16dorUnitEvaluator", "_ZN12dorUnitValueC1ERKdP14dorUnitSettingP16dorUnitEvaluator", nullptr, kByName },
    { 0, "_ZN12dorUnitValueaSERKd", "_ZN12dorUnitValueaSERKd", &exportAddress<static_cast<dorUnitValue& (dorUnitValue::*)(const double&)>(&dorUnitValue::operator=)>, kByName },
    { 0, "_ZN12dorUnitValueaSEi", "_ZN12dorUnitValueaSEi", &exportAddress<static_cast<dorUnitValue& (dorUnitValue::*)(int)>(&dorUnitValue::operator=)>, kByName },
    { 0, "_ZN12dorUnitValueaSERKS_", "_ZN12dorUnitValueaSERKS_", &exportAddress<static_cast<dorUnitValue& (dorUnitValue::*)(const dorUnitValue&)>(&dorUnitValue::operator=)>, kByName },
    { 0, "_ZN12dorUnitValue8getValueEv", "_ZN12dorUnitValue8getValueEv", &exportAddress<&dorUnitValue::getValue>, kByName },
    { 0, "_ZN12dorUnitValuecvdEv", "_ZN12dorUnitValuecvdEv", &exportAddress<&dorUnitValue::operator double>, kByName },
    { 0, "_ZN12dorUnitValue7setTextEPKDs", "_ZN12dorUnitValue7setTextEPKDs", &exportAddress<&dorUnitValue::setText>, kByName },
    { 0, "_ZN12dorUnitValue9parseTextEPKDsi", "_ZN12dorUnitValue9parseTextEPKDsi", &exportAddress<&dorUnitValue::parseText>, kByName },
    { 0, "_ZN12dorUnitValue12formatInUnitEbi", "_ZN12dorUnitValue12formatInUnitEbi", &exportAddress<&dorUnitValue::formatInUnit>, kByName },
    { 0, "_ZN12dorUnitValue10updateTextEv", "_ZN12dorUnitValue10updateTextEv", &exportAddress<&dorUnitValue::updateText>, kByName },
    { 0, "_Z13setUnitSystemi", "_Z13setUnitSystemi", &exportAddress<&setUnitSystem>, kByName },
    { 0, "_ZN10CEinheitenC1Ev", "_ZN10CEinheitenC1Ev", nullptr, kByName },
    { 0, "_ZN10CEinheitenC1Ed", "_ZN10CEinheitenC1Ed", nullptr, kByName },
    { 0, "_ZN10CEinheitenC1ERKS_", "_ZN10CEinheitenC1ERKS_", nullptr, kByName },
    { 0, "_ZN10CEinheitenD1Ev", "_ZN10CEinheitenD1Ev", nullptr, kByName },
    { 0, "_ZN10CEinheiten12setPrecisionEij", "_ZN10CEinheiten12setPrecisionEij", &exportAddress<&CEinheiten::setPrecision>, kByName },
    { 0, "_ZN10CEinheiten8setEmptyEv", "_ZN10CEinheiten8setEmptyEv", &exportAddress<&CEinheiten::setEmpty>, kByName },
    { 0, "_ZN10CEinheiten8copyFromERKS_", "_ZN10CEinheiten8copyFromERKS_", &exportAddress<&CEinheiten::copyFrom>, kByName },
    { 0, "_ZN10CEinheitenaSEd", "_ZN10CEinheitenaSEd", &exportAddress<static_cast<double (CEinheiten::*)(double)>(&CEinheiten::operator=)>, kByName },
    { 0, "_ZN10CEinheitenaSEPKDs", "_ZN10CEinheitenaSEPKDs", &exportAddress<static_cast<double (CEinheiten::*)(LPCTSTR)>(&CEinheiten::operator=)>, kByName },
    { 0, "_ZN10CEinheitenaSERKS_", "_ZN10CEinheitenaSERKS_", &exportAddress<static_cast<CEinheiten& (CEinheiten::*)(const CEinheiten&)>(&CEinheiten::operator=)>, kByName },
    { 0, "_ZNK10CEinheitencvdEv", "_ZNK10CEinheitencvdEv", &exportAddress<&CEinheiten::operator double>, kByName },
    { 0, "_ZNK10CEinheitenplEd", "_ZNK10CEinheitenplEd", &exportAddress<&CEinheiten::operator+>, kByName },
    { 0, "_ZNK10CEinheitenmiEd", "_ZNK10CEinheitenmiEd", &exportAddress<&CEinheiten::operator- >, kByName },
    { 0, "_ZNK10CEinheitenmlEd", "_ZNK10CEinheitenmlEd", &exportAddress<&CEinheiten::operator*>, kByName },
    { 0, "_ZNK10CEinheitendvEd", "_ZNK10CEinheitendvEd", &exportAddress<static_cast<double (CEinheiten::*)(double) const>(&CEinheiten::operator/)>, kByName },
    { 0, "_ZNK10CEinheitendvEi", "_ZNK10CEinheitendvEi", &exportAddress<static_cast<double (CEinheiten::*)(int) const>(&CEinheiten::operator/)>, kByName },
    { 0, "_ZNK10CEinheitengtEd", "_ZNK10CEinheitengtEd", &exportAddress<static_cast<bool (CEinheiten::*)(double) const>(&CEinheiten::operator>)>, kByName },
    { 0, "_ZNK10CEinheitenltEd", "_ZNK10CEinheitenltEd", &exportAddress<&CEinheiten::operator< >, kByName },
    { 0, "_ZNK10CEinheitengtEi", "_ZNK10CEinheitengtEi", &exportAddress<static_cast<bool (CEinheiten::*)(int) const>(&CEinheiten::operator>)>, kByName },
    { 0, "_ZNK10CEinheiteneqERKS_", "_ZNK10CEinheiteneqERKS_", &exportAddress<&CEinheiten::operator==>, kByName },
    { 0, "_ZNK10CEinheitenneERKS_", "_ZNK10CEinheitenneERKS_", &exportAddress<&CEinheiten::operator!=>, kByName },
    { 0, "_ZNK10CEinheiten13equalsRoundedEd", "_ZNK10CEinheiten13equalsRoundedEd", &exportAddress<&CEinheiten::equalsRounded>, kByName },
    { 0, "_ZNK10CEinheiten14differsRoundedEd", "_ZNK10CEinheiten14differsRoundedEd", &exportAddress<&CEinheiten::differsRounded>, kByName },
    { 0, "_ZNK10CEinheiten18equalsRoundedValueERKS_", "_ZNK10CEinheiten18equalsRoundedValueERKS_", &exportAddress<&CEinheiten::equalsRoundedValue>, kByName },
    { 0, "_ZNK10CEinheiten19equalsRoundedDoubleERKd", "_ZNK10CEinheiten19equalsRoundedDoubleERKd", &exportAddress<&CEinheiten::equalsRoundedDouble>, kByName },
    { 0, "_ZN11CTemperaturC1Ev", "_ZN11CTemperaturC1Ev", nullptr, kByName },
    { 0, "_ZN11CTemperaturC1Ed", "_ZN11CTemperaturC1Ed", nullptr, kByName },
    { 0, "_ZN11CTemperaturD1Ev", "_ZN11CTemperaturD1Ev", nullptr, kByName },
    { 0, "_ZN6CMFtFtC1Ev", "_ZN6CMFtFtC1Ev", nullptr, kByName },
    { 0, "_ZN6CMFtFtC1Ed", "_ZN6CMFtFtC1Ed", nullptr, kByName },
    { 0, "_ZN6CMFtFtD1Ev", "_ZN6CMFtFtD1Ev", nullptr, kByName },
    { 0, "_ZN9CM2Ft2Ft2C1Ev", "_ZN9CM2Ft2Ft2C1Ev", nullptr, kByName },
    { 0, "_ZN9CM2Ft2Ft2C1Ed", "_ZN9CM2Ft2Ft2C1Ed", nullptr, kByName },
    { 0, "_ZN9CM2Ft2Ft2D1Ev", "_ZN9CM2Ft2Ft2D1Ev", nullptr, kByName },
    { 0, "_ZN9CM3Ft3Ft3C1Ev", "_ZN9CM3Ft3Ft3C1Ev", nullptr, kByName },
    { 0, "_ZN9CM3Ft3Ft3C1Ed", "_ZN9CM3Ft3Ft3C1Ed", nullptr, kByName },
    { 0, "_ZN9CM3Ft3Ft3D1Ev", "_ZN9CM3Ft3Ft3D1Ev", nullptr, kByName },
    { 0, "_ZN10CWBtuhBtuhC1Ev", "_ZN10CWBtuhBtuhC1Ev", nullptr, kByName },
    { 0, "_ZN10CWBtuhBtuhD1Ev", "_ZN10CWBtuhBtuhD1Ev", nullptr, kByName },
    { 0, "_ZN18CWaermestromdichteC1Ev", "_ZN18CWaermestromdichteC1Ev", nullptr, kByName },
    { 0, "_ZN18CWaermestromdichteD1Ev", "_ZN18CWaermestromdichteD1Ev", nullptr, kByName },
    { 0, "_Z15formulaToDoubleRK8CStringTIDsE", "_Z15formulaToDoubleRK8CStringTIDsE", &exportAddress<&formulaToDouble>, kByName },
    { 0, "_Z19formulaTextToDoublePKDs", "_Z19formulaTextToDoublePKDs", &exportAddress<&formulaTextToDouble>, kByName },
    { 0, "_Z14formulaToFloatRK8CStringTIDsE", "_Z14formulaToFloatRK8CStringTIDsE", &exportAddress<&formulaToFloat>, kByName },
    { 0, "_Z12formulaToIntRK8CStringTIDsE", "_Z12formulaToIntRK8CStringTIDsE", &exportAddress<&formulaToInt>, kByName },
    { 0, "_Z20checkVariableFormulaR8CStringTIDsEDs", "_Z20checkVariableFormulaR8CStringTIDsEDs", &exportAddress<&checkVariableFormula>, kByName },
    { 0, "_Z23checkVariableIntFormulaR8CStringTIDsEDs", "_Z23checkVariableIntFormulaR8CStringTIDsEDs", &exportAddress<&checkVariableIntFormula>, kByName },
    { 0, "_Z17checkFormulaRangeR8CStringTIDsEDsff", "_Z17checkFormulaRangeR8CStringTIDsEDsff", &exportAddress<&checkFormulaRange>, kByName },
    { 0, "_Z20checkIntFormulaRangeR8CStringTIDsEDsii", "_Z20checkIntFormulaRangeR8CStringTIDsEDsii", &exportAddress<&checkIntFormulaRange>, kByName },
    { 0, "_Z21suppressFormulaErrorsb", "_Z21suppressFormulaErrorsb", &exportAddress<&suppressFormulaErrors>, kByName },
    { 0, "_Z21takeFormulaErrorCountv", "_Z21takeFormulaErrorCountv", &exportAddress<&takeFormulaErrorCount>, kByName },
    { 0, "_Z19pushFormulaDecimalsi", "_Z19pushFormulaDecimalsi", &exportAddress<&pushFormulaDecimals>, kByName },
    { 0, "_Z18popFormulaDecimalsv", "_Z18popFormulaDecimalsv", &exportAddress<&popFormulaDecimals>, kByName },
    { 0, "_Z26setFormulaVariableResolverPFbPKDsPPDsPdE", "_Z26setFormulaVariableResolverPFbPKDsPPDsPdE", &exportAddress<&setFormulaVariableResolver>, kByName },
    { 0, "_Z12isNumberTextRK8CStringTIDsE", "_Z12isNumberTextRK8CStringTIDsE", &exportAddress<&isNumberText>, kByName },
    { 0, "_Z15findOptionTokenRK8CStringTIDsES2_", "_Z15findOptionTokenRK8CStringTIDsES2_", &exportAddress<&findOptionToken>, kByName },
    { 0, "_Z14getOptionTokenRK8CStringTIDsERS0_i", "_Z14getOptionTokenRK8CStringTIDsERS0_i", &exportAddress<&getOptionToken>, kByName },
    { 0, "_Z13getColonFieldRK8CStringTIDsERS0_i", "_Z13getColonFieldRK8CStringTIDsERS0_i", &exportAddress<&getColonField>, kByName },
    { 0, "_Z19getFieldBySeparatorRK8CStringTIDsERS0_iDs", "_Z19getFieldBySeparatorRK8CStringTIDsERS0_iDs", &exportAddress<&getFieldBySeparator>, kByName },
    { 0, "_Z14formatDecimalsR8CStringTIDsEdi", "_Z14formatDecimalsR8CStringTIDsEdi", &exportAddress<&formatDecimals>, kByName },
    { 0, "_Z17formatTwoDecimalsR8CStringTIDsEf", "_Z17formatTwoDecimalsR8CStringTIDsEf", &exportAddress<static_cast<void (*)(CString&, float)>(&formatTwoDecimals)>, kByName },
    { 0, "_Z17formatTwoDecimalsR8CStringTIDsEd", "_Z17formatTwoDecimalsR8CStringTIDsEd", &exportAddress<static_cast<void (*)(CString&, double)>(&formatTwoDecimals)>, kByName },
    { 0, "_Z9formatIntR8CStringTIDsEi", "_Z9formatIntR8CStringTIDsEi", &exportAddress<&formatInt>, kByName },
    { 0, "_Z13assignTrimmedR8CStringTIDsEPKDs", "_Z13assignTrimmedR8CStringTIDsEPKDs", &exportAddress<&assignTrimmed>, kByName },
    { 0, "_Z17assignTrimmedCopyR8CStringTIDsERKS0_", "_Z17assignTrimmedCopyR8CStringTIDsERKS0_", &exportAddress<&assignTrimmedCopy>, kByName },
    { 0, "_Z15initEmptyStringPv", "_Z15initEmptyStringPv", &exportAddress<&initEmptyString>, kByName },
    { 0, "_ZN13CztTemperaturC1Eh", "_ZN13CztTemperaturC1Eh", nullptr, kByName },
    { 0, "_ZN8CztHoeheC1Ei", "_ZN8CztHoeheC1Ei", nullptr, kByName },
    { 0, "_ZN10CztDeDickeC1Ei", "_ZN10CztDeDickeC1Ei", nullptr, kByName },
    { 0, "_ZN8CztHoeheaSERK10CEinheiten", "_ZN8CztHoeheaSERK10CEinheiten", &exportAddress<static_cast<double (CztHoehe::*)(const CEinheiten&)>(&CztHoehe::operator=)>, kByName },
    { 0, "_ZN5CNodeC1EPKDs", "_ZN5CNodeC1EPKDs", nullptr, kByName },
    { 0, "_ZN5CNodeD1Ev", "_ZN5CNodeD1Ev", nullptr, kByName },
    { 0, "_ZN5CNode10insertNodeEPS_S0_", "_ZN5CNode10insertNodeEPS_S0_",
        &exportAddress<&CNode::insertNode>, kByName },
    { 0, "_ZN5CNode10removeNodeEPS_b", "_ZN5CNode10removeNodeEPS_b",
        &exportAddress<&CNode::removeNode>, kByName },
    { 0, "_ZN5CNode14removeAllNodesEb", "_ZN5CNode14removeAllNodesEb",
        &exportAddress<&CNode::removeAllNodes>, kByName },
    { 0, "_ZN5CNode8findNodeEPKDsPS_b", "_ZN5CNode8findNodeEPKDsPS_b",
        &exportAddress<&CNode::findNode>, kByName },
    { 0, "_ZN5CNode8findLeafEPKDsP5CLeafb", "_ZN5CNode8findLeafEPKDsP5CLeafb",
        &exportAddress<&CNode::findLeaf>, kByName },
    { 0, "_ZN5CNode12getFirstNodeEv", "_ZN5CNode12getFirstNodeEv",
        &exportAddress<&CNode::getFirstNode>, kByName },
    { 0, "_ZNK5CNode11getLastNodeEv", "_ZNK5CNode11getLastNodeEv",
        &exportAddress<&CNode::getLastNode>, kByName },
    { 0, "_ZN5CNode19getHeadNodePositionEv", "_ZN5CNode19getHeadNodePositionEv",
        &exportAddress<&CNode::getHeadNodePosition>, kByName },
    { 0, "_ZN5CNode19getTailNodePositionEv", "_ZN5CNode19getTailNodePositionEv",
        &exportAddress<&CNode::getTailNodePosition>, kByName },
    { 0, "_ZN5CNode19getHeadLeafPositionEv", "_ZN5CNode19getHeadLeafPositionEv",
        &exportAddress<&CNode::getHeadLeafPosition>, kByName },
    { 0, "_ZN5CNode19getTailLeafPositionEv", "_ZN5CNode19getTailLeafPositionEv",
        &exportAddress<&CNode::getTailLeafPosition>, kByName },
    { 0, "_ZN5CNode11getNextNodeERP10__POSITION", "_ZN5CNode11getNextNodeERP10__POSITION",
        &exportAddress<static_cast<CNode* (CNode::*)(POSITION&)>(&CNode::getNextNode)>, kByName },
    { 0, "_ZN5CNode11getPrevNodeERP10__POSITION", "_ZN5CNode11getPrevNodeERP10__POSITION",
        &exportAddress<&CNode::getPrevNode>, kByName },
    { 0, "_ZN5CNode11getNextLeafERP10__POSITION", "_ZN5CNode11getNextLeafERP10__POSITION",
        &exportAddress<static_cast<CLeaf* (CNode::*)(POSITION&)>(&CNode::getNextLeaf)>, kByName },
    { 0, "_ZN5CNode11getPrevLeafERP10__POSITION", "_ZN5CNode11getPrevLeafERP10__POSITION",
        &exportAddress<&CNode::getPrevLeaf>, kByName },
    { 0, "_ZN5CNode9getTextAtEPKDsS1_iDsS1_", "_ZN5CNode9getTextAtEPKDsS1_iDsS1_",
        &exportAddress<&CNode::getTextAt>, kByName },
    { 0, "_ZN5CNode11getDoubleAtEPKDsS1_iDsd", "_ZN5CNode11getDoubleAtEPKDsS1_iDsd",
        &exportAddress<&CNode::getDoubleAt>, kByName },
    { 0, "_ZN5CNode8getIntAtEPKDsS1_iDsi", "_ZN5CNode8getIntAtEPKDsS1_iDsi",
        &exportAddress<&CNode::getIntAt>, kByName },
    { 0, "_ZNK5CLeaf11startFieldsEDs", "_ZNK5CLeaf11startFieldsEDs",
        &exportAddress<&CLeaf::startFields>, kByName },
    { 0, "_ZNK5CLeaf8hasFieldEDs", "_ZNK5CLeaf8hasFieldEDs",
        &exportAddress<&CLeaf::hasField>, kByName },
    { 0, "_ZNK5CLeaf9readFieldER8CStringTIDsEDs", "_ZNK5CLeaf9readFieldER8CStringTIDsEDs",
        &exportAddress<&CLeaf::readField>, kByName },
    { 0, "_ZNK5CLeaf8getFieldEDs", "_ZNK5CLeaf8getFieldEDs",
        &exportAddress<&CLeaf::getField>, kByName },
    { 0, "_ZN5CLeaf13readNextFieldER8CStringTIDsE", "_ZN5CLeaf13readNextFieldER8CStringTIDsE",
        &exportAddress<&CLeaf::readNextField>, kByName },
    { 0, "_ZN5CLeaf16readNextIntFieldERib", "_ZN5CLeaf16readNextIntFieldERib",
        &exportAddress<&CLeaf::readNextIntField>, kByName },
    { 0, "_ZN5CLeaf19readNextDoubleFieldERdb", "_ZN5CLeaf19readNextDoubleFieldERdb",
        &exportAddress<&CLeaf::readNextDoubleField>, kByName },
    { 0, "_ZNK5CLeaf12getTextFieldEiDsPKDs", "_ZNK5CLeaf12getTextFieldEiDsPKDs",
        &exportAddress<&CLeaf::getTextField>, kByName },
    { 0, "_ZN11CLangFilter4InitEPKDsS1_", "_ZN11CLangFilter4InitEPKDsS1_",
        &exportAddress<&CLangFilter::Init>, kByName },
    { 0, "setEnableLocalizerOnlineUsage", "_Z29setEnableLocalizerOnlineUsagev",
        &exportAddress<&setEnableLocalizerOnlineUsage>, kByName },
    { 0, "readTreeDocument", "_Z16readTreeDocumentPKDsbDsPbi", &exportAddress<&readTreeDocument>, kByName },
    { 0, "loadTreeDocument", "_Z16loadTreeDocumentPKDsRP5CNodeb",
        &exportAddress<static_cast<bool (*)(LPCTSTR, CNode*&, bool)>(&loadTreeDocument)>, kByName },
    // The building's default flow temperatures of the floor-heating distributors.
    { 0, "_ZN9CGebaeude36getDefaultVerteilerVorlaufTemperaturEb", "_ZN9CGebaeude36getDefaultVerteilerVorlaufTemperaturEb",
        &exportAddress<&CGebaeude::getDefaultVerteilerVorlaufTemperatur>, kByName },
    { 0, "_ZN9CGebaeude36setDefaultVerteilerVorlaufTemperaturERKdb",
        "_ZN9CGebaeude36setDefaultVerteilerVorlaufTemperaturERKdb",
        &exportAddress<&CGebaeude::setDefaultVerteilerVorlaufTemperatur>, kByName },
    // Project load and save, folders, undo and auto-save.
    { 0, "_ZN8CProjekt15loadProjectFileEPKDsb", "_ZN8CProjekt15loadProjectFileEPKDsb",
        &exportAddress<&CProjekt::loadProjectFile>, kByName },
    { 0, "_ZN8CProjekt15saveProjectFileEPKDs", "_ZN8CProjekt15saveProjectFileEPKDs",
        &exportAddress<&CProjekt::saveProjectFile>, kByName },
    { 0, "_ZN8CProjekt13recalcProjektEv", "_ZN8CProjekt13recalcProjektEv", &exportAddress<&CProjekt::recalcProjekt>,
        kByName },
    { 0, "_ZN8CProjekt20writeVersionAttributEv", "_ZN8CProjekt20writeVersionAttributEv",
        &exportAddress<&CProjekt::writeVersionAttribut>, kByName },
    { 0, "_Z23getCurrentProjectFolderb", "_Z23getCurrentProjectFolderb", &exportAddress<&getCurrentProjectFolder>, kByName },
    { 0, "_Z19readProjectInfoFilePKDs", "_Z19readProjectInfoFilePKDs", &exportAddress<&readProjectInfoFile>, kByName },
    { 0, "_Z14recordPositionjiii", "_Z14recordPositionjiii", &exportAddress<&recordPosition>, kByName },
    { 0, "_Z9resetUndob", "_Z9resetUndob", &exportAddress<&resetUndo>, kByName },
    { 0, "_Z7canUndov", "_Z7canUndov", &exportAddress<&canUndo>, kByName },
    { 0, "_Z7canRedov", "_Z7canRedov", &exportAddress<&canRedo>, kByName },
    { 0, "_Z4undov", "_Z4undov", &exportAddress<&undo>, kByName },
    { 0, "_Z4redov", "_Z4redov", &exportAddress<&redo>, kByName },
    { 0, "_Z13isUndoEnabledv", "_Z13isUndoEnabledv", &exportAddress<&isUndoEnabled>, kByName },
    { 0, "_Z14setUndoEnabledb", "_Z14setUndoEnabledb", &exportAddress<&setUndoEnabled>, kByName },
    { 0, "_Z11getUndoFlagv", "_Z11getUndoFlagv", &exportAddress<&getUndoFlag>, kByName },
    { 0, "_ZN12CAutoSavePrj11writeBackupEv", "_ZN12CAutoSavePrj11writeBackupEv",
        &exportAddress<&CAutoSavePrj::writeBackup>, kByName },
    { 0, "_ZN12CAutoSavePrj17setBackupFilePathEPKDs", "_ZN12CAutoSavePrj17setBackupFilePathEPKDs",
        &exportAddress<&CAutoSavePrj::setBackupFilePath>, kByName },
    { 0, "_ZN12CAutoSavePrj14restoreProjektEv", "_ZN12CAutoSavePrj14restoreProjektEv",
        &exportAddress<&CAutoSavePrj::restoreProjekt>, kByName },
    { 0, "_ZN22CBaustoffElementGruppe26ImportMaterialsFromLibraryEv",
        "_ZN22CBaustoffElementGruppe26ImportMaterialsFromLibraryEv",
        &exportAddress<&CBaustoffElementGruppe::ImportMaterialsFromLibrary>, kByName },
    { 0, "_ZN3dzt8elements15calcUwertByCodeERdPKDsddiPKd",
        "_ZN3dzt8elements15calcUwertByCodeERdPKDsddiPKd",
        &exportAddress<&dzt::elements::calcUwertByCode>, kByName },
    { 0, "_ZN3dzt8elements15checkUwertInputER8CStringTIDsEbb",
        "_ZN3dzt8elements15checkUwertInputER8CStringTIDsEbb",
        &exportAddress<&dzt::elements::checkUwertInput>, kByName },
    { 0, "_ZN3dzt8elements16getBauteilByCodeEPKDs",
        "_ZN3dzt8elements16getBauteilByCodeEPKDs",
        &exportAddress<&dzt::elements::getBauteilByCode>, kByName },
    { 0, "_ZN3dzt8elements17updateUwertByCodeERdPKDsbPKdi",
        "_ZN3dzt8elements17updateUwertByCodeERdPKDsbPKdi",
        &exportAddress<&dzt::elements::updateUwertByCode>, kByName },
    { 0, "_ZN3dzt8elements18calcUwertOrFormulaERdPKDsddiPKdb",
        "_ZN3dzt8elements18calcUwertOrFormulaERdPKDsddiPKdb",
        &exportAddress<&dzt::elements::calcUwertOrFormula>, kByName },
    { 0, "_ZN8CProjekt18getStandardBauteilEi",
        "_ZN8CProjekt18getStandardBauteilEi",
        &exportAddress<&CProjekt::getStandardBauteil>, kByName },
    { 0, "_ZN8CProjekt22resetToStandardBauteilEP10CZtBauteil",
        "_ZN8CProjekt22resetToStandardBauteilEP10CZtBauteil",
        &exportAddress<&CProjekt::resetToStandardBauteil>, kByName },
    { 0, "_ZN10CZtBauteil11expandCountEv",
        "_ZN10CZtBauteil11expandCountEv",
        &exportAddress<&CZtBauteil::expandCount>, kByName },
    { 0, "_ZN10CZtBauteil11getKindCodeEib",
        "_ZN10CZtBauteil11getKindCodeEib",
        &exportAddress<&CZtBauteil::getKindCode>, kByName },
    { 0, "_ZN10CZtBauteil12setEnevClassEibbb",
        "_ZN10CZtBauteil12setEnevClassEibbb",
        &exportAddress<&CZtBauteil::setEnevClass>, kByName },
    { 0, "_ZN10CZtBauteil13findCodeIndexEPKDsS1_",
        "_ZN10CZtBauteil13findCodeIndexEPKDsS1_",
        &exportAddress<&CZtBauteil::findCodeIndex>, kByName },
    { 0, "_ZN10CZtBauteil15setAreaFromTextEPKDs",
        "_ZN10CZtBauteil15setAreaFromTextEPKDs",
        &exportAddress<&CZtBauteil::setAreaFromText>, kByName },
    { 0, "_ZN10CZtBauteil15setKindFromCodeEPKDsb",
        "_ZN10CZtBauteil15setKindFromCodeEPKDsb",
        &exportAddress<&CZtBauteil::setKindFromCode>, kByName },
    { 0, "_ZN10CZtBauteil16getCodeListEntryEPKDsR8CStringTIDsEi",
        "_ZN10CZtBauteil16getCodeListEntryEPKDsR8CStringTIDsEi",
        &exportAddress<&CZtBauteil::getCodeListEntry>, kByName },
    { 0, "_ZN10CZtBauteil18getOrientationNameEi",
        "_ZN10CZtBauteil18getOrientationNameEi",
        &exportAddress<&CZtBauteil::getOrientationName>, kByName },
    { 0, "_ZN10CZtBauteil18setOrientationTextEPKDs",
        "_ZN10CZtBauteil18setOrientationTextEPKDs",
        &exportAddress<&CZtBauteil::setOrientationText>, kByName },
    { 0, "_ZN10CZtBauteil19setEnevClassFromKeyEPKDsbbb",
        "_ZN10CZtBauteil19setEnevClassFromKeyEPKDsbbb",
        &exportAddress<&CZtBauteil::setEnevClassFromKey>, kByName },
    { 0, "_ZN10CZtBauteil21getOrientationChoicesEi",
        "_ZN10CZtBauteil21getOrientationChoicesEi",
        &exportAddress<&CZtBauteil::getOrientationChoices>, kByName },
    { 0, "_ZN10CZtBauteil22setOrientationFromTextEPKDs",
        "_ZN10CZtBauteil22setOrientationFromTextEPKDs",
        &exportAddress<&CZtBauteil::setOrientationFromText>, kByName },
    { 0, "_ZNK10CZtBauteil10getNetAreaEv",
        "_ZNK10CZtBauteil10getNetAreaEv",
        &exportAddress<&CZtBauteil::getNetArea>, kByName },
    { 0, "_ZNK10CZtBauteil10isExteriorEv",
        "_ZNK10CZtBauteil10isExteriorEv",
        &exportAddress<&CZtBauteil::isExterior>, kByName },
    { 0, "_ZNK10CZtBauteil12getUwertTextEv",
        "_ZNK10CZtBauteil12getUwertTextEv",
        &exportAddress<&CZtBauteil::getUwertText>, kByName },
    { 0, "_ZNK10CZtBauteil12isReferencedEv",
        "_ZNK10CZtBauteil12isReferencedEv",
        &exportAddress<&CZtBauteil::isReferenced>, kByName },
    { 0, "_ZNK10CZtBauteil13getWidthValueER6CMFtFt",
        "_ZNK10CZtBauteil13getWidthValueER6CMFtFt",
        &exportAddress<&CZtBauteil::getWidthValue>, kByName },
    { 0, "_ZNK10CZtBauteil14getHeightValueER8CztHoehe",
        "_ZNK10CZtBauteil14getHeightValueER8CztHoehe",
        &exportAddress<&CZtBauteil::getHeightValue>, kByName },
    { 0, "_ZNK10CZtBauteil14getStdAreaCodeEv",
        "_ZNK10CZtBauteil14getStdAreaCodeEv",
        &exportAddress<&CZtBauteil::getStdAreaCode>, kByName },
    { 0, "_ZNK10CZtBauteil15getEnevClassKeyER8CStringTIDsE",
        "_ZNK10CZtBauteil15getEnevClassKeyER8CStringTIDsE",
        &exportAddress<&CZtBauteil::getEnevClassKey>, kByName },
    { 0, "_ZNK10CZtBauteil15isGroundContactEv",
        "_ZNK10CZtBauteil15isGroundContactEv",
        &exportAddress<&CZtBauteil::isGroundContact>, kByName },
    { 0, "_ZNK10CZtBauteil18getOrientationCodeEv",
        "_ZNK10CZtBauteil18getOrientationCodeEv",
        &exportAddress<&CZtBauteil::getOrientationCode>, kByName },
    { 0, "_ZNK10CZtBauteil18getOrientationTextEb",
        "_ZNK10CZtBauteil18getOrientationTextEb",
        &exportAddress<&CZtBauteil::getOrientationText>, kByName },
    { 0, "_ZNK10CZtBauteil20isAreaFromDimensionsEv",
        "_ZNK10CZtBauteil20isAreaFromDimensionsEv",
        &exportAddress<&CZtBauteil::isAreaFromDimensions>, kByName },
    { 0, "_ZNK10CZtBauteil5getFcEv",
        "_ZNK10CZtBauteil5getFcEv",
        &exportAddress<&CZtBauteil::getFc>, kByName },
    { 0, "_ZNK10CZtBauteil5getFfEv",
        "_ZNK10CZtBauteil5getFfEv",
        &exportAddress<&CZtBauteil::getFf>, kByName },
    { 0, "_ZNK10CZtBauteil5getGsEv",
        "_ZNK10CZtBauteil5getGsEv",
        &exportAddress<&CZtBauteil::getGs>, kByName },
    { 0, "_ZNK10CZtBauteil7getAreaEv",
        "_ZNK10CZtBauteil7getAreaEv",
        &exportAddress<&CZtBauteil::getArea>, kByName },
    { 0, "_ZNK10CZtBauteil8getUwertEv",
        "_ZNK10CZtBauteil8getUwertEv",
        &exportAddress<&CZtBauteil::getUwert>, kByName },
    { 0, "_ZNK10CZtBauteil8getWidthEv",
        "_ZNK10CZtBauteil8getWidthEv",
        &exportAddress<&CZtBauteil::getWidth>, kByName },
    { 0, "_ZNK10CZtBauteil8isNestedEv",
        "_ZNK10CZtBauteil8isNestedEv",
        &exportAddress<&CZtBauteil::isNested>, kByName },
    { 0, "_ZNK10CZtBauteil9getFcTextEv",
        "_ZNK10CZtBauteil9getFcTextEv",
        &exportAddress<&CZtBauteil::getFcText>, kByName },
    { 0, "_ZNK10CZtBauteil9getFfTextEv",
        "_ZNK10CZtBauteil9getFfTextEv",
        &exportAddress<&CZtBauteil::getFfText>, kByName },
    { 0, "_ZNK10CZtBauteil9getGsTextEv",
        "_ZNK10CZtBauteil9getGsTextEv",
        &exportAddress<&CZtBauteil::getGsText>, kByName },
    { 0, "_ZNK10CZtBauteil9getHeightEv",
        "_ZNK10CZtBauteil9getHeightEv",
        &exportAddress<&CZtBauteil::getHeight>, kByName },
    { 0, "_ZNK17CBauteilElementFV18calcFrameDimensionEdd",
        "_ZNK17CBauteilElementFV18calcFrameDimensionEdd",
        &exportAddress<&CBauteilElementFV::calcFrameDimension>, kByName },
    { 0, "_ZN16CBauteilTreeItem15printComponentsEPN3dzt12IPrintEngineEbi",
        "_ZN16CBauteilTreeItem15printComponentsEPN3dzt12IPrintEngineEbi",
        &exportAddress<&CBauteilTreeItem::printComponents>, kByName },
    { 0, "_ZN13CBauteilListe15printUwertTableEPN3dzt12IPrintEngineE",
        "_ZN13CBauteilListe15printUwertTableEPN3dzt12IPrintEngineE",
        &exportAddress<&CBauteilListe::printUwertTable>, kByName },
    { 0, "_ZN3dzt8elements15componentRecordEv",
        "_ZN3dzt8elements15componentRecordEv",
        &exportAddress<&dzt::elements::componentRecord>, kByName },
    { 0, "_ZNK10CZtBauteil7hasAreaEv",
        "_ZNK10CZtBauteil7hasAreaEv",
        &exportAddress<&CZtBauteil::hasArea>, kByName },
    { 0, "_ZNK10CZtBauteil12hasExtValue1Ev",
        "_ZNK10CZtBauteil12hasExtValue1Ev",
        &exportAddress<&CZtBauteil::hasExtValue1>, kByName },
    { 0, "_ZNK10CZtBauteil12hasExtValue2Ev",
        "_ZNK10CZtBauteil12hasExtValue2Ev",
        &exportAddress<&CZtBauteil::hasExtValue2>, kByName },
    { 0, "_ZNK10CZtBauteil12getExtValue1Ev",
        "_ZNK10CZtBauteil12getExtValue1Ev",
        &exportAddress<&CZtBauteil::getExtValue1>, kByName },
    { 0, "_ZNK10CZtBauteil12getExtValue2Ev",
        "_ZNK10CZtBauteil12getExtValue2Ev",
        &exportAddress<&CZtBauteil::getExtValue2>, kByName },
    { 0, "_ZNK10CZtBauteil12getEnevClassEv",
        "_ZNK10CZtBauteil12getEnevClassEv",
        &exportAddress<&CZtBauteil::getEnevClass>, kByName },
    // The message box, the information message with kept answer and the colour functions.
    { 0, "_Z9AdvMsgBoxPKDsS0_jS0_S0_Pi", "_Z9AdvMsgBoxPKDsS0_jS0_S0_Pi", &exportAddress<&AdvMsgBox>, kByName },
    { 0, "_Z15AdvMsgBoxSimplePKDsjS0_", "_Z15AdvMsgBoxSimplePKDsjS0_", &exportAddress<&AdvMsgBoxSimple>, kByName },
    { 0, "_Z16getAdvMsgBoxFontv", "_Z16getAdvMsgBoxFontv", &exportAddress<&getAdvMsgBoxFont>, kByName },
    { 0, "_Z15showInfoMessagePKDsb", "_Z15showInfoMessagePKDsb", &exportAddress<&showInfoMessage>, kByName },
    { 0, "_Z17resetInfoMessagesv", "_Z17resetInfoMessagesv", &exportAddress<&resetInfoMessages>, kByName },
    { 0, "_Z21infoMessagesKeyAbsentv", "_Z21infoMessagesKeyAbsentv", &exportAddress<&infoMessagesKeyAbsent>,
        kByName },
    { 0, "_ZN11CHinweisMsgC1EP4CWnd", "_ZN11CHinweisMsgC1EP4CWnd", nullptr, kByName },
    { 0, "_Z11darkenColorj", "_Z11darkenColorj", &exportAddress<&darkenColor>, kByName },
    { 0, "_Z10shadeColorij", "_Z10shadeColorij", &exportAddress<&shadeColor>, kByName },
    { 0, "_Z11blendColorsjji", "_Z11blendColorsjji", &exportAddress<&blendColors>, kByName },
    { 0, "_Z13mixColors5to1jj", "_Z13mixColors5to1jj", &exportAddress<&mixColors5to1>, kByName },
    { 0, "_Z21getSoftHighlightColorv", "_Z21getSoftHighlightColorv", &exportAddress<&getSoftHighlightColor>,
        kByName },
};

// Counts the rows that carry an ordinal, so that the array sizes further down follow the table and
// are not kept by hand. It tests the ordinal and not byName, because a row can have both:
// setRegCompany is counted although it is marked kByName. makeOrdinalTable() copies rows by the
// same condition, and the two must stay alike. If the copy accepted more rows than were counted,
// it would run past its array; if it accepted fewer, unused entries would remain behind the
// terminator.
constexpr std::size_t countOrdinalRows()
{
    // For rows with the ordinals 3, 4, 0 and 0 the count ends at 2. Without any numbered row it
    // would stay 0, and the derived array would still have room for its terminator.
    std::size_t n = 0;
    // Walks the whole table and does not stop at the first ordinal 0, so the count is right
    // whatever the order of the rows. It cannot rely on that order yet, because the assertion that
    // checks it stands further down, after the count has been taken.
    for (const auto& row : kLibraryExports)
        if (row.ordinal != 0)
            ++n;
    return n;
}

// Being constexpr, the count can serve as a template argument for the std::array types below. It
// leaves out the terminator, so those arrays are declared with one element more, and
// registerLibraryExports() uses the bare number to cut that element off again. Three numbered rows
// would mean a count of 3, an array of 4 and 3 registered entries. A new numbered row thus changes
// the type of DztOrdinalExports; its declaration and definition stay in step because both are
// written with this constant.
constexpr std::size_t kOrdinalRows = countOrdinalRows();

// Ordinal rows strictly ascending (so no ordinal twice), then the by-name rows;
// every row has a symbol and every by-name row a name.
constexpr bool wellFormed()
{
    // 0 lies below every permitted ordinal, since 0 itself marks a row without a number, so the
    // first numbered row passes whatever its value. From then on the variable holds the ordinal
    // accepted last, and by-name rows leave it alone.
    WORD last = 0;
    // Turns true at the first row without a number and is not reset, which forces the table into
    // two blocks. A numbered row placed after that point is refused even if its ordinal is higher
    // than all those before it, so a new one cannot simply be appended at the end of the table.
    bool inNamedRows = false;
    // The first broken rule ends the walk with false. The answer does not tell which row was at
    // fault, so after a failed build the place to look is the row that was added, moved or
    // renumbered last, together with its neighbours.
    for (const auto& row : kLibraryExports) {
        // Each pointer is tested before its first character is read. The other order would read
        // through a null pointer, which constant evaluation does not accept, and the build would
        // stop with an error about that and not with the text of the assertion. A null text and a
        // text without characters are both refused. The test stands before the split by ordinal,
        // so it holds for both blocks; a numbered row gets by with a readable label such as
        // CAusgabeEintrag::CAusgabeEintrag. The address column is left out of the test, because
        // nullptr is a regular value there.
        if (!row.symbol || !*row.symbol || !row.name || !*row.name)
            return false;
        // Ordinal 0 is the sign for a row without a number and can therefore not be given to an
        // export; the same value also ends the exported table. This branch has to come before the
        // comparison with last, because 0 is never above last and each by-name row would fail
        // there.
        if (row.ordinal == 0) {
            // A row with neither a number nor the by-name mark would offer the host no way to ask
            // for it. It arises, for instance, when a row is copied from the numbered block and
            // its ordinal is set to 0 while kByOrdinal stays in the last column.
            if (!row.byName)
                return false;
            // Only the first by-name row changes anything here; the later ones set the same value
            // again.
            inNamedRows = true;
            // Leaves the row before last is assigned. By-name rows have no order among themselves
            // that is checked, so they may be grouped by subject, and two of them with the same
            // name would not be noticed here.
            continue;
        }
        // Equality counts as wrong, so one comparison excludes both disorder and duplicates. After
        // 21 the row 22 passes, since 22 <= 21 is false; a second 22, or a 20 in that place, would
        // return false. Gaps are allowed: 6 is followed by 13, and 163 by 350. Because the numbers
        // rise strictly, comparing each with its predecessor is enough to prove it unique in the
        // whole table, and no search through earlier rows is needed.
        if (inNamedRows || row.ordinal <= last)
            return false;
        // Raises the lower limit only after the row has passed. With 3, 4 and 5 accepted, the next
        // numbered row must have 6 or more.
        last = row.ordinal;
    }
    // Reached only when the walk has covered the whole table. A table made of numbered rows alone
    // would arrive here as well, as the second block is not required to exist.
    return true;
}
// Runs the check while this source is compiled, so a misplaced row stops the build and costs
// nothing at load time. A numbered export goes where its ordinal belongs; one without a number
// goes behind the last numbered row, with ordinal 0 and kByName. Only order and presence are
// checked. The symbol is plain text, so a changed parameter list, class or namespace must be
// carried over into it by hand: an int parameter added to undo() would turn _Z4undov into
// _Z4undoi. The address column, in contrast, follows the declaration or fails to compile.
static_assert(wellFormed(), "export rows: ordinals ascending and unique, by-name rows last");

// Builds the shorter table from the full one: of each numbered row it keeps the ordinal and the
// symbol and drops the name, the address column and byName. As the source rows ascend, the result
// does too, without sorting. The pointers to the symbols are copied and not the texts; these are
// string literals and last as long as the library is loaded. From the rows 3 and 4 alone it would
// make three entries: 3 with _Z13setRegCompanyPKDs, 4 with _Z12initLanguageiPKDs, and 0 with a
// null symbol.
constexpr std::array<dzt::module::OrdinalExport, kOrdinalRows + 1> makeOrdinalTable()
{
    // The empty braces initialise every element, so that no entry is left without a defined value,
    // which the compiler does not accept in the constexpr variable that takes the result. The size
    // is one above the count to leave room for the terminator.
    std::array<dzt::module::OrdinalExport, kOrdinalRows + 1> table {};
    // Index of the next free entry. It is kept apart from the position in the source table because
    // it must advance only when a row is copied, which keeps the result free of gaps.
    std::size_t i = 0;
    // Uses the same test as countOrdinalRows(), so exactly kOrdinalRows entries are written.
    // Should the two conditions drift apart so that more rows were copied, the write beyond the
    // array would be an error during constant evaluation and would stop the build at
    // DztOrdinalExports; fewer copied rows would go unnoticed by the compiler.
    for (const auto& row : kLibraryExports)
        if (row.ordinal != 0)
            table[i++] = { row.ordinal, row.symbol };
    // At this point i equals kOrdinalRows, the last index of the array: with 3 numbered rows the
    // entries 0 to 2 are filled and this is entry 3. Code that finds the table by its symbol gets
    // a bare address without a length, so it needs an entry that cannot be confused with an
    // export. Ordinal 0 serves for that, because wellFormed() keeps it out of the numbered rows.
    table[i] = { 0, nullptr };
    // Returned by value, which costs nothing at run time, because the call stands in the
    // initialiser of a constexpr variable and is evaluated by the compiler.
    return table;
}

} // namespace

} // namespace dzt::entry

// The word-book text's constructor is inline and has no symbol of its own; the
// host calls this entry as it would the constructor, with the object first.
extern "C" __attribute__((visibility("default"))) void CWordbookText_construct(void* self)
{
    // Placement new runs the constructor on memory the caller already has and allocates nothing.
    // That memory must not be null, must be large enough and aligned for a CWordbookText, and must
    // not hold a live object, whose contents would be overwritten without its destructor running.
    // Ownership stays with the caller, who also has to end the object's life. The function's name
    // is the symbol text in row 3202, so renaming one without the other breaks that export. C
    // linkage keeps the name unmangled, and the default visibility keeps it findable even if the
    // library is built with hidden symbols.
    new (self) CWordbookText();
}

// Read by the module table through the dynamic loader when it loads the library.
extern "C" {
// This declaration is needed before the definition, because a constexpr variable at namespace
// scope is const and would otherwise have internal linkage: no symbol would leave this source, and
// a lookup by name would find nothing. With extern seen first, the definition below takes over
// external linkage and the plain C name. Type and name must be the same in both places. The name
// is also what a reader looks up at run time, so renaming the variable means changing that reader
// too.
extern const std::array<dzt::module::OrdinalExport, dzt::entry::kOrdinalRows + 1> DztOrdinalExports;
}
// The compiler evaluates makeOrdinalTable() and places the finished entries in the library's
// constant data. The table is therefore complete before constructors of static objects run, and a
// reader may use it as soon as the library has been loaded, without waiting for the entry routine.
// It is never rebuilt or altered afterwards: an export is changed in kLibraryExports, and this
// table follows with the next build.
constexpr std::array<dzt::module::OrdinalExport, dzt::entry::kOrdinalRows + 1> DztOrdinalExports
    = dzt::entry::makeOrdinalTable();

namespace dzt::entry {

// Gives other sources a view of the full table, which is otherwise confined to this one by the
// unnamed namespace. The span covers first the numbered rows and then the by-name rows and has no
// closing entry, so a reader goes by its size. It owns nothing; the rows are constants with static
// storage, and the view stays valid while the library is loaded. A search by name has to take
// byName into account, because the labels of rows offered by number alone can repeat, as
// dorSubStrUtil::Get does for several overloads.
std::span<const LibraryExport> libraryExports()
{
    // The conversion to a span takes the length from the array's type, so added rows are included
    // without a change here.
    return kLibraryExports;
}

// Unlike the registration below, this view includes the terminator: its size is kOrdinalRows + 1,
// and its last element has ordinal 0 and a null symbol. A reader must stop at ordinal 0, or leave
// out the last element, before it uses a symbol as text. The entries before the terminator ascend,
// so they suit a binary search; the closing 0 breaks that order and must stay outside the searched
// range.
std::span<const dzt::module::OrdinalExport> ordinalTable()
{
    // Refers to the same object that the exported symbol names and not to a copy, so both routes
    // show the same entries.
    return DztOrdinalExports;
}

// Passes the numbered exports to the module table together with the handle of the library they
// belong to. By-name rows take no part, not even with their symbols; a row such as setRegCompany,
// which has both a number and the by-name mark, is passed with its ordinal only. The handle goes
// on as it comes, without a test here, and the answer is that of registerOrdinals(), so the caller
// has to deal with false.
bool registerLibraryExports(HMODULE library)
{
    // A span carries its own length, so the terminator is not needed and has to be cut off;
    // otherwise it would be handed over as an export with ordinal 0 and a null symbol. With 3
    // numbered rows the array has 4 entries and the call gets entries 0 to 2. first() demands a
    // count no larger than the span, which holds because the array is one element longer than
    // kOrdinalRows. The entries and their texts are static data of this library, so pointers to
    // them must not be used after it has been unloaded.
    return dzt::module::ModuleTable::instance().registerOrdinals(
        library, std::span(DztOrdinalExports).first(kOrdinalRows));
}

} // namespace dzt::entry
