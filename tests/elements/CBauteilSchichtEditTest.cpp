// Editing the layer tree: small trees written as text, an operation applied,
// the tree compared with the one expected. "N=S" is a layer named N of size S,
// "(...)" its sub-layers, "~" marks a resting air layer, "#" a layer of its
// own width; a composite without name shows as "_".

#include "elements/CBauteilSchicht.h"
#include "elements/MaterialLibrary.h"

#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Layer = CBauteilSchicht;

std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

class TreeParser {
public:
    explicit TreeParser(const std::string& source)
        : m_text(source)
    {
    }
    void listInto(Layer& parent)
    {
        while (m_at < m_text.size() && m_text[m_at] != ')') {
            if (m_text[m_at] == ' ') {
                ++m_at;
                continue;
            }
            auto layer = std::make_unique<Layer>();
            Layer& made = *layer;
            parent.addSubLayer(std::move(layer));
            item(made);
        }
    }

private:
    void item(Layer& layer)
    {
        if (m_text[m_at] == '~') {
            layer.type = Layer::kAirResting;
            ++m_at;
        } else if (m_text[m_at] == '#') {
            layer.type = Layer::kOwnWidth;
            ++m_at;
        }
        const std::size_t eq = m_text.find('=', m_at);
        const std::string name = m_text.substr(m_at, eq - m_at);
        if (name != "_")
            layer.name = CString(dzt::fromUtf8(name));
        m_at = eq + 1;
        std::size_t used = 0;
        layer.size = std::stod(m_text.substr(m_at), &used);
        m_at += used;
        if (m_at < m_text.size() && m_text[m_at] == '(') {
            ++m_at;
            if (layer.type == Layer::kMaterial)
                layer.type = Layer::kComposite;
            listInto(layer);
            ++m_at;
        }
    }

    std::string m_text;
    std::size_t m_at = 0;
};

std::unique_ptr<Layer> tree(const std::string& source, double rootSize = 0)
{
    auto root = std::make_unique<Layer>();
    root->size = rootSize;
    TreeParser(source).listInto(*root);
    return root;
}

std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", std::fabs(value) < 1e-12 ? 0.0 : value);
    return buffer;
}

// The tree as text; a parent link or orientation that does not fit its place shows as "!".
std::string dump(const Layer& layer)
{
    std::string out;
    for (const auto& sub : layer.bsch) {
        if (!out.empty())
            out += ' ';
        if (sub->parent != &layer || sub->childOrientation == layer.childOrientation)
            out += '!';
        if (sub->isAirLayer())
            out += '~';
        else if (sub->type == Layer::kOwnWidth)
            out += '#';
        out += sub->name.IsEmpty() ? std::string("_") : text(sub->name);
        out += '=' + number(sub->size);
        if (!sub->bsch.empty())
            out += '(' + dump(*sub) + ')';
    }
    return out;
}

// The layer of that name at any depth.
Layer* find(Layer& from, const char* name)
{
    for (const auto& sub : from.bsch) {
        if (text(sub->name) == name)
            return sub.get();
        if (Layer* found = find(*sub, name))
            return found;
    }
    return nullptr;
}

std::unique_ptr<Layer> named(const char* name, double size)
{
    auto layer = std::make_unique<Layer>();
    layer->name = CString(dzt::fromUtf8(name));
    layer->size = size;
    return layer;
}

TEST(LayerInsertTest, NextToTheTarget)
{
    struct Case {
        const char* tree;
        double rootSize;
        const char* target;
        bool direction;
        bool before;
        const char* expected;
    };
    const Case cases[] = {
        // Into the root's stack: sizes stay.
        { "A=0.1 B=0.2", 0, "A", false, false, "A=0.1 N=0.05 B=0.2" },
        { "A=0.1 B=0.2", 0, "B", false, true, "A=0.1 N=0.05 B=0.2" },
        // The other direction next to a top-level layer of width 0: a composite of 0.75 and 0.25.
        { "A=0.1 B=0.2", 0, "A", true, false, "_=0.1(A=0.75 N=0.25) B=0.2" },
        { "A=0.1 B=0.2", 0, "A", true, true, "_=0.1(N=0.25 A=0.75) B=0.2" },
        // ... of the root's width 0.8.
        { "A=0.1 B=0.2", 0.8, "B", true, false, "A=0.1 _=0.2(B=0.6 N=0.2)" },
        // Into a division in its direction: the target gives a quarter.
        { "D=0.1(P=0.4 Q=0.6)", 0, "P", true, false, "D=0.1(P=0.3 N=0.1 Q=0.6)" },
        // Across a division: a stack spanning the division's thickness.
        { "D=0.1(P=0.4 Q=0.6)", 0, "P", false, false, "D=0.1(_=0.4(P=0.075 N=0.025) Q=0.6)" },
        { "D=0.1(P=0.4 Q=0.6)", 0, "Q", false, true, "D=0.1(P=0.4 _=0.6(N=0.025 Q=0.075))" },
        // ... of thickness 0: the sizes stay.
        { "D=0(P=0.4 Q=0.6)", 0, "P", false, false, "D=0(_=0.4(P=0.4 N=0.05) Q=0.6)" },
        // Into a stack inside a division.
        { "D=0.1(S=0.4(L=0.08 M=0.02) Q=0.6)", 0, "L", false, false, "D=0.1(S=0.4(L=0.06 N=0.02 M=0.02) Q=0.6)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " at " + c.target);
        auto root = tree(c.tree, c.rootSize);
        auto layer = named("N", 0.05);
        EXPECT_TRUE(root->insertLayer(find(*root, c.target), layer, c.direction, c.before));
        EXPECT_EQ(layer, nullptr);
        EXPECT_EQ(dump(*root), c.expected);
    }
}

TEST(LayerInsertTest, WithoutTargetIntoTheLayerAndAMissingTargetKeepsTheNewLayer)
{
    auto root = tree("A=0.1");
    auto head = named("H", 0.02);
    auto tail = named("T", 0.03);
    EXPECT_TRUE(root->insertLayer(nullptr, head, false, true));
    EXPECT_TRUE(root->insertLayer(nullptr, tail, false, false));
    EXPECT_EQ(dump(*root), "H=0.02 A=0.1 T=0.03");

    Layer elsewhere;
    auto kept = named("K", 0.04);
    EXPECT_FALSE(root->insertLayer(&elsewhere, kept, false, false));
    EXPECT_FALSE(root->insertLayer(root.get(), kept, false, false));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(text(kept->name), "K");
    EXPECT_EQ(dump(*root), "H=0.02 A=0.1 T=0.03");
}

TEST(LayerRemoveTest, RemovesAndSettlesTheEnclosingLayer)
{
    struct Case {
        const char* tree;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        // From the root: nothing else changes.
        { "A=0.1 B=0.2 C=0.3", "B", "A=0.1 C=0.3" },
        // One of three layers of a stack in a division: the last remaining one takes its thickness.
        { "D=0.1(S=0.5(L1=0.02 L2=0.03 L3=0.05) Q=0.5)", "L2", "D=0.1(S=0.5(L1=0.02 L3=0.08) Q=0.5)" },
        { "D=0.1(S=0.5(L1=0.02 L2=0.03 L3=0.05) Q=0.5)", "L3", "D=0.1(S=0.5(L1=0.02 L2=0.08) Q=0.5)" },
        // One of two parts: the composite becomes the other part, with its own size.
        { "A=0.1 X=0.2(P=0.3 Q=0.7)", "P", "A=0.1 Q=0.2" },
        // ... and when that part was divided, its layers take the composite's place.
        { "D=0.1(S=0.5(L1=0.02 L2=0.08) H=0.5(M1=0.04 M2=0.06))", "S", "M1=0.04 M2=0.06" },
        // The only part: the composite stays, empty.
        { "A=0.1 D=0.1(S=0.5)", "S", "A=0.1 D=0.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " without " + c.target);
        auto root = tree(c.tree);
        EXPECT_TRUE(root->removeLayer(find(*root, c.target)));
        EXPECT_EQ(dump(*root), c.expected);
    }
}

TEST(LayerRemoveTest, CollapsedCompositeTakesThePartsMaterialAndValues)
{
    auto root = tree("A=0.1 X=0.2(P=0.3 Q=0.7)");
    Layer& q = *find(*root, "Q");
    q.materialId = 44;
    q.heatCapacity = 1.2;
    q.lambda = 0.04;
    q.density = 30;
    EXPECT_TRUE(root->removeLayer(find(*root, "P")));
    ASSERT_EQ(root->bsch.size(), 2u);
    const Layer& x = *root->bsch[1];
    EXPECT_EQ(text(x.name), "Q");
    EXPECT_EQ(x.type, Layer::kMaterial);
    EXPECT_EQ(x.materialId, 44);
    EXPECT_DOUBLE_EQ(x.heatCapacity, 1.2);
    EXPECT_DOUBLE_EQ(x.lambda, 0.04);
    EXPECT_DOUBLE_EQ(x.density, 30);
    EXPECT_DOUBLE_EQ(x.size, 0.2);
    EXPECT_TRUE(x.bsch.empty());
}

TEST(LayerRemoveTest, TransverseLayersAndMissingTargets)
{
    auto root = tree("A=0.1 D=0.1(S=0.5 Q=0.5)");
    Layer& s = *find(*root, "S");
    s.addTransverseLayer(named("pipe", 0.02));
    s.addTransverseLayer(named("batten", 0.03));
    Layer* pipe = s.bschTrans.front().get();
    EXPECT_TRUE(root->removeLayer(pipe));
    ASSERT_EQ(s.bschTrans.size(), 1u);
    EXPECT_EQ(text(s.bschTrans.front()->name), "batten");
    EXPECT_EQ(dump(*root), "A=0.1 D=0.1(S=0.5 Q=0.5)");

    Layer elsewhere;
    EXPECT_FALSE(root->removeLayer(&elsewhere));
    EXPECT_FALSE(root->removeLayer(nullptr));
    EXPECT_FALSE(root->removeLayer(root.get()));
    EXPECT_EQ(dump(*root), "A=0.1 D=0.1(S=0.5 Q=0.5)");
}

TEST(LayerSetThicknessTest, ByThePlaceOfTheLayer)
{
    struct Case {
        const char* tree;
        const char* layer;
        double thickness;
        bool accepted;
        const char* expected;
    };
    const Case cases[] = {
        // A division takes any thickness that is not negative, a stack any.
        { "D=0.1(P=0.5 Q=0.5)", "D", 0.2, true, "D=0.2(P=0.5 Q=0.5)" },
        { "D=0.1(P=0.5 Q=0.5)", "D", -0.1, false, "D=0.1(P=0.5 Q=0.5)" },
        { "D=0.1(S=0.5(L=0.1) Q=0.5)", "S", -0.1, true, "D=0.1(S=-0.1(L=0.1) Q=0.5)" },
        // A plain top-level layer.
        { "A=0.1 B=0.2", "A", 0.3, true, "A=0.3 B=0.2" },
        // A part of a division: not beyond the division's thickness.
        { "D=0.1(P=0.5 Q=0.5)", "P", 0.1, true, "D=0.1(P=0.1 Q=0.5)" },
        { "D=0.1(P=0.5 Q=0.5)", "P", 0.11, false, "D=0.1(P=0.5 Q=0.5)" },
        // A layer of a stack in a division: the stack's air layer takes the rest ...
        { "D=0.1(S=0.5(L=0.02 ~a=0.08) Q=0.5)", "L", 0.05, true, "D=0.1(S=0.5(L=0.05 ~a=0.05) Q=0.5)" },
        // ... goes when nothing is left ...
        { "D=0.1(S=0.5(L=0.02 M=0.03 ~a=0.05) Q=0.5)", "L", 0.08, true, "D=0.1(S=0.5(L=0.08 M=0.03) Q=0.5)" },
        // ... or is appended at the end when there was none.
        { "D=0.1(S=0.5(L=0.02 M=0.08) Q=0.5)", "L", 0.01, true, "D=0.1(S=0.5(L=0.01 M=0.08 ~_=0.01) Q=0.5)" },
        // A thickness that is not a number is refused everywhere.
        { "A=0.1 B=0.2", "A", NAN, false, "A=0.1 B=0.2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + ": " + c.layer + " to " + number(c.thickness));
        auto root = tree(c.tree);
        EXPECT_EQ(find(*root, c.layer)->setThickness(c.thickness), c.accepted);
        EXPECT_EQ(dump(*root), c.expected);
    }
}

TEST(LayerResizeThicknessTest, EachStep)
{
    struct Case {
        const char* tree;
        const char* layer;
        double thickness;
        bool propagate;
        bool accepted;
        const char* expected;
    };
    const char* nested = "X=0.3(S=1(L1=0.1 D=0.1(P1=0.5 P2=0.5) L3=0.1) Q=1)";
    const Case cases[] = {
        // The thickness it has: nothing happens.
        { "A=0.1 B=0.2", "A", 0.1, true, true, "A=0.1 B=0.2" },
        { "A=0.1 B=0.2", "A", -0.1, true, false, "A=0.1 B=0.2" },
        { "A=0.1 #W=0.2", "W", 0.3, true, true, "A=0.1 #W=0.3" },
        // A division: its own size, and its stacked parts refit.
        { "D=0.1(S=0.5(L1=0.02 L2=0.03) P=0.5)", "D", 0.15, false, true, "D=0.15(S=0.5(L1=0.02 L2=0.03) P=0.5)" },
        // A layer of a stack in a division: the following layers are scaled ...
        { "D=0.1(S=0.5(L1=0.02 L2=0.03 L3=0.05) P=0.5)", "L1", 0.04, true, true,
            "D=0.1(S=0.5(L1=0.04 L2=0.0225 L3=0.0375) P=0.5)" },
        // ... the last one resizes the division around the stack ...
        { "D=0.1(S=0.5(L1=0.02 L2=0.03 L3=0.05) P=0.5)", "L3", 0.07, true, true,
            "D=0.12(S=0.5(L1=0.02 L2=0.03 L3=0.07) P=0.5)" },
        // ... without propagation, or in the root's stack, only the layer changes.
        { "D=0.1(S=0.5(L1=0.02 L2=0.03 L3=0.05) P=0.5)", "L1", 0.04, false, true,
            "D=0.1(S=0.5(L1=0.04 L2=0.03 L3=0.05) P=0.5)" },
        { "A=0.1 B=0.2", "A", 0.3, true, true, "A=0.3 B=0.2" },
        // A part of a division resizes the division; in the root's stack that is all.
        { "A=0.1 D=0.2(P1=0.5 P2=0.5)", "P1", 0.3, true, true, "A=0.1 D=0.3(P1=0.5 P2=0.5)" },
        { "A=0.1 D=0.2(P1=0.5 P2=0.5)", "P1", 0.3, false, true, "A=0.1 D=0.2(P1=0.5 P2=0.5)" },
        // Deeper, the layers after the division in its stack make room ...
        { nested, "P1", 0.15, true, true, "X=0.3(S=1(L1=0.1 D=0.15(P1=0.5 P2=0.5) L3=0.05) Q=1)" },
        // ... or, as the stack's only layer, it resizes the layer around the stack.
        { "X=0.3(S=1(D=0.3(P1=0.5 P2=0.5)) Q=1)", "P1", 0.4, true, true, "X=0.4(S=1(D=0.4(P1=0.5 P2=0.5)) Q=1)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + ": " + c.layer + " to " + number(c.thickness));
        auto root = tree(c.tree);
        EXPECT_EQ(find(*root, c.layer)->resizeThickness(c.thickness, c.propagate, nullptr), c.accepted);
        EXPECT_EQ(dump(*root), c.expected);
    }
}

TEST(LayerResizeThicknessTest, TheOriginIsNotResizedAgain)
{
    auto root = tree("A=0.1 B=0.2");
    Layer* a = find(*root, "A");
    EXPECT_TRUE(a->resizeThickness(0.5, true, a));
    EXPECT_EQ(dump(*root), "A=0.1 B=0.2");
}

// Each refusal comes after the resizer changed layers: the tree is back as it was.
TEST(LayerResizeTest, RefusedResizesLeaveTheTreeAsItWas)
{
    struct Case {
        const char* tree;
        const char* layer;
        bool width;
        double size;
    };
    const Case cases[] = {
        // Thickness, a layer of a stack: the following layers cannot give that much.
        { "D=0.1(S=0.5(L1=0.02 L2=0.03 L3=0.05) P=0.5)", "L1", false, 0.2 },
        // Thickness, a part of a division: the division is resized first, then the stack
        // around it cannot make room after it ...
        { "X=0.3(S=1(L1=0.1 D=0.1(P1=0.5 P2=0.5) L3=0.1) Q=1)", "P1", false, 0.25 },
        // ... or the division is the last of several layers there.
        { "X=0.3(S=1(L1=0.1 D=0.1(P1=0.5 P2=0.5)) Q=1)", "P1", false, 0.15 },
        // Width, a layer of a stack in a division: the stack is resized first, then it is the
        // division's last part beside others ...
        { "D=0.1(P=0.6 S=0.4(L1=0.05 L2=0.05))", "L1", true, 0.5 },
        // ... or the parts after it cannot give that much.
        { "D=0.1(S=0.4(L1=0.05 L2=0.05) P=0.6)", "L1", true, 1.1 },
        // Width, a part of a division whose following parts cannot give that much.
        { "D=0.1(P1=0.3 P2=0.2)", "P1", true, 0.6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + ": " + c.layer + " to " + number(c.size));
        auto root = tree(c.tree, 1.0);
        Layer* layer = find(*root, c.layer);
        const bool accepted
            = c.width ? layer->resizeWidth(c.size, true, nullptr) : layer->resizeThickness(c.size, true, nullptr);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(dump(*root), c.tree);
        EXPECT_DOUBLE_EQ(root->size, 1.0);
    }
}

TEST(LayerResizeTest, ARefusedRefitPutsBackTheAirLayerItRemoved)
{
    // The stack's air goes while the enclosing division is resized; the check after it fails.
    auto root = tree("X=0.3(S=1(L1=0.1 D=0.1(P1=0.5 G=0.5(M=0.02 ~a=0.08))) Q=1)");
    Layer* air = find(*root, "a");
    EXPECT_FALSE(find(*root, "P1")->resizeThickness(0.25, true, nullptr));
    EXPECT_EQ(dump(*root), "X=0.3(S=1(L1=0.1 D=0.1(P1=0.5 G=0.5(M=0.02 ~a=0.08))) Q=1)");
    EXPECT_EQ(find(*root, "a"), air);
}

TEST(LayerResizeWidthTest, EachStep)
{
    struct Case {
        const char* tree;
        double rootSize;
        const char* layer;
        double width;
        bool propagate;
        bool accepted;
        const char* expected;
        double rootAfter;
    };
    const Case cases[] = {
        // Refused: the same width, not positive, a layer without width.
        { "D=0.1(P1=0.2 P2=0.3)", 0, "D", 0.5, false, false, "D=0.1(P1=0.2 P2=0.3)", 0 },
        { "D=0.1(P1=0.2 P2=0.3)", 0, "D", 0, false, false, "D=0.1(P1=0.2 P2=0.3)", 0 },
        { "A=0.1", 0, "A", 0.5, true, false, "A=0.1", 0 },
        // A division: its parts are scaled to add up.
        { "D=0.1(P1=0.2 P2=0.3)", 0, "D", 1.0, false, true, "D=0.1(P1=0.4 P2=0.6)", 0 },
        // A stack: its divisions follow and it takes the width.
        { "A=0.1 D=0.2(P1=0.25 P2=0.75)", 1, "_root", 2, false, true, "A=0.1 D=0.2(P1=0.5 P2=1.5)", 2 },
        // A layer of the root's stack resizes the root.
        { "A=0.1 B=0.2", 1, "A", 2, true, true, "A=0.1 B=0.2", 2 },
        { "A=0.1 B=0.2", 1, "A", 2, false, true, "A=0.1 B=0.2", 1 },
        // A layer of a stack in a division: the parts after the stack make room ...
        { "D=0.1(S=0.4(L1=0.05 L2=0.05) P=0.6)", 0, "L1", 0.5, true, true, "D=0.1(S=0.5(L1=0.05 L2=0.05) P=0.5)", 0 },
        // ... or, as the only part, the division's stack grows.
        { "A=0.1 D=0.1(S=0.4(L1=0.05 L2=0.05))", 0.4, "L1", 0.5, true, true, "A=0.1 D=0.1(S=0.5(L1=0.05 L2=0.05))",
            0.5 },
        // A part of a division: the following parts make room ...
        { "D=0.1(P1=0.3 P2=0.2)", 0.5, "P1", 0.4, true, true, "D=0.1(P1=0.4 P2=0.1)", 0.5 },
        // ... the last part widens the stack around the division ...
        { "D=0.1(P1=0.3 P2=0.2)", 0.5, "P2", 0.3, true, true, "D=0.1(P1=0.3 P2=0.3)", 0.6 },
        // ... without propagation only the part changes.
        { "D=0.1(P1=0.3 P2=0.2)", 0.5, "P1", 0.4, false, true, "D=0.1(P1=0.4 P2=0.2)", 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + ": " + c.layer + " to " + number(c.width));
        auto root = tree(c.tree, c.rootSize);
        Layer* layer = std::string(c.layer) == "_root" ? root.get() : find(*root, c.layer);
        EXPECT_EQ(layer->resizeWidth(c.width, c.propagate, nullptr), c.accepted);
        EXPECT_EQ(dump(*root), c.expected);
        EXPECT_DOUBLE_EQ(root->size, c.rootAfter);
    }
}

TEST(LayerFitAirGapTest, TheRestDecides)
{
    struct Case {
        const char* tree;
        double overall;
        bool accepted;
        const char* expected;
        double requested;
    };
    const Case cases[] = {
        // Negative: refused, nothing changes.
        { "D=0.1(~a=0.1 P1=0.3 P2=0.2)", 0.4, false, "D=0.1(~a=0.1 P1=0.3 P2=0.2)", 0 },
        // Exact: the air part goes (also within the rounding to 0.0001).
        { "D=0.1(~a=0.1 P1=0.3 P2=0.2)", 0.5, true, "D=0.1(P1=0.3 P2=0.2)", 0.5 },
        { "D=0.1(~a=0.1 P1=0.30004 P2=0.2)", 0.5, true, "D=0.1(P1=0.30004 P2=0.2)", 0.5 },
        { "D=0.1(P1=0.3 P2=0.2)", 0.5, true, "D=0.1(P1=0.3 P2=0.2)", 0.5 },
        // Positive: the air part takes it, or a resting one is put at the head.
        { "D=0.1(P1=0.3 ~a=0.1 P2=0.2)", 0.7, true, "D=0.1(P1=0.3 ~a=0.2 P2=0.2)", 0.7 },
        { "D=0.1(P1=0.3 P2=0.2)", 0.6, true, "D=0.1(~_=0.1 P1=0.3 P2=0.2)", 0.6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " to " + number(c.overall));
        auto root = tree(c.tree);
        Layer* division = find(*root, "D");
        EXPECT_EQ(division->fitAirGap(c.overall), c.accepted);
        EXPECT_EQ(dump(*root), c.expected);
        EXPECT_DOUBLE_EQ(division->requestedSize, c.requested);
    }
}

TEST(LayerSetWidthTest, ByTheKindOfLayer)
{
    struct Case {
        const char* tree;
        const char* layer;
        double width;
        bool accepted;
        const char* expected;
    };
    const Case cases[] = {
        // A division refits its air part to the width.
        { "D=0.1(~a=0.1 P1=0.3 P2=0.2)", "D", 0.8, true, "D=0.1(~a=0.3 P1=0.3 P2=0.2)" },
        // A part: the division keeps its width, its air part takes the change ...
        { "D=0.1(~a=0.1 P1=0.3 P2=0.2)", "P1", 0.35, true, "D=0.1(~a=0.05 P1=0.35 P2=0.2)" },
        // ... and goes when the parts fill it exactly ...
        { "D=0.1(~a=0.1 P1=0.3 P2=0.2)", "P1", 0.4, true, "D=0.1(P1=0.4 P2=0.2)" },
        // ... while parts that no longer fit leave the division unchanged.
        { "D=0.1(~a=0.1 P1=0.3 P2=0.2)", "P1", 0.5, false, "D=0.1(~a=0.1 P1=0.3 P2=0.2)" },
        // Any other layer keeps the width as asked for and answers false.
        { "A=0.1 B=0.2", "A", 0.5, false, "A=0.1 B=0.2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + ": " + c.layer + " to " + number(c.width));
        auto root = tree(c.tree);
        EXPECT_EQ(find(*root, c.layer)->setWidth(c.width), c.accepted);
        EXPECT_EQ(dump(*root), c.expected);
    }
    auto root = tree("A=0.1 #W=0.2");
    EXPECT_TRUE(find(*root, "W")->setWidth(0.7));
    EXPECT_DOUBLE_EQ(find(*root, "W")->ownWidth, 0.7);
    EXPECT_FALSE(find(*root, "A")->setWidth(0.5));
    EXPECT_DOUBLE_EQ(find(*root, "A")->requestedSize, 0.5);
}

// A layer A with the alternatives "Beton", "Holz" and one that names library article 2.
std::unique_ptr<Layer> layerWithAlternatives()
{
    auto a = named("Ziegel", 0.24);
    a->addSubLayer(named("inner", 0.5));
    a->addTransverseLayer(named("pipe", 0.02));
    for (const char* name : { "Beton", "Holz", "" }) {
        auto alt = named(name, 0.2);
        if (!*name) {
            alt->materialRef.library.entry = dzt::elements::matlib::entryOf(2);
            alt->materialRef.material.entry = dzt::elements::matlib::entryOf(2);
        }
        a->addAlternative(std::move(alt));
    }
    return a;
}

TEST(LayerAlternativeTest, FoundByNameOrArticleTakeTheLayersPlace)
{
    struct Case {
        const char16_t* name;
        int article;
        int taken; // the alternative put in place; -1: none matches
    };
    const Case cases[] = {
        { u"Holz", 0, 1 },
        { u"Beton", 0, 0 },
        { u"", 2, 2 },
        { u"Lochziegel", 0, 2 },
        { u"", 0, -1 },
        { u"", 3, -1 },
        { u"Stahl", 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.name) + " / " + std::to_string(c.article));
        auto root = tree("F=0.01 L=0.3");
        root->addSubLayer(named("Last", 0.05));
        auto owned = layerWithAlternatives();
        Layer* a = owned.get();
        Layer* expected = c.taken >= 0 ? a->bschAlt[static_cast<std::size_t>(c.taken)].get() : nullptr;
        root->bsch[1] = std::move(owned);
        a->parent = root.get();
        a->childOrientation = true;
        Layer* n = a->switchAlternative(c.name, c.article);
        EXPECT_EQ(n, expected);
        if (!expected) {
            EXPECT_EQ(root->bsch[1].get(), a);
            EXPECT_EQ(a->bschAlt.size(), 3u);
            continue;
        }
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(root->bsch[1].get(), n);
        EXPECT_EQ(n->parent, root.get());
        // The layer and the other alternatives hang below the new one, the old layer first.
        ASSERT_EQ(n->bschAlt.size(), 3u);
        EXPECT_EQ(n->bschAlt.front().get(), a);
        for (const auto& alt : n->bschAlt)
            EXPECT_EQ(alt->parent, n);
        EXPECT_TRUE(a->bschAlt.empty());
        // Its sub-layers and transverse layers go with the place.
        ASSERT_EQ(n->bsch.size(), 1u);
        EXPECT_EQ(text(n->bsch.front()->name), "inner");
        EXPECT_EQ(n->bsch.front()->parent, n);
        ASSERT_EQ(n->bschTrans.size(), 1u);
        EXPECT_EQ(n->bschTrans.front()->parent, n);
        EXPECT_TRUE(a->bsch.empty());
        EXPECT_TRUE(a->bschTrans.empty());
    }
}

TEST(LayerAlternativeTest, ATransverseLayerSwitchesInItsList)
{
    Layer root;
    auto host = named("screed", 0.06);
    Layer& screed = *host;
    root.addSubLayer(std::move(host));
    auto pipe = named("Kupfer", 0.016);
    pipe->addAlternative(named("PE-X", 0.017));
    screed.addTransverseLayer(std::move(pipe));
    Layer* n = screed.bschTrans.front()->switchAlternative(u"PE-X", 0);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(screed.bschTrans.front().get(), n);
    EXPECT_EQ(n->parent, &screed);
    ASSERT_EQ(n->bschAlt.size(), 1u);
    EXPECT_EQ(text(n->bschAlt.front()->name), "Kupfer");
    // The root has no place to give.
    root.addAlternative(named("other", 0));
    EXPECT_EQ(root.switchAlternative(u"other", 0), nullptr);
}

} // namespace
