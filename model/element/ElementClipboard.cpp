#include "model/element/ElementClipboard.h"

#include "base/host/CHostState.h"
#include "base/host/ProjectModified.h"
#include "model/element/CProElement.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/win/Clipboard.h"

#include <cstring>
#include <memory>

UINT elementClipboardFormat()
{
    // The table answers the same id for the same name, also after it was emptied.
    return RegisterClipboardFormat(kElementClipboardFormat);
}

bool CProElement::copyToClipboard()
{
    std::unique_ptr<CProNodeBase> node(getProNode());
    if (!node)
        return false;
    LPTSTR text = nullptr;
    if (!node->toText(&text, false, false) || !text)
        return false;
    node.reset();
    const std::size_t length = std::char_traits<char16_t>::length(text);

    if (!OpenClipboard(getHostState()->hostMainWnd)) {
        delete[] text;
        return false;
    }
    // The memory is had before the clipboard is emptied: a failure leaves what it held.
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, length * 2 + 2);
    bool put = false;
    if (memory) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, text, (length + 1) * sizeof(char16_t));
            GlobalUnlock(memory);
            EmptyClipboard();
            put = SetClipboardData(elementClipboardFormat(), memory) != nullptr;
        }
        if (!put)
            GlobalFree(memory);
    }
    CloseClipboard();
    delete[] text;
    return put;
}

namespace {

// The "ProEl" of one node with number, no id, pattern, name and no template.
void rewriteProEl(CProNodeBase& node)
{
    CProAttBase* proEl = node.findAttribute(u"ProEl");
    if (!proEl)
        return;
    int number = 0;
    int id = 0;
    int templateId = 0;
    CString pattern;
    CString name;
    dzt::AttValueReader reader(proEl->getValue().c_str());
    reader.getInt(number, true);
    reader.getInt(id, true);
    reader.getText(pattern, true);
    reader.getText(name, true);
    reader.getInt(templateId, true);
    dzt::AttValueWriter writer;
    writer.addInt(number);
    writer.addInt(0);
    writer.addText(pattern);
    writer.addText(name);
    writer.addInt(0);
    writer.takeInto(*proEl);
}

} // namespace

void prepareNodeForPaste(CProNodeBase* node)
{
    // A walk over the tree, not a recursion: the text may nest as deep as the parser allows.
    for (CProNodeBase* current = node; current;) {
        for (CProNodeBase* child = current->getFirstChild(); child;) {
            CProNodeBase* next = child->getNextSibling();
            if (child->getName() == u"KreisZone")
                current->removeChild(child);
            child = next;
        }
        rewriteProEl(*current);
        if (CProNodeBase* first = current->getFirstChild()) {
            current = first;
            continue;
        }
        while (current != node && !current->getNextSibling())
            current = current->getParent();
        current = current == node ? nullptr : current->getNextSibling();
    }
}

CProNodeBase* readElementFromClipboard()
{
    if (!OpenClipboard(getHostState()->hostMainWnd))
        return nullptr;
    CProNodeBase* tree = nullptr;
    if (HANDLE data = GetClipboardData(elementClipboardFormat())) {
        if (const void* units = GlobalLock(data)) {
            // The block may come from another program: the text ends at the block's end at the latest.
            const std::size_t bytes = GlobalSize(data);
            std::u16string text(static_cast<const char16_t*>(units), bytes / sizeof(char16_t));
            if (auto end = text.find(u'\0'); end != std::u16string::npos)
                text.resize(end);
            GlobalUnlock(data);
            tree = parseProNodeText(text.c_str());
        }
    }
    CloseClipboard();
    return tree;
}

CProElement* pasteElementFromClipboard(CProElement* target, enProType type)
{
    if (!target)
        return nullptr;
    std::unique_ptr<CProNodeBase> tree(readElementFromClipboard());
    if (!tree)
        return nullptr;
    CProElement* element = createElementByType(type);
    if (!element)
        return nullptr;
    prepareNodeForPaste(tree.get());
    // Added before it reads, so that it has its parent while its attributes are read.
    if (target->addChild(element, CProElement::kInsert, -1) != element) {
        delete element;
        return nullptr;
    }
    element->setProNode(tree.release(), false);
    element->updateElement();
    target->setModified(0, true);
    setProjektModified();
    element->setModified(0, false);
    return element;
}
