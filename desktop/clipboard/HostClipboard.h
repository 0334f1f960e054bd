// The host's clipboard, fed from the session's: while a windowed session
// runs, the CF_DIB on the session's clipboard is offered to the programs of
// the host's desktop. On X11 our helper orven-clipboard, installed beside
// `orven`, offers it as an image/png and an image/bmp; without it (or where
// it cannot reach the display) xclip offers the image/png alone, and on
// Wayland wl-copy does. Each is started with an argument vector and fed on
// its standard input; the session ends it when the session's clipboard
// changes again and when the session ends.
#pragma once

#include "desktop/SessionOptions.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

class HostClipboard {
public:
    // None when the environment names no display to offer it on.
    static std::unique_ptr<HostClipboard> forEnvironment(const EnvironmentLookup& environment, std::ostream& err);
    ~HostClipboard();
    HostClipboard(const HostClipboard&) = delete;
    HostClipboard& operator=(const HostClipboard&) = delete;

    // Offers the session's CF_DIB now, or withdraws the offer when the
    // session's clipboard holds none.
    void update();
    // Called between the session's rounds: hears whether the helper took
    // the offer, and falls back to the tool when it could not; reaps a
    // server that has ended.
    void tend();

private:
    HostClipboard(std::string helper, std::string toolName, std::vector<std::string> command, std::ostream& err);
    bool offerThroughHelper(const std::vector<uint8_t>& png, const std::vector<uint8_t>& bitmapFile);
    void helperFailed();
    void offerThroughTool(const std::vector<uint8_t>& png);
    void stopWaitingForHelper();
    void withdraw();

    std::string m_helper; // empty on Wayland and when it is not installed
    std::string m_toolName;
    std::vector<std::string> m_command; // empty when the tool is not installed
    std::ostream& m_err;
    pid_t m_server = -1;
    bool m_toldMissing = false;
    bool m_toldHelperFailed = false;
    // While the helper has not yet said that it holds the selection: the
    // socket it answers on, when to give up on it, and the PNG for the tool.
    int m_helperAnswer = -1;
    std::chrono::steady_clock::time_point m_helperDeadline;
    std::vector<uint8_t> m_pendingPng;
};

}
