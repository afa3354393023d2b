// dzthost style defaults: every own member of a fresh visual manager in
// declaration order, "name = value" (colours r, g, b or -1, sizes w, h, images
// and objects empty or their size, brushes their colour, fonts face and height).
// dzthost style parse FILE: each element of the style table as the tag reader
// finds it in FILE, "path form value", "path missing" or "path unparsable
// "TEXT"", then the elements the table does not know as "path ignored".
// dzthost style editor [--png OUT]: the colour editor's grid filled from the
// current manager, one property a line, "group TAB name TAB colour TAB
// default TAB description"; --png renders the grid.

#include "host/HostArgs.h"
#include "platform/afx/CMFCPropertyGridCtrl.h"
#include "platform/afx/CTagManager.h"
#include "platform/gdi/DeviceContext.h"
#include "ui/CdorVisualManager.h"
#include "ui/StyleElements.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

namespace {

void line(const char* name, const std::string& value) { std::printf("%s = %s\n", name, value.c_str()); }

std::string color(COLORREF c)
{
    return c == CLR_INVALID ? "-1" : CString(CTagManager::FormatColor(c)).toUtf8();
}
std::string size(int w, int h) { return std::to_string(w) + ", " + std::to_string(h); }

std::string font(const CFont& f)
{
    if (f.GetSafeHandle() == nullptr)
        return "empty";
    LOGFONT lf;
    f.GetLogFont(&lf);
    return CString(lf.lfFaceName).toUtf8() + ", " + std::to_string(lf.lfHeight);
}
std::string brush(const CBrush& b)
{
    LOGBRUSH lb {};
    if (b.GetSafeHandle() == nullptr || !b.GetLogBrush(&lb))
        return "empty";
    return color(lb.lbColor);
}
std::string bitmap(const CBitmap& b)
{
    BITMAP bm {};
    if (b.GetSafeHandle() == nullptr || !b.GetBitmap(&bm))
        return "empty";
    return size(bm.bmWidth, bm.bmHeight);
}
std::string imageList(const CImageList& l)
{
    if (l.GetSafeHandle() == nullptr)
        return "empty";
    return std::to_string(l.GetImageCount()) + " images";
}
std::string text(const CString& s) { return "\"" + s.toUtf8() + "\""; }

void printDefaults()
{
    CdorVisualManager m;
    line("m_fontRegular", font(m.m_fontRegular));
    line("m_fontBold", font(m.m_fontBold));
    line("m_pFrameOverlay",
        m.m_pFrameOverlay ? size(int(m.m_pFrameOverlay->GetWidth()), int(m.m_pFrameOverlay->GetHeight())) : "empty");
    line("m_sizeFrameBackground", size(m.m_sizeFrameBackground.cx, m.m_sizeFrameBackground.cy));
    line("m_dcFrameBackground", m.m_dcFrameBackground.GetSafeHdc() ? "dc" : "empty");
    line("m_bmpFrameBackground", bitmap(m.m_bmpFrameBackground));
    line("m_bFrameBackgroundReady", m.m_bFrameBackgroundReady ? "TRUE" : "FALSE");
    line("m_imlCaptionButtons", imageList(m.m_imlCaptionButtons));
    line("m_sizeCaptionButton", size(m.m_sizeCaptionButton.cx, m.m_sizeCaptionButton.cy));
    line("m_strFrameBackgroundFile", text(m.m_strFrameBackgroundFile));
    line("m_strCaptionButtonsFile", text(m.m_strCaptionButtonsFile));
    line("m_imgFrameBackground",
        m.m_imgFrameBackground.IsNull() ? "empty"
                                        : size(m.m_imgFrameBackground.GetWidth(), m.m_imgFrameBackground.GetHeight()));
    line("m_brMenuBarButtonBorderHighlighted", brush(m.m_brMenuBarButtonBorderHighlighted));
#define DZT_COLOR(member) line(#member, color(m.member))
    DZT_COLOR(m_clrMenuBarButtonBorderHighlighted);
    DZT_COLOR(m_clrMenuButtonTextRegular);
    DZT_COLOR(m_clrMenuButtonTextPressed);
    DZT_COLOR(m_clrMenuButtonTextHighlighted);
    DZT_COLOR(m_clrFloatToolBarBorder);
    DZT_COLOR(m_clrToolBarButtonTextRegular);
    DZT_COLOR(m_clrToolBarButtonTextPressed);
    DZT_COLOR(m_clrToolBarButtonTextHighlighted);
    DZT_COLOR(m_clrSeparatorStart);
    DZT_COLOR(m_clrSeparatorMiddle);
    DZT_COLOR(m_clrSeparatorFinish);
    DZT_COLOR(m_clrComboFrame);
    DZT_COLOR(m_clrDropBtnNormalFinish);
    DZT_COLOR(m_clrDropBtnNormalStart);
    DZT_COLOR(m_clrDropBtnNormalBorder);
    DZT_COLOR(m_clrDropBtnHighlightedFinish);
    DZT_COLOR(m_clrDropBtnHighlightedStart);
    DZT_COLOR(m_clrDropBtnHighlightedBorder);
    DZT_COLOR(m_clrDropBtnDroppedFinish);
    DZT_COLOR(m_clrDropBtnDroppedStart);
    DZT_COLOR(m_clrDropBtnDroppedBorder);
    DZT_COLOR(m_clrModuleBarButtonTextRegular);
    DZT_COLOR(m_clrModuleBarButtonTextPressed);
    DZT_COLOR(m_clrModuleBarButtonTextHighlighted);
    DZT_COLOR(m_clrModuleBarButtonBorder);
    DZT_COLOR(m_clrModuleBarButtonBorderM);
    DZT_COLOR(m_clrModuleBarButtonLine);
    DZT_COLOR(m_clrModuleBarButtonF);
    DZT_COLOR(m_clrModuleBarButtonL);
    DZT_COLOR(m_clrModuleBarSubBtn1H);
    DZT_COLOR(m_clrModuleBarSubBtn1L);
    DZT_COLOR(m_clrModuleBarSubBtn2H);
    DZT_COLOR(m_clrModuleBarSubBtn2L);
    DZT_COLOR(m_clrModuleBarSubBtn3);
    DZT_COLOR(m_clrModuleBarSubBtn4);
    DZT_COLOR(m_clrGroupBoxStart);
    DZT_COLOR(m_clrGroupBoxFinisch);
    DZT_COLOR(m_clrGridFace);
    DZT_COLOR(m_clrGridShadow);
    DZT_COLOR(m_clrMenuGroupBackground);
    DZT_COLOR(m_clrDarkBlue);
    line("m_brDarkBlue", brush(m.m_brDarkBlue));
    line("m_brDeepBlue", brush(m.m_brDeepBlue));
    DZT_COLOR(m_clrDeepBlue);
#undef DZT_COLOR
    line("m_imlControlSkin1", imageList(m.m_imlControlSkin1));
    line("m_imlControlSkin2", imageList(m.m_imlControlSkin2));
}

int printParse(const std::string& file)
{
    CTagManager tm;
    if (!tm.LoadFromFile(CString(file.c_str()))) {
        std::fprintf(stderr, "dzthost: style: cannot read '%s'\n", file.c_str());
        return 1;
    }
    for (const dzt::ui::StyleFinding& f : dzt::ui::walkStyleText(tm.GetBuffer().view())) {
        switch (f.state) {
        case dzt::ui::StyleState::Found:
            std::printf("%s %s %s\n", f.path.c_str(), dzt::ui::styleFormName(f.row->form),
                f.row->form == dzt::ui::StyleForm::Element ? "found" : CString(f.text).toUtf8().c_str());
            break;
        case dzt::ui::StyleState::Missing: std::printf("%s missing\n", f.path.c_str()); break;
        case dzt::ui::StyleState::Unparsable:
            std::printf("%s unparsable \"%s\"\n", f.path.c_str(), CString(f.text).toUtf8().c_str());
            break;
        case dzt::ui::StyleState::Ignored: std::printf("%s ignored\n", f.path.c_str()); break;
        }
    }
    return 0;
}

// The current visual manager when it is the library's; null, with the message printed, otherwise.
CdorVisualManager* currentManager(const char* command)
{
    if (!startedHost())
        return nullptr;
    auto* manager = dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance());
    if (manager == nullptr)
        std::fprintf(stderr, "dzthost: style %s: the visual manager is not the library's\n", command);
    return manager;
}

int printEditor(const std::vector<std::string>& args)
{
    std::string png;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else {
            std::fprintf(stderr, "dzthost: style editor: unknown argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    CdorVisualManager* manager = currentManager("editor");
    if (manager == nullptr)
        return 1;
    CMFCPropertyGridCtrl grid;
    manager->FillColorPropertyGrid(grid);
    int rows = 0;
    for (int g = 0; g < grid.GetPropertyCount(); ++g) {
        CMFCPropertyGridProperty* group = grid.GetProperty(g);
        ++rows;
        for (int i = 0; i < group->GetSubItemsCount(); ++i, ++rows) {
            auto* p = dynamic_cast<CMFCPropertyGridColorProperty*>(group->GetSubItem(i));
            if (p == nullptr)
                continue;
            std::printf("%s\t%s\t%s\t%s\t%s\n", CString(group->GetName()).toUtf8().c_str(),
                CString(p->GetName()).toUtf8().c_str(), color(p->GetColor()).c_str(),
                color(p->GetAutomaticColor()).c_str(), p->GetDescription().toUtf8().c_str());
        }
    }
    std::fflush(stdout);
    if (png.empty())
        return 0;
    const int width = 480;
    const int height = rows * grid.GetRowHeight();
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        std::fprintf(stderr, "dzthost: style editor: no %d x %d picture can be made\n", width, height);
        return 1;
    }
    CBitmap* before = dc.SelectObject(&bitmap);
    grid.paint(dc, CRect(0, 0, width, height));
    auto written = dzt::gdi::writePng(dc.GetSafeHdc(), png);
    dc.SelectObject(before);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost: style editor: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int runStyle(const std::vector<std::string>& args)
{
    if (args.size() == 1 && args[0] == "defaults") {
        printDefaults();
        return 0;
    }
    if (args.size() == 2 && args[0] == "parse")
        return printParse(args[1]);
    if (!args.empty() && args[0] == "editor")
        return printEditor(args);
    std::fprintf(stderr, "dzthost: style: use 'style defaults', 'style parse FILE' or 'style editor [--png OUT]'\n");
    return 2;
}

} // namespace dzthost
