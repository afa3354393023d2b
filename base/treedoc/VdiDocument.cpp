/*
 * Turns the text of a product-data file into a tree of nodes and writes such a tree back as text.
 * tryReadVdiDocument converts the separators, cuts the text into lines and makes a node of each;
 * VdiReader then finds its place from kRules, with the most recent records and the open groups as
 * its state. The order of the lines matters, since a record can only go below a parent already
 * read. The first line that cannot be placed ends the reading, and the tree built until then is
 * kept. VdiWriter walks the tree in pre-order and turns the separators back.
 */
#include "base/treedoc/VdiDocument.h"

#include "base/locale/RegistrySettings.h"
#include "platform/core/Format.h"
#include "platform/core/NumberText.h"
#include "platform/win/MessageBox.h"

#include <map>
#include <vector>

namespace dzt::treedoc {

namespace {

// Stands in the tree for a ":" of the file, because ":" itself separates the fields there. Reading
// and writing must use the same character, or the text does not come back as it was.
constexpr char16_t kHeldColon = 0x00AE;
constexpr std::u16string_view kValueLeaf = u"<>";

// Root starts a new tree, Group puts the record into a collecting node below its parent, and
// Direct makes it a child of the parent itself.
enum class Placed { Root, Group, Direct };

// One row of the guideline's hierarchy: where a record of the type goes.
struct VdiRule {
    std::u16string_view type;
    std::u16string_view parent; // the type whose most recent record is the parent
    Placed placed;
    bool current; // the record becomes the most recent of its type (or of its slot)
    std::u16string_view group = {}; // the group's identity when not the type itself
    // Only the visible name: 710.22 is labelled 710.21 yet keeps a group of its own, because
    // groups are found by their identity.
    std::u16string_view groupName = {}; // behind "GRUPPE " when not the type itself
    std::u16string_view slot = {}; // the current-record slot when not the type itself
};

// The four 970 records that are current as one.
constexpr std::u16string_view k970Slot = u"970.02/03/05/06";

// Each parent named here must be the type or slot of a row marked current, or its children never
// find a parent and end the reading. The order of the rows has no effect, as no type occurs twice.
constexpr VdiRule kRules[] = {
    { u"010", u"", Placed::Root, true },
    { u"100", u"010", Placed::Group, true },
    { u"110", u"100", Placed::Direct, true },
    { u"160", u"110", Placed::Group, true },
    { u"160.01", u"160", Placed::Direct, false },
    { u"200", u"110", Placed::Group, true },
    { u"200.01", u"200", Placed::Group, false },
    { u"250", u"200", Placed::Group, true },
    { u"260", u"200", Placed::Group, true },
    { u"250.01", u"250", Placed::Direct, false },
    { u"260.01", u"260", Placed::Direct, false },
    { u"300", u"110", Placed::Group, true },
    { u"400", u"110", Placed::Group, true },
    { u"500", u"110", Placed::Group, true },
    { u"300.01", u"300", Placed::Group, false },
    { u"350", u"300", Placed::Group, true },
    { u"360", u"300", Placed::Group, true },
    { u"350.01", u"350", Placed::Direct, false },
    { u"360.01", u"360", Placed::Direct, false },
    { u"400.01", u"400", Placed::Group, false },
    { u"450", u"400", Placed::Group, true },
    { u"460", u"400", Placed::Group, true },
    { u"450.01", u"450", Placed::Direct, false },
    { u"460.01", u"460", Placed::Direct, false },
    { u"500.01", u"500", Placed::Group, false },
    { u"550", u"500", Placed::Group, true },
    { u"560", u"500", Placed::Group, true },
    { u"550.01", u"550", Placed::Direct, false },
    { u"560.01", u"560", Placed::Direct, false },
    { u"600", u"110", Placed::Group, true },
    { u"610", u"600", Placed::Direct, false },
    { u"700", u"110", Placed::Group, true },
    { u"710.01", u"700", Placed::Group, true },
    { u"710.02", u"700", Placed::Group, true },
    { u"710.03", u"700", Placed::Group, true },
    { u"710.04", u"700", Placed::Group, true },
    { u"710.05", u"700", Placed::Group, true },
    { u"710.06", u"700", Placed::Group, true },
    { u"710.07", u"700", Placed::Group, true },
    { u"710.08", u"700", Placed::Group, false }, // header number 3 only
    { u"710.09", u"700", Placed::Group, false },
    { u"710.10", u"700", Placed::Group, false },
    { u"710.11", u"710.01", Placed::Group, false }, // direct with header number 18
    { u"710.12", u"710.01", Placed::Group, false }, // below 700 with header number 3
    { u"710.21", u"710.02", Placed::Group, false },
    { u"710.22", u"710.02", Placed::Group, false, {}, u"710.21" },
    { u"710.31", u"710.03", Placed::Group, false },
    { u"710.32", u"710.03", Placed::Group, false },
    { u"710.33", u"710.03", Placed::Group, false },
    { u"710.34", u"710.03", Placed::Group, false },
    { u"710.35", u"710.03", Placed::Group, false },
    { u"710.41", u"710.04", Placed::Group, false },
    { u"710.51", u"710.05", Placed::Group, false },
    { u"710.61", u"710.06", Placed::Group, false },
    { u"710.71", u"710.07", Placed::Group, false },
    { u"720", u"700", Placed::Group, false },
    { u"730", u"700", Placed::Group, false },
    { u"760", u"700", Placed::Group, true },
    { u"760.01", u"760", Placed::Direct, false },
    { u"800", u"110", Placed::Group, false, u"800/810/820", u"800/810/820" },
    { u"810", u"110", Placed::Group, false, u"800/810/820", u"800/810/820" },
    { u"820", u"110", Placed::Group, false, u"800/810/820", u"800/810/820" },
    { u"830", u"110", Placed::Group, false },
    { u"850", u"110", Placed::Group, true },
    { u"860", u"850", Placed::Direct, false },
    { u"900", u"010", Placed::Group, true },
    { u"930", u"010", Placed::Group, true },
    { u"920", u"900", Placed::Direct, false },
    { u"930_01", u"930", Placed::Direct, true },
    { u"930_02", u"930_01", Placed::Group, false, {}, u"930.02" },
    { u"930_03", u"930_01", Placed::Group, true, {}, u"930.03" },
    { u"930_04", u"930_03", Placed::Direct, false },
    { u"960", u"010", Placed::Group, false },
    { u"970", u"010", Placed::Group, true },
    { u"970.01", u"970", Placed::Group, false },
    { u"970.04", u"970", Placed::Group, false },
    { u"970.11", u"970", Placed::Group, false },
    { u"970.12", u"970", Placed::Group, false },
    { u"970.13", u"970", Placed::Group, false },
    { u"970.14", u"970", Placed::Group, false },
    { u"970.02", u"970", Placed::Group, true, {}, {}, k970Slot },
    { u"970.03", u"970", Placed::Group, true, {}, {}, k970Slot },
    { u"970.05", u"970", Placed::Group, true, {}, {}, k970Slot },
    { u"970.06", u"970", Placed::Group, true, {}, {}, k970Slot },
    { u"970.41", k970Slot, Placed::Direct, false },
};

// The groups a new current record of the type forgets, so that its own are made below it.
struct VdiForget {
    std::u16string_view type;
    std::initializer_list<std::u16string_view> groups;
};

// Groups are kept by identity alone, not by parent. After a second "110" the next "200" must not
// land in the group below the first "110", so "200" is listed there. A new Group row whose parent
// can recur needs an entry too; "010" needs none because place clears everything for it.
const VdiForget kForgets[] = {
    { u"110", { u"160", u"200", u"300", u"400", u"500", u"600", u"700", u"800/810/820", u"830", u"850" } },
    { u"200", { u"200.01", u"250", u"260" } },
    { u"300", { u"300.01", u"350", u"360" } },
    { u"400", { u"400.01", u"450", u"460" } },
    { u"500", { u"500.01", u"550", u"560" } },
    { u"700",
        { u"710.01", u"710.02", u"710.03", u"710.04", u"710.05", u"710.06", u"710.07", u"710.08", u"710.09", u"710.10",
            u"710.11", u"710.12", u"720", u"730", u"760" } },
    { u"710.01", { u"710.11", u"710.12" } }, // 710.12 not with header number 3
    { u"710.02", { u"710.21", u"710.22" } },
    { u"710.03", { u"710.31", u"710.32", u"710.33", u"710.34", u"710.35" } },
    { u"710.04", { u"710.41" } },
    { u"710.05", { u"710.51" } },
    { u"710.06", { u"710.61" } },
    { u"710.07", { u"710.71" } },
    { u"930_01", { u"930_02", u"930_03" } },
    { u"970",
        { u"970.01", u"970.02", u"970.03", u"970.04", u"970.05", u"970.06", u"970.11", u"970.12", u"970.13",
            u"970.14" } },
};

const VdiRule* findRule(std::u16string_view type)
{
    for (const VdiRule& rule : kRules) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

// The fixed-width fields of record 800 behind its first field, each closed with "~".
CString splitRecord800(const CString& value, int headerNumber)
{
    // The first field keeps its separator. A value without one has nothing to split and is
    // returned as it is.
    const int first = value.Find(u':');
    if (first < 0)
        return value;
    std::u16string out(value.view().substr(0, static_cast<std::size_t>(first) + 1));
    std::u16string_view rest = value.view().substr(static_cast<std::size_t>(first) + 1);
    std::vector<std::size_t> widths(15, 3);
    widths.push_back(5);
    widths.push_back(3);
    if (headerNumber == 6)
        widths.push_back(5);
    for (std::size_t width : widths) {
        if (rest.empty())
            break;
        // A short rest gives a short last field: "A:12345" becomes "A:123~45~".
        const std::size_t n = std::min(width, rest.size());
        out += rest.substr(0, n);
        out += u'~';
        rest.remove_prefix(n);
    }
    out += rest;
    return CString(std::move(out));
}

// Places records one by one and remembers what the next placement needs. The document must outlive
// the reader, which writes its root and notes through the reference.
class VdiReader {
public:
    explicit VdiReader(VdiDocument& doc)
        : m_doc(doc)
    {
    }

    // False when the reading ends at this record.
    bool place(std::unique_ptr<CNode> record, const CString& type, int line)
    {
        // A copy, because the header number may change the row for this record only. The type must
        // have a row in kRules: the caller checks that first, and the pointer is not tested here.
        VdiRule rule = *findRule(type.view());
        const int header = m_doc.headerNumber;
        if (type == u"710.11" && header == 18)
            rule.placed = Placed::Direct;
        if (type == u"710.12" && header == 3)
            rule.parent = u"700";

        if (rule.placed == Placed::Root) {
            if (m_doc.root)
                m_doc.notes.push_back({ VdiEvent::RootReplaced, line, type });
            // Both maps point into the old tree, which is freed when the root is replaced below.
            m_current.clear();
            m_groups.clear();
            m_doc.root = std::move(record);
            m_current[std::u16string(rule.type)] = m_doc.root.get();
            return true;
        }
        auto parent = m_current.find(std::u16string(rule.parent));
        if (parent == m_current.end()) {
            m_doc.notes.push_back({ VdiEvent::NoParent, line, type });
            return false;
        }
        // From here the unique_ptr no longer frees the node, so nothing may return before it has
        // been added to the tree.
        CNode* node = record.release();
        if (rule.placed == Placed::Group) {
            const std::u16string key(rule.group.empty() ? rule.type : rule.group);
            // Refers to the map entry itself, which is null on first use, so that assigning it
            // below also records the new group.
            CNode*& group = m_groups[key];
            if (!group) {
                const std::u16string name
                    = u"GRUPPE " + std::u16string(rule.groupName.empty() ? rule.type : rule.groupName);
                group = parent->second->addNode(new CNode(name.c_str()));
            }
            group->addNode(node);
        } else {
            parent->second->addNode(node);
        }
        if (rule.current) {
            // The four 970 types write to one slot, so a 970.41 goes below whichever of them came
            // last.
            m_current[std::u16string(rule.slot.empty() ? rule.type : rule.slot)] = node;
            forgetGroupsBelow(rule.type);
        }
        return true;
    }

private:
    void forgetGroupsBelow(std::u16string_view type)
    {
        for (const VdiForget& forget : kForgets) {
            if (forget.type != type)
                continue;
            for (std::u16string_view group : forget.groups) {
                // With header number 3 the 710.12 group hangs below 700, so a new 710.01 leaves it
                // open.
                if (type == u"710.01" && group == u"710.12" && m_doc.headerNumber == 3)
                    continue;
                m_groups.erase(std::u16string(group));
            }
        }
    }

    VdiDocument& m_doc;
    std::map<std::u16string, CNode*> m_current;
    // By group identity. Without an entry, the next record of the group opens a new node below the
    // parent that is current then.
    std::map<std::u16string, CNode*> m_groups;
};

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

const VdiNote* VdiDocument::stop() const
{
    // A root replacement is the one event that lets the reading go on. The other notes are written
    // just before it ends and are therefore last.
    if (notes.empty() || notes.back().what == VdiEvent::RootReplaced)
        return nullptr;
    return &notes.back();
}

ErrorOr<VdiDocument> tryReadVdiDocument(std::u16string_view text)
{
    std::size_t start = 0;
    int line = 1;
    while (start < text.size() && isSpace(text[start])) {
        // A "\r\n" pair is counted once, at its "\n"; a lone "\r" counts by itself.
        if (text[start] == u'\n' || (text[start] == u'\r' && (start + 1 >= text.size() || text[start + 1] != u'\n')))
            ++line;
        ++start;
    }
    if (text.substr(start, 3) != u"010")
        return Error(CString(u"the text does not begin with a \"010\" record"), std::string(), line);

    VdiDocument doc;
    // The header number is the field behind the type: "010;6;" gives 6. The min keeps substr in
    // range when the text ends right after "010".
    std::u16string_view headerField = text.substr(std::min(text.size(), start + 4));
    headerField = headerField.substr(0, headerField.find_first_of(u";\r\n"));
    doc.headerNumber = dzt::leadingInt(headerField);

    // Fields are separated by ":" inside the tree; the file's own ":" is held as U+00AE.
    std::u16string converted(text.substr(start));
    // Each character is replaced by exactly one, so positions in the copy match those in the text
    // and consumed can be computed from them. A ";" behind a backslash stays and separates
    // nothing.
    for (std::size_t i = 0; i < converted.size(); ++i) {
        if (converted[i] == u':')
            converted[i] = kHeldColon;
        else if (converted[i] == u';' && (i == 0 || converted[i - 1] != u'\\'))
            converted[i] = u':';
    }

    VdiReader reader(doc);
    const std::u16string_view all(converted);
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t lineEnd = std::min(all.size(), all.find_first_of(u"\r\n", at));
        const std::u16string_view record = all.substr(at, lineEnd - at);
        const std::size_t colon = record.find(u':');
        const CString type(record.substr(0, colon));
        if (dzt::leadingInt(type.view()) == 0) {
            doc.notes.push_back({ VdiEvent::NotANumber, line, type });
            break;
        }
        // These three have rows in kRules, but with another header number they count as unknown.
        const bool onlyWithHeader3 = type == u"710.08" || type == u"710.09" || type == u"710.10";
        if (!findRule(type.view()) || (onlyWithHeader3 && doc.headerNumber != 3)) {
            doc.notes.push_back({ VdiEvent::UnknownType, line, type });
            break;
        }
        auto node = std::make_unique<CNode>(type);
        CString value(colon == std::u16string_view::npos ? std::u16string_view() : record.substr(colon + 1));
        if (type == u"800")
            value = splitRecord800(value, doc.headerNumber);
        CLeaf* leaf = node->addLeafValue(CString(kValueLeaf), value, true);
        // The writer cuts the name at its first blank, so what is added here does not reach the
        // written file.
        if (type == u"970.02" || type == u"970.03")
            node->setName((type + u" " + leaf->getTextField(3, u':', u"")).view());
        // The position still stands at the start of this line, so consumed leaves the line unread
        // for the caller.
        if (!reader.place(std::move(node), type, line))
            break;
        // Behind the line: every line-end character, each break counted once.
        at = lineEnd;
        while (at < all.size() && (all[at] == u'\r' || all[at] == u'\n')) {
            if (all[at] == u'\r' && at + 1 < all.size() && all[at + 1] == u'\n')
                ++at;
            ++at;
            ++line;
        }
    }
    doc.consumed = start + std::min(at, all.size());
    return doc;
}

CString describeVdiNote(const VdiNote& note)
{
    const char16_t* what = u"";
    switch (note.what) {
    case VdiEvent::NotANumber:
        what = u"no record type; reading ends";
        break;
    case VdiEvent::NoParent:
        what = u"no parent record before it; the record is dropped and reading ends";
        break;
    case VdiEvent::UnknownType:
        what = u"unknown record type; reading ends";
        break;
    case VdiEvent::RootReplaced:
        what = u"a further \"010\" record replaces the root and the records read before it";
        break;
    }
    return dzt::formatW(u"line %d, record %s: %s", note.line, CString(u"\"") + note.recordType + u"\"", what);
}

// Only unknown types get a box; the other events pass silently. Reading stops at the first unknown
// type, so the notes of one document lead to one box at most.
void showVdiNotes(const std::vector<VdiNote>& notes)
{
    for (const VdiNote& note : notes) {
        if (note.what == VdiEvent::UnknownType)
            MessageBox(
                nullptr, dzt::formatW(u"Unknown VDI-Node: %s", note.recordType).c_str(), getRegApplication(), MB_OK);
    }
}

// Keeps its own stack instead of recursing, so a deep tree does not use up the call stack. For a
// node with children A and B, B is pushed first and A is therefore written first.
class VdiWriter {
public:
    static std::u16string text(const CNode& top)
    {
        std::u16string out;
        std::vector<const CNode*> pending { &top };
        while (!pending.empty()) {
            const CNode* node = pending.back();
            pending.pop_back();
            writeRecord(*node, out);
            // Children in order: pushed last to first.
            for (POSITION p = node->m_nodes.GetTailPosition(); p;)
                pending.push_back(node->m_nodes.GetPrev(p));
        }
        return out;
    }

private:
    static void writeRecord(const CNode& node, std::u16string& out)
    {
        const std::u16string_view name = node.getName().view();
        // The name "970.02 X" gives "970.02". "GRUPPE 200" gives "GRUPPE", which has no leading
        // number, so that node writes nothing while its children still follow.
        const std::u16string_view key = name.substr(0, name.find(u' '));
        // Group nodes have no record of their own.
        if (dzt::leadingInt(key) == 0)
            return;
        std::u16string value;
        if (!node.m_leaves.IsEmpty())
            value = node.m_leaves.GetHead()->getValue().str();
        // Takes out the marks of splitRecord800: "A:123~45~" becomes "A:12345".
        if (key == u"800") {
            if (!value.empty())
                value.pop_back();
            std::erase(value, u'~');
        }
        std::u16string line(key);
        line += u':';
        line += value;
        // A value that already ends with a separator gets no second one: "A:B" and "A:B:" both end
        // as "A;B;".
        if (value.empty() || value.back() != u':')
            line += u':';
        // One pass for both replacements: restoring the held colons first and replacing ":"
        // afterwards would turn the file's own colons into ";".
        for (char16_t& c : line) {
            if (c == u':')
                c = u';';
            else if (c == kHeldColon)
                c = u':';
        }
        out += line;
        out += u"\r\n";
    }
};

std::u16string vdiText(const CNode& node)
{
    return VdiWriter::text(node);
}

} // namespace dzt::treedoc

// The text must end with a NUL. On an error the position stays where it was. The caller owns the
// returned tree, which is null when no "010" record was placed, even though the position is then
// still advanced by consumed.
CNode* readVdiDocument(LPCTSTR& position)
{
    if (!position)
        return nullptr;
    auto doc = dzt::treedoc::tryReadVdiDocument(position);
    if (doc.isError())
        return nullptr;
    dzt::treedoc::showVdiNotes(doc.value().notes);
    position += doc.value().consumed;
    return doc.value().root.release();
}

// The position ends on the NUL, so a further call writes on from there and overwrites it.
int writeVdiDocument(LPTSTR& position, const CNode* node)
{
    if (!position || !node)
        return 0;
    const std::u16string text = dzt::treedoc::vdiText(*node);
    std::copy(text.begin(), text.end(), position);
    position += text.size();
    *position = 0;
    return static_cast<int>(text.size());
}
