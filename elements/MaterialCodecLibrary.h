#pragma once
// The value codec's material library over dorMat100x32: an entry is an
// article handle; a layer's reference is written as the article's group path
// and name (material) and its reference text (library entry).

#include "base/services/MaterialServices.h"
#include "model/pronode/CodecServices.h"

namespace dzt::elements {

class MaterialCodecLibrary : public dzt::ICodecMaterialLibrary {
public:
    CString entryName(dzt::MaterialEntry entry) override;
    CString entryGroupPath(dzt::MaterialEntry entry) override;
    bool entryReferenceText(dzt::MaterialEntry entry, CString& text) override;
    dzt::MaterialEntry findByName(LPCTSTR name) override;
    // A reference text, else a group path and name below the library's root.
    dzt::MaterialEntry findByPath(LPCTSTR path) override;
    void resetItems(dzt::MaterialListRecord& record) override;
    void completeRead(dzt::MaterialListRecord& record, int first, int second) override;
};

// The material services of the building elements: the codec's entries come from the library.
class LibraryMaterialServices : public dzt::MaterialServices {
public:
    dzt::ICodecMaterialLibrary* codecLibrary() override { return &m_library; }

private:
    MaterialCodecLibrary m_library;
};

} // namespace dzt::elements
