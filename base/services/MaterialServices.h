#pragma once
// What the value codec, the project and the modules need of the material
// library. The base has no library: entries are kept by name in the codec,
// lists are not found.

#include "platform/core/WinTypes.h"

#include <memory>

namespace dzt {

class ICodecMaterialLibrary;

// A list object of the material library (the project's accessories).
class IAccessoryList {
public:
    virtual ~IAccessoryList();
    virtual int libraryId() const = 0;
    virtual void setLibraryId(int id) = 0;
    virtual void clear() = 0;
    virtual void load() = 0;
    virtual void addArticle(const void* article) = 0;
};

class MaterialServices {
public:
    virtual ~MaterialServices();
    // The library the codec resolves material entries with, or null (the base).
    virtual ICodecMaterialLibrary* codecLibrary();
    // Finds the named list of a library (it may change the id); 0 on success, -1 (the base) else.
    virtual int findMaterialList(LPCTSTR name, int& libraryId);
    // A new list object of the library, or null (the base).
    virtual std::unique_ptr<IAccessoryList> createAccessoryList(int libraryId);
    // Deletes a module's list object (null is allowed). The base does nothing.
    virtual void deleteMaterialList(void* list);
};

} // namespace dzt
