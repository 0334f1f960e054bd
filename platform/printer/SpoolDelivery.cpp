// Documents of the file printers: PDF files in the spool directory.
#include "platform/printer/Delivery.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace printer {

namespace {

    // A title as one file name: no folders, no hidden name, nothing unprintable.
    std::string fileStem(const std::string& title)
    {
        // Works on bytes, so those of multibyte characters pass unchanged. Slashes are replaced
        // before leading dots are removed: "../a" becomes ".._a" and then "_a".
        std::string stem;
        for (unsigned char c : title)
            stem += (c < 0x20 || c == '/' || c == 0x7F) ? '_' : char(c);
        while (!stem.empty() && stem.front() == '.')
            stem.erase(stem.begin());
        // Leaves room for what is added: the partial name needs 8 bytes more, the longest final
        // one 9 ("-9999.pdf"), which stays below the usual limit of 255.
        if (stem.size() > 200)
            stem.resize(200);
        return stem.empty() ? std::string("document") : stem;
    }

    // Writes to a hidden partial file and gives it its visible name only when it is complete. The
    // calls go begin, then deliver or discard; after a failed deliver, discard still has to clean
    // up.
    class SpoolDelivery final : public Delivery {
    public:
        explicit SpoolDelivery(std::string directory)
            : m_directory(std::move(directory))
        {
        }
        ~SpoolDelivery() override { discard(); }

        int begin(const std::string& title, std::string& error) override
        {
            std::error_code failure;
            std::filesystem::create_directories(m_directory, failure);
            if (failure) {
                error = "保存先 " + m_directory + " を作れません (" + failure.message() + ")";
                return -1;
            }
            m_stem = fileStem(title);
            // The partial file lies in the spool directory itself, since a hard link cannot cross
            // file systems.
            std::string pattern = m_directory + "/." + m_stem + "-XXXXXX";
            m_fd = mkostemp(pattern.data(), O_CLOEXEC);
            if (m_fd < 0) {
                error = "保存先 " + m_directory + " に書き込めません (" + std::strerror(errno) + ")";
                return -1;
            }
            // Set only once the file exists, so that discard has nothing to remove after a failed
            // begin.
            m_partial = pattern;
            // A printed document is an ordinary file of the user's, not a private temporary one.
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(m_fd, 0666 & ~mask);
            return m_fd;
        }

        bool deliver(PrintedDocument& record, std::string& error) override
        {
            // The data is on disk before the document gets its name. If fsync fails, m_fd stays
            // set and discard closes it; close gives it up either way, so it is not closed twice.
            if (fsync(m_fd) != 0 || close(std::exchange(m_fd, -1)) != 0) {
                error = "文書を " + m_directory + " に書き終えられません (" + std::strerror(errno) + ")";
                return false;
            }
            // Tries "Letter.pdf", then "Letter-2.pdf" and so on up to "Letter-9999.pdf". Only a
            // taken name leads to the next; another error ends the search, and its errno goes into
            // the message.
            for (int number = 1; number < 10000; ++number) {
                std::string name = m_directory + "/" + m_stem
                    + (number == 1 ? std::string() : "-" + std::to_string(number)) + ".pdf";
                // A hard link takes the name only when nothing has it yet.
                if (link(m_partial.c_str(), name.c_str()) == 0) {
                    // Removes the partial name; the data stays under the new one. Emptying
                    // m_partial keeps a later discard from unlinking it again.
                    unlink(std::exchange(m_partial, std::string()).c_str());
                    record.file = name;
                    return true;
                }
                if (errno != EEXIST)
                    break;
            }
            error = "文書に " + m_directory + " で名前を付けられません (" + std::strerror(errno) + ")";
            return false;
        }

        // May be called at any time and repeatedly: what is closed or removed is forgotten at
        // once. A delivered document is not touched.
        void discard() override
        {
            if (m_fd >= 0)
                close(std::exchange(m_fd, -1));
            if (!m_partial.empty())
                unlink(std::exchange(m_partial, std::string()).c_str());
        }

        CopyMaking copyMaking() const override { return CopyMaking::InDocument; }

    private:
        std::string m_directory;
        std::string m_stem;
        std::string m_partial;
        int m_fd = -1;
    };

}

std::unique_ptr<Delivery> spoolDelivery(std::string directory)
{
    return std::make_unique<SpoolDelivery>(std::move(directory));
}

}
