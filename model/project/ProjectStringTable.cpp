/*
 * Holds the texts in one process-wide vector where a text's position is its index, so an index
 * stays good until the table is cleared. Adding searches first and appends only what is new. The
 * free functions at the end forward to the single instance and answer a null text themselves,
 * because a string view must not be built from a null pointer.
 */
#include "model/project/ProjectStringTable.h"

namespace dzt::model {

ProjectStringTable& ProjectStringTable::instance()
{
    static ProjectStringTable table;
    return table;
}

void ProjectStringTable::reset()
{
    instance().clear();
}

ProjectStringTable::~ProjectStringTable() = default;

int ProjectStringTable::addString(std::u16string_view text)
{
    if (text.empty())
        return -1;
    // With "a" and "b" stored, adding "a" gives 0 again, while "c" is appended and gives 2.
    if (int index = find(text); index >= 0)
        return index;
    m_texts.emplace_back(text);
    return static_cast<int>(m_texts.size()) - 1;
}

int ProjectStringTable::find(std::u16string_view text) const
{
    // append() can store equal texts twice; the lowest index wins.
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        if (m_texts[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

CString ProjectStringTable::getString(int index) const
{
    // The -1 that addString gives for an empty text ends here too, so it reads back as an empty
    // string.
    if (index < 0 || static_cast<std::size_t>(index) >= m_texts.size())
        return CString();
    return CString(std::u16string_view(m_texts[static_cast<std::size_t>(index)]));
}

} // namespace dzt::model

using dzt::model::ProjectStringTable;

int stringTableAdd(LPCTSTR text)
{
    return text ? ProjectStringTable::instance().addString(text) : -1;
}

int stringTableFind(LPCTSTR text)
{
    return text ? ProjectStringTable::instance().find(text) : -1;
}

CString stringTableGet(int index)
{
    return ProjectStringTable::instance().getString(index);
}

void stringTableClear()
{
    ProjectStringTable::instance().clear();
}

constinit const dzt::StateRegistration kStringTableState { "string table", +[] { (void)dzt::model::ProjectStringTable::instance(); }, &dzt::model::ProjectStringTable::reset, &dzt::model::ProjectStringTable::reset };
