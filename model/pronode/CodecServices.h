#pragma once
// What the value codec needs of the rest of the data model, as narrow
// interfaces: the project's string table, the material library, a unit value
// and the number-text evaluator. The project, the material library, the unit
// values and the formula evaluator implement them; the services record says
// which are installed, and the codec uses a plain default for the rest.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dzt {

// Texts referred to as "$<index>" in values while a project file is written and read.
class ICodecStringTable {
public:
    virtual ~ICodecStringTable();
    // The index of the text, added when absent.
    virtual int addString(std::u16string_view text) = 0;
    // The text at the index; empty when the index is out of range.
    virtual CString getString(int index) const = 0;
};

// The default table: texts in order of first use.
class BasicCodecStringTable final : public ICodecStringTable {
public:
    ~BasicCodecStringTable() override;
    int addString(std::u16string_view text) override;
    CString getString(int index) const override;
    void clear() { m_texts.clear(); }
    std::size_t size() const { return m_texts.size(); }

private:
    std::vector<std::u16string> m_texts;
};

// A value with a unit (the unit values implement it): a number in SI units, a
// held text (an expression or a variable reference) or the empty marker.
class ICodecUnitValue {
public:
    virtual ~ICodecUnitValue();
    // False for the empty marker, infinity and NaN.
    virtual bool isValid() const = 0;
    virtual bool hasText() const = 0;
    virtual CString getText() const = 0;
    virtual double getSI() const = 0;
    virtual void setEmpty() = 0;
    // Sets the number and lets go of any held text.
    virtual void setSI(double value) = 0;
    // Holds the text (not evaluated); an empty text lets go of the held text.
    virtual void setText(LPCTSTR text) = 0;
};

// Evaluates a number text (digits, "," and "." with an optional sign) as the
// formula evaluator does; the default reads it with the decimal point or comma.
class ICodecNumberEvaluator {
public:
    virtual ~ICodecNumberEvaluator();
    virtual double evaluate(std::u16string_view text) = 0;
};

// An entry of the material library as the library identifies it; null is none.
using MaterialEntry = const void*;

// A reference to a material-library entry. Each holder has an identity of its
// own that is never reused, under which the codec keeps a name the library did
// not resolve; the name goes when the holder goes, and a copy of a holder
// carries the name along.
class CMaterialRef {
public:
    CMaterialRef();
    explicit CMaterialRef(MaterialEntry e);
    CMaterialRef(const CMaterialRef& other);
    CMaterialRef& operator=(const CMaterialRef& other);
    ~CMaterialRef();

    MaterialEntry entry = nullptr;
    std::uint64_t holderId() const { return m_id; }

private:
    std::uint64_t m_id;
};

// A number with a material, a text and a flag.
struct MaterialValueRecord {
    double number = 0;
    CMaterialRef material;
    CString text;
    bool flag = false;
};

// A library entry, a material and an int.
struct MaterialRefRecord {
    CMaterialRef library;
    CMaterialRef material;
    int value = 0;
};

// Layers of materials below a library entry and a material.
struct MaterialListItem {
    CMaterialRef material;
    float value = 0;
    int number = 0;
    CMaterialRef second; // a copy of material's entry after reading
};

struct MaterialListRecord {
    int first = 0;
    int second = 0;
    CMaterialRef library;
    CMaterialRef material;
    std::vector<MaterialListItem> items;
    bool isEmpty = false;
};

// The material library's operations the codec calls.
class ICodecMaterialLibrary {
public:
    virtual ~ICodecMaterialLibrary();
    // The entry's name, empty when none is known.
    virtual CString entryName(MaterialEntry entry) = 0;
    // The entry's group path.
    virtual CString entryGroupPath(MaterialEntry entry) = 0;
    // The entry's reference text; false when the library cannot give one.
    virtual bool entryReferenceText(MaterialEntry entry, CString& text) = 0;
    // The entry of a name (which may carry its group path), or none.
    virtual MaterialEntry findByName(LPCTSTR name) = 0;
    // The entry at a path below the library's root, or none.
    virtual MaterialEntry findByPath(LPCTSTR path) = 0;
    // Empties the record's item list.
    virtual void resetItems(MaterialListRecord& record) = 0;
    // Completes a record that was read, given its two ints.
    virtual void completeRead(MaterialListRecord& record, int first, int second) = 0;
};

// The services the codec uses: the current project's string table (else the
// codec's own), the material library and the number evaluator of the services
// record (else none, and the plain reading).
ICodecStringTable& codecStringTable();
ICodecMaterialLibrary* codecMaterialLibrary(); // null when none is installed
ICodecNumberEvaluator& codecNumberEvaluator();
// Empties the codec's own string table.
void clearDefaultCodecStringTable();

// Reads a number text independently of the locale: leading blanks, the
// longest valid prefix, a decimal comma taken as a point, two- and
// three-digit exponents, "1.#INF"/"-1.#INF" as written by older runtimes; 0
// when there is no number.
double parseNumberText(std::u16string_view text);

} // namespace dzt
