#pragma once
// Bounds the walk along template links: a damaged file may make two elements
// each other's template, and value access must then answer from the element
// itself instead of recursing without end.

namespace dzt::model {

class TemplateDepth {
public:
    static constexpr int kLimit = 32;

    TemplateDepth() { ++depth(); }
    ~TemplateDepth() { --depth(); }
    TemplateDepth(const TemplateDepth&) = delete;
    TemplateDepth& operator=(const TemplateDepth&) = delete;

    bool ok() const { return depth() <= kLimit; }

private:
    static int& depth()
    {
        static int value = 0;
        return value;
    }
};

} // namespace dzt::model
