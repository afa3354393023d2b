#pragma once
// Matchers for dzt::ErrorOr results, with the error's place in the failure message:
//
//     EXPECT_THAT(readHive(text), IsErrorAtLine("Broken line", 3));
//     EXPECT_THAT(readModule(bytes), IsErrorAtOffset("truncated", 12));
//     EXPECT_THAT(readCount(text), HasValue());

#include "platform/core/ErrorOr.h"
#include "platform/core/Utf.h"

#include <gmock/gmock.h>

#include <string>

namespace dzt::test {

inline std::string describeError(const dzt::Error& e)
{
    return dzt::toUtf8(std::u16string_view(e.toString().GetString()));
}

// An error whose message holds the text and whose line is the given one (0: any line).
MATCHER_P2(IsErrorAtLine, text, line, "")
{
    if (!arg.isError()) {
        *result_listener << "is a value";
        return false;
    }
    *result_listener << "is the error \"" << describeError(arg.error()) << "\"";
    const std::string message = dzt::toUtf8(std::u16string_view(arg.error().message().GetString()));
    return message.find(text) != std::string::npos && (line == 0 || arg.error().line() == line);
}

// An error whose message holds the text, at the byte offset.
MATCHER_P2(IsErrorAtOffset, text, offset, "")
{
    if (!arg.isError()) {
        *result_listener << "is a value";
        return false;
    }
    *result_listener << "is the error \"" << describeError(arg.error()) << "\"";
    const std::string message = dzt::toUtf8(std::u16string_view(arg.error().message().GetString()));
    return message.find(text) != std::string::npos && arg.error().offset() == offset;
}

MATCHER(HasValue, "")
{
    if (arg.isError()) {
        *result_listener << "is the error \"" << describeError(arg.error()) << "\"";
        return false;
    }
    return true;
}

} // namespace dzt::test
