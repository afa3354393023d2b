#pragma once
// ProNode trees from memory, files and the clipboard. Every reader answers a
// new root node, which the caller deletes, or none: after a parse error (the
// parser has shown its message and the partial tree is deleted), or when the
// file or clipboard cannot be read. A wrong end line is only a message.
//
// Each reader is a wrapper of a try... reader in namespace dzt that shows
// nothing and answers the tree or the error saying where it failed (the
// parser's message with its editor line, the file's path when there is one);
// the parser's messages, in order, go to `messages` when given. Files are read
// whole and only when they are regular files; running out of memory is an
// error too, after the partial tree has been freed.

#include "model/pronode/CProNodeBase.h"
#include "platform/core/ErrorOr.h"
#include "platform/core/WinTypes.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Parses a NUL-terminated text with the line counter starting at 0.
[[nodiscard]] CProNodeBase* parseProNodeText(LPCTSTR text);
// Reads the rest of an open file in the file form: UTF-8 with mark, UTF-16LE
// with mark, or code page 1252 without mark; scrambled when asked.
[[nodiscard]] CProNodeBase* readProNodeFromFile(std::FILE* file, bool scrambled = false);
// Opens and reads the file; none when it cannot be opened.
[[nodiscard]] CProNodeBase* readProNodeFile(LPCTSTR path, bool scrambled = false);
// The tree on the clipboard under "PRONODE", else "UPRONODE", else the text
// format (CF_TEXT); each holds UTF-16 text.
[[nodiscard]] CProNodeBase* readProNodeClipboard();

namespace dzt {

// The file form in a buffer of its own (no copy into a string).
class ProNodeBytes {
public:
    ProNodeBytes() = default;
    ProNodeBytes(ProNodeBytes&& other) noexcept;
    ProNodeBytes& operator=(ProNodeBytes&& other) noexcept;
    ~ProNodeBytes();
    std::string_view view() const { return { m_data, m_size }; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    char* data() { return m_data; }

    // Room for `more` bytes behind the current end; throws std::bad_alloc.
    char* reserveTail(std::size_t more);
    void setSize(std::size_t size) { m_size = size; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// The file form of a tree (mark, UTF-8 text and its NUL, scrambled when asked),
// encoded straight from the tree.
ProNodeBytes proNodeFileBuffer(const CProNodeBase& tree, bool scrambled = false, bool indent = false);

// The tree of a NUL-terminated text, or the parser's error (no file named).
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryParseProNodeText(
    LPCTSTR text, std::vector<ProNodeMessage>* messages = nullptr);
// The tree of a file's bytes, or the parser's error (no file named).
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryReadProNodeBytes(
    std::string_view bytes, bool scrambled = false, std::vector<ProNodeMessage>* messages = nullptr);
// The tree of the rest of an open file; the error also tells a failed read.
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryReadProNodeFromFile(
    std::FILE* file, bool scrambled = false, std::vector<ProNodeMessage>* messages = nullptr);
// The tree of the file at path; a parse error names the path as given, a file
// that cannot be opened or read says so (the path is in the message).
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryReadProNodeFile(
    LPCTSTR path, bool scrambled = false, std::vector<ProNodeMessage>* messages = nullptr);
// The tree on the clipboard; the error also tells a clipboard that cannot be
// opened or holds no ProNode text.
[[nodiscard]] ErrorOr<std::unique_ptr<CProNodeBase>> tryReadProNodeClipboard(
    std::vector<ProNodeMessage>* messages = nullptr);

// The file form's bytes as a file holds them (what readProNodeFromFile reads).
[[nodiscard]] CProNodeBase* readProNodeBytes(std::string_view bytes, bool scrambled = false);
// The file form of a tree: mark, UTF-8 text and its NUL, scrambled when asked.
std::string proNodeFileBytes(const CProNodeBase& tree, bool scrambled = false, bool indent = false);
// The text of a file's bytes as the reader decodes it, before parsing.
std::u16string decodeProNodeBytes(std::string_view bytes, bool scrambled = false);

} // namespace dzt
