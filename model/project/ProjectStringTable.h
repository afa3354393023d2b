#pragma once
// The project's string table: texts that values refer to as "$<index>" while
// a project file is written and read. Index = position; the start-up list
// makes it the codec's table.

#include "platform/core/StateRegistration.h"
#include "model/pronode/CodecServices.h"
#include "platform/core/CString.h"

#include <string>
#include <vector>

// Index of the text, appended when absent; -1 for a null or empty text.
int stringTableAdd(LPCTSTR text);
// Index of an equal text; -1 when absent.
int stringTableFind(LPCTSTR text);
// The text at the index; empty when out of range.
CString stringTableGet(int index);
void stringTableClear();

namespace dzt::model {

class ProjectStringTable final : public ICodecStringTable {
public:
    static ProjectStringTable& instance();
    // Empties the table.
    static void reset();

    ~ProjectStringTable() override;
    int addString(std::u16string_view text) override;
    CString getString(int index) const override;
    int find(std::u16string_view text) const;
    // Appends the text at the next index, also when it is empty or already there, so the
    // indices of a file's table stay those the file refers to.
    void append(std::u16string_view text) { m_texts.emplace_back(text); }
    void clear() { m_texts.clear(); }
    std::size_t size() const { return m_texts.size(); }

private:
    std::vector<std::u16string> m_texts;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kStringTableState;
