/*
 * Reads a decimal int from the front of UTF-16 text: numberStart finds the sign and where the
 * digits begin, and leadingInt adds up digits from there until the first other character.
 */
#include "platform/core/NumberText.h"

#include <climits>

namespace dzt {

std::size_t numberStart(std::u16string_view s, bool& negative)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r')))
        ++i;
    negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    return i;
}

int leadingInt(std::u16string_view s)
{
    bool negative = false;
    long long v = 0;
    for (std::size_t i = numberStart(s, negative); i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + (s[i] - u'0');
        // One past INT_MAX is far enough to clamp either sign.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    // v is at most 2147483648 here, so -v still fits: "-9999999999" gives INT_MIN.
    if (negative)
        return static_cast<int>(-v);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

} // namespace dzt
