#pragma once
// The library's small result type, for interfaces whose error form is open:
// a value or an `Error` that says what went wrong and where (a file and line,
// or a byte offset). DZT_TRY returns the error from the enclosing function.
//
//     dzt::ErrorOr<int> readCount(Reader& r);
//     dzt::ErrorOr<void> load(Reader& r) { int n = DZT_TRY(readCount(r)); ... return {}; }

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace dzt {

class [[nodiscard]] Error {
public:
    explicit Error(CString message)
        : m_message(std::move(message))
    {
    }
    // A failure at a line (1-based; 0 when unknown) of a named input.
    Error(CString message, std::string file, int line)
        : m_message(std::move(message))
        , m_file(std::move(file))
        , m_line(line)
    {
    }
    // A failure at a byte offset of an input.
    static Error atOffset(CString message, std::int64_t offset, std::string file = {})
    {
        Error e(std::move(message));
        e.m_file = std::move(file);
        e.m_offset = offset;
        return e;
    }

    const CString& message() const { return m_message; }
    // The input's name (a path, UTF-8); empty when unknown.
    const std::string& file() const { return m_file; }
    // 0 when no line is known.
    int line() const { return m_line; }
    // -1 when no offset is known.
    std::int64_t offset() const { return m_offset; }

    // "file:line: message", "file, offset N: message" or the message alone.
    CString toString() const
    {
        std::string where = m_file;
        if (m_line > 0)
            where += (where.empty() ? "line " : ":") + std::to_string(m_line);
        else if (m_offset >= 0)
            where += (where.empty() ? "offset " : ", offset ") + std::to_string(m_offset);
        if (where.empty())
            return m_message;
        return CString(where.c_str()) + u": " + m_message;
    }

private:
    CString m_message;
    std::string m_file;
    int m_line = 0;
    std::int64_t m_offset = -1;
};

template<class T> class [[nodiscard]] ErrorOr {
public:
    ErrorOr(T value)
        : m_v(std::in_place_index<0>, std::move(value))
    {
    }
    ErrorOr(Error error)
        : m_v(std::in_place_index<1>, std::move(error))
    {
    }

    bool isError() const { return m_v.index() == 1; }
    // Only when !isError().
    T& value() { return std::get<0>(m_v); }
    const T& value() const { return std::get<0>(m_v); }
    T releaseValue() { return std::move(std::get<0>(m_v)); }
    // Only when isError().
    const Error& error() const { return std::get<1>(m_v); }
    Error releaseError() { return std::move(std::get<1>(m_v)); }
    // The value, or the fallback on error.
    T valueOr(T fallback) const { return isError() ? std::move(fallback) : std::get<0>(m_v); }

private:
    std::variant<T, Error> m_v;
};

template<> class [[nodiscard]] ErrorOr<void> {
public:
    ErrorOr() = default;
    ErrorOr(Error error)
        : m_error(std::move(error))
    {
    }

    bool isError() const { return m_error.has_value(); }
    void releaseValue() { }
    const Error& error() const { return *m_error; }
    Error releaseError() { return std::move(*m_error); }

private:
    std::optional<Error> m_error;
};

} // namespace dzt

// Evaluates an ErrorOr expression: on error returns the error from the enclosing function
// (which must answer an ErrorOr), otherwise yields the value.
#define DZT_TRY(expression)                                                                                            \
    ({                                                                                                                 \
        auto&& dztTryResult_ = (expression);                                                                           \
        if (dztTryResult_.isError())                                                                                   \
            return dztTryResult_.releaseError();                                                                       \
        dztTryResult_.releaseValue();                                                                                  \
    })
