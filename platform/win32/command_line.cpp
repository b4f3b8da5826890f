/*
 * Turns the saver's argument text into a HostCommand without calling Windows. ParseHostCommand
 * skips the leaders, takes one letter and passes what follows directly to ParseWindowHandle;
 * nothing after the digits is looked at.
 */
#include "platform/win32/command_line.h"

namespace gw {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipLeaders(const char* text) {
    while (*text && (IsBlank(*text) || *text == '-' || *text == '/')) ++text;
    return text;
}

char LowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The handle after a mode letter: blanks or a colon may separate them ("/p 1234", "/p:1234").
// Digits that would overflow 64 bits name no window.
uint64_t ParseWindowHandle(const char* text) {
    while (*text && (IsBlank(*text) || *text == ':')) ++text;
    uint64_t value = 0;
    bool any = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        uint64_t digit = static_cast<uint64_t>(*text - '0');
        // True exactly when value * 10 + digit would pass UINT64_MAX; tested beforehand because
        // unsigned arithmetic wraps silently.
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
        any = true;
    }
    return any ? value : 0;
}

}  // namespace

HostCommand ParseHostCommand(const char* arguments) {
    if (!arguments) return {HostMode::Configure, 0, false};
    const char* text = SkipLeaders(arguments);
    if (!*text) return {HostMode::Configure, 0, false};
    const char letter = LowerLetter(*text);
    // Only blanks or colons may stand before the digits: "/p:1234" gives 1234, but "/preview 1234"
    // stops at 'r', gives 0 and ends as Invalid.
    const uint64_t window = ParseWindowHandle(text + 1);
    switch (letter) {
    case 's': return {HostMode::FullScreen, 0, false};
    case 'p':
    case 'l': return {window ? HostMode::Preview : HostMode::Invalid, window, false};
    case 'c': return {HostMode::Configure, window, window == 0};
    case 'a': return {HostMode::ChangePassword, window, false};
    default: return {HostMode::Invalid, 0, false};
    }
}

}  // namespace gw
