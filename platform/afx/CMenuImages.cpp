/*
 * Draws 9 x 9 marks from bitmaps written as text, turning the set pixels of a row into filled
 * strips one pixel high. The mark comes from a constant table indexed by id, the colour from a
 * process-wide table indexed by state. SetColor changes that table for later draws and repaints
 * nothing; CleanUp puts the start values back and is also reachable through the registration at
 * the end.
 */
#include "platform/afx/CMenuImages.h"

#include "platform/gdi/DeviceContext.h"

#include <string>

namespace {

// The values CleanUp copies back. They must equal the initialiser of g_colors, or the colours
// after a CleanUp would differ from those at start-up.
constexpr COLORREF kDefaultColors[CMenuImages::ImageStateCount]
    = { RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(64, 64, 64), RGB(0, 0, 0) };
COLORREF g_colors[CMenuImages::ImageStateCount]
    = { RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(64, 64, 64), RGB(0, 0, 0) };

struct Glyph {
    const char* name;
    // Nine characters each: Draw reads columns 0 to 8 and does not look for the string's end.
    const char* rows[9];
};

// Drawn for this library; '#' is set.
constexpr Glyph kGlyphs[CMenuImages::IdCount] = {
    { "ArrowDown",
        { ".........", ".........", ".........", ".#######.", "..#####..", "...###...", "....#....", ".........",
            "........." } },
    { "ArrowRight",
        { ".........", "...#.....", "...##....", "...###...", "...####..", "...###...", "...##....", "...#.....",
            "........." } },
    { "ArrowUp",
        { ".........", ".........", "....#....", "...###...", "..#####..", ".#######.", ".........", ".........",
            "........." } },
    { "ArrowLeft",
        { ".........", ".....#...", "....##...", "...###...", "..####...", "...###...", "....##...", ".....#...",
            "........." } },
    { "Check",
        { ".........", ".......#.", "......##.", "#....###.", "##..###..", "######...", ".####....", "..##.....",
            "........." } },
    { "Radio",
        { ".........", ".........", "...###...", "..#####..", "..#####..", "..#####..", "...###...", ".........",
            "........." } },
    { "Minimize",
        { ".........", ".........", ".........", ".........", ".........", ".........", ".#######.", ".#######.",
            "........." } },
    { "Maximize",
        { "#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########",
            "........." } },
    { "Restore",
        { "..#######", "..#######", "..#.....#", "#######.#", "#######.#", "#.....###", "#.....#..", "#######..",
            "........." } },
    { "Close",
        { "##.....##", ".##...##.", "..##.##..", "...###...", "..##.##..", ".##...##.", "##.....##", ".........",
            "........." } },
    { "MoreButtons",
        { ".........", "#...#....", ".#...#...", "..#...#..", "...#...#.", "..#...#..", ".#...#...", "#...#....",
            "........." } },
};

} // namespace

void CMenuImages::Draw(CDC* pDC, IMAGES_IDS id, const CRect& rectImage, IMAGE_STATE state)
{
    if (!pDC || id < 0 || id >= IdCount || state < 0 || state >= ImageStateCount)
        return;
    // The id is the index, so kGlyphs must keep the order of IMAGES_IDS.
    const Glyph& g = kGlyphs[id];
    const COLORREF color = g_colors[state];
    // In a rectangle 16 wide that starts at 10 the glyph starts at 10 + 7 / 2 = 13. A narrower
    // rectangle does not clip it: at width 5 it starts 2 to the left of the edge.
    const int left = rectImage.left + (rectImage.Width() - 9) / 2;
    const int top = rectImage.top + (rectImage.Height() - 9) / 2;
    dzt::gdi::recordNote(pDC->GetSafeHdc(),
        std::string("CMenuImages::Draw ") + g.name + " state " + std::to_string(state) + " at " + std::to_string(left)
            + ", " + std::to_string(top));
    // FillSolidRect leaves its colour behind as the background colour, so the caller's is put back
    // at the end.
    const COLORREF oldBk = pDC->GetBkColor();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9;) {
            if (g.rows[y][x] != '#') {
                ++x;
                continue;
            }
            // A whole run takes one fill: row 3 of Check, "#....###.", gives width 1 at x 0 and
            // width 3 at x 5.
            int end = x;
            while (end < 9 && g.rows[y][end] == '#')
                ++end;
            pDC->FillSolidRect(left + x, top + y, end - x, 1, color);
            x = end;
        }
    }
    pDC->SetBkColor(oldBk);
}

void CMenuImages::SetColor(IMAGE_STATE state, COLORREF color)
{
    if (state >= 0 && state < ImageStateCount)
        g_colors[state] = color;
}

COLORREF CMenuImages::GetColor(IMAGE_STATE state)
{
    return state >= 0 && state < ImageStateCount ? g_colors[state] : CLR_INVALID;
}

void CMenuImages::CleanUp()
{
    for (int i = 0; i < ImageStateCount; ++i)
        g_colors[i] = kDefaultColors[i];
}

// Constant-initialised, so start-up code elsewhere can use it whatever the order of
// initialisation.
constinit const dzt::StateRegistration kMenuImagesState { "menu images", nullptr, nullptr, &CMenuImages::CleanUp };
