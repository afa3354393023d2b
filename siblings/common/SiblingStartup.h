#pragma once
// The start-up exports every sibling stand-in offers: the company name for its
// registry paths and the user-interface language. Each call is written to the
// debug output as "<sibling>: <call>(<arguments>)", so a caller can see what it
// was handed. Include once, in the sibling's own source, after defining
// DZT_SIBLING_NAME.

#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"

#include <cstdint>
#include <string>

#ifndef DZT_SIBLING_NAME
#error "DZT_SIBLING_NAME names the sibling"
#endif

namespace {

std::u16string g_company;
std::u16string g_language;

void logCall(const char16_t* call, const std::u16string& arguments)
{
    dzt::sys::debugOutput(std::u16string(DZT_SIBLING_NAME) + u": " + call + u"(" + arguments + u")");
}

std::u16string textOrNull(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"null");
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void setRegCompany(const char16_t* company)
{
    g_company = company ? company : u"";
    logCall(u"setRegCompany", textOrNull(company));
}

__attribute__((visibility("default"))) void initLanguage(std::int32_t mode, const char16_t* code)
{
    if (mode != 1 && code && *code)
        g_language = code;
    logCall(u"initLanguage", dzt::fromUtf8(std::to_string(mode)) + u", " + textOrNull(code));
}

__attribute__((visibility("default"))) void changeLanguage(const char16_t* code)
{
    if (code && *code)
        g_language = code;
    logCall(u"changeLanguage", textOrNull(code));
}

} // extern "C"
