// Documents for CUPS queues: a PDF in a private temporary file, handed to
// the scheduler through libcups with the job's options.
#include "platform/printer/CupsQueues.h"
#include "platform/printer/Delivery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace printer {

namespace {

    constexpr int ConnectTimeoutMs = 1000;

    std::string temporaryDirectory()
    {
        const char* tmp = std::getenv("TMPDIR");
        return tmp && *tmp ? tmp : "/tmp";
    }

    // A page without a media name is described by its size in millimetres, always as portrait, so
    // the swap made for landscape is undone for the sides and their resolutions alike. 1800 x 2700
    // pixels at 300 dpi give "custom_152.4x228.6mm", in either orientation.
    std::string mediaOf(const PageSetup& page)
    {
        if (!page.mediaName.empty())
            return page.mediaName;
        const int portraitWidth = page.landscape ? page.height : page.width;
        const int portraitHeight = page.landscape ? page.width : page.height;
        const int widthDpi = page.landscape ? page.dpiY : page.dpiX, heightDpi = page.landscape ? page.dpiX : page.dpiY;
        char name[64];
        std::snprintf(name, sizeof name, "custom_%.1fx%.1fmm", portraitWidth * 25.4 / widthDpi,
            portraitHeight * 25.4 / heightDpi);
        return name;
    }

    class CupsDelivery final : public Delivery {
    public:
        CupsDelivery(std::string queue, const PageSetup& page)
            : m_queue(std::move(queue))
            , m_page(page)
        {
        }
        ~CupsDelivery() override { discard(); }

        int begin(const std::string& title, std::string& error) override
        {
            m_title = title;
            std::string pattern = temporaryDirectory() + "/orven-print-XXXXXX";
            // mkostemp writes the final name over the X's in `pattern`, which is why m_file is set
            // only afterwards. When it fails m_file stays empty and discard() has nothing to
            // remove.
            m_fd = mkostemp(pattern.data(), O_CLOEXEC);
            if (m_fd < 0) {
                error = "一時ファイルを作れません (" + std::string(std::strerror(errno)) + ")";
                return -1;
            }
            m_file = pattern;
            return m_fd;
        }

        bool deliver(PrintedDocument& record, std::string& error) override
        {
            // The descriptor is given up even when close() fails, so discard() cannot close it a
            // second time. An error here can be a late write failure, and the document is not
            // sent.
            if (close(std::exchange(m_fd, -1)) != 0) {
                error = "一時ファイルを書き終えられません (" + std::string(std::strerror(errno)) + ")";
                return false;
            }
            cups_option_t* options = nullptr;
            int count = 0;
            // Adding an option may move the array, so both the count and the pointer are carried
            // from call to call, and freed together.
            count = cupsAddOption("copies", std::to_string(m_page.copies).c_str(), count, &options);
            count = cupsAddOption("orientation-requested", m_page.landscape ? "4" : "3", count, &options);
            count = cupsAddOption("media", mediaOf(m_page).c_str(), count, &options);
            const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_file.c_str(), m_title.c_str(), count,
                options);
            cupsFreeOptions(count, options);
            // cupsPrintFile2 has sent the file by the time it returns, so the temporary copy goes
            // whether or not the job was accepted. Job 0 means it was refused.
            discard();
            if (job == 0) {
                error = "キュー " + m_queue + " が印刷を受け付けません (" + cupsLastErrorString() + ")";
                return false;
            }
            record.job = job;
            return true;
        }

        // Both members are reset as they are used, so calling this again, as the destructor does
        // after deliver(), does nothing.
        void discard() override
        {
            if (m_fd >= 0)
                close(std::exchange(m_fd, -1));
            if (!m_file.empty())
                unlink(std::exchange(m_file, std::string()).c_str());
        }

        // The "copies" option already asks the scheduler for them; a document that held every copy
        // as well would multiply the count.
        CopyMaking copyMaking() const override { return CopyMaking::ByReceiver; }

    private:
        std::string m_queue;
        PageSetup m_page;
        std::string m_title;
        std::string m_file;
        int m_fd = -1;
    };

}

std::unique_ptr<Delivery> cupsDelivery(std::string queue, const PageSetup& page)
{
    return std::make_unique<CupsDelivery>(std::move(queue), page);
}

std::vector<std::string> cupsQueueNames()
{
    http_t* http = httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectTimeoutMs, nullptr);
    if (!http)
        return {};
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // An instance is a saved set of options for a queue, not a queue of its own, so only
        // entries without one are listed.
        if (!dests[i].instance)
            names.push_back(dests[i].name);
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    std::sort(names.begin(), names.end());
    // unique() drops only neighbouring duplicates and relies on the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void forgetCupsServer()
{
    // libcups keeps the server name per thread, so this resets it for the calling thread alone.
    cupsSetServer(nullptr);
}

}
