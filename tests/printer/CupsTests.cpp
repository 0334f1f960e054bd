// CUPS queues through a scheduler of the test's own: Debian's cupsd on a
// private configuration, port and spool folders, with one queue whose
// device is a file (its filter copies the document through) and one that
// accepts no jobs. Skipped where no such scheduler can start.
#include "desktop/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/printer/PrintedDocuments.h"
#include "platform/printer/Printers.h"
#include "platform/user/User.h"
#include "tests/printer/PdfTools.h"
#include "tests/printer/PrinterTestSupport.h"
#include "tests/support/SessionHelpers.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The scheduler is started with this process's own environment, which posix_spawn has to be given
// explicitly.
extern char** environ;

namespace printertest {
namespace {

    namespace fs = std::filesystem;

    constexpr const char* Scheduler = "/usr/sbin/cupsd";

    int freePort()
    {
        // Binding to port 0 makes the system choose an unused port, which getsockname then
        // reports. The probe must be closed before cupsd can listen on the same port. If either
        // call fails, the result is 0.
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(probe);
        return port;
    }

    bool answers(int port)
    {
        int client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A connection succeeds only once something listens on the port, so this serves as the
        // sign that the scheduler is up. Nothing is sent.
        const bool connected = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(client);
        return connected;
    }

    void write(const fs::path& file, const std::string& text)
    {
        std::ofstream(file) << text;
    }

    std::string readAll(const fs::path& file)
    {
        // A file that is not there gives an empty string, so this can be used in failure messages
        // without a check first.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The cupsFilter line sends PDF documents through orven-copy, so the name must match the
    // filter file that PrivateScheduler installs. Both A4 and Letter are offered because the tests
    // ask for each of them.
    const char* PrinterDescription = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ORVTEST.PPD"
*Manufacturer: "ORVEN"
*Product: "(ORVEN test printer)"
*ModelName: "ORVEN test printer"
*ShortNickName: "ORVEN test printer"
*NickName: "ORVEN test printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 orven-copy"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)ppd";

    // cupsd in the foreground on its own files, ended with the test.
    class PrivateScheduler {
    public:
        // Lays out all folders, links and configuration first and starts cupsd last, since it
        // reads them as it starts. A missing program or a failed start is not thrown but left as
        // text in m_problem, and an empty text means the scheduler answers.
        explicit PrivateScheduler(const fs::path& root)
            : m_root(root)
        {
            if (access(Scheduler, X_OK) != 0) {
                m_problem = std::string(Scheduler) + " is not installed (Debian's cups-daemon)";
                return;
            }
            m_port = freePort();
            for (const char* folder : { "spool", "cache", "state", "log", "ppd", "bin/filter" })
                fs::create_directories(root / folder);
            fs::create_directories(root / "out");
            // An explicit chmod is needed because the umask may take rights away from a folder as
            // it is created.
            chmod((root / "out").c_str(), 0777); // the filter runs as the scheduler's own user
            // ServerBin below points at this bin folder, so cupsd looks there for all its helper
            // programs. Backends and daemons are linked from the installed CUPS, while the filter
            // folder is real and holds the test's own filter.
            fs::create_directory_symlink("/usr/lib/cups/backend", root / "bin/backend");
            fs::create_directory_symlink("/usr/lib/cups/daemon", root / "bin/daemon");
            fs::copy_file(ORVEN_CUPS_COPY_FILTER, root / "bin/filter/orven-copy");
            chmod((root / "bin/filter/orven-copy").c_str(), 0755);
            // CUPS finds a queue's description by the queue's name, so each queue in printers.conf
            // needs a file called after it here.
            write(root / "ppd/orventest.ppd", PrinterDescription);
            write(root / "ppd/refusing.ppd", PrinterDescription);
            // The first queue's device is a plain file that the test can read back. The second has
            // the same description but accepts no jobs, which gives the refused case.
            write(root / "printers.conf",
                "<Printer orventest>\nDeviceURI file://" + (root / "out/job.pdf").string()
                    + "\nState Idle\nAccepting Yes\nShared No\n</Printer>\n"
                      "<Printer refusing>\nDeviceURI file:///dev/null\nState Idle\nAccepting No\nShared No\n</Printer>\n");
            // The scheduler listens on the loopback address alone and asks for no login, so the
            // test can send jobs as whatever user runs it.
            write(root / "cupsd.conf",
                "Listen 127.0.0.1:" + std::to_string(m_port)
                    + "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
            const std::string r = root.string();
            // FileDevice must be on for cupsd to accept the file: devices of both queues. The
            // remaining entries keep spool, cache, state and logs under the test's own folder,
            // apart from those of an installed scheduler; only DataDir is shared.
            write(root / "cups-files.conf",
                "FileDevice Yes\nServerRoot " + r + "\nServerBin " + r + "/bin\nRequestRoot " + r + "/spool\nCacheDir "
                    + r + "/cache\nStateDir " + r + "/state\nTempDir " + r + "/spool\nAccessLog " + r
                    + "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r
                    + "/log/page_log\nDataDir /usr/share/cups\n");
            start();
        }
        ~PrivateScheduler()
        {
            // An id of -1 means there is no child to end, and it must not reach kill, where -1
            // addresses every process the user may signal. Waiting after the signal makes sure
            // cupsd has gone before its folders are removed.
            if (m_pid > 0) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
            }
        }

        const std::string& problem() const { return m_problem; }
        int port() const { return m_port; }

    private:
        void start()
        {
            // Both strings have to outlive the argument list, which only holds pointers into them.
            const std::string config = (m_root / "cupsd.conf").string(), files = (m_root / "cups-files.conf").string();
            // With -f cupsd stays in the foreground, so the id from posix_spawn is that of the
            // scheduler itself and can be used to watch and end it. The list closes with a null
            // pointer, as posix_spawn requires.
            std::vector<char*> argv { const_cast<char*>(Scheduler), const_cast<char*>("-f"), const_cast<char*>("-c"),
                const_cast<char*>(config.c_str()), const_cast<char*>("-s"), const_cast<char*>(files.c_str()), nullptr };
            if (posix_spawn(&m_pid, Scheduler, nullptr, nullptr, argv.data(), environ) != 0) {
                m_pid = -1;
                m_problem = "cupsd cannot be started";
                return;
            }
            // Tries up to 100 times with 50 ms between them, about five seconds, and returns as
            // soon as the port answers.
            for (int tries = 0; tries < 100; ++tries) {
                if (answers(m_port))
                    return;
                // WNOHANG asks without waiting whether cupsd has already ended. Its id has then
                // been collected and may be given to another process, so it is cleared before the
                // destructor could signal it.
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                    m_pid = -1;
                    m_problem = "cupsd ended at once: " + readAll(m_root / "log/error_log");
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // The process is still running here, so m_pid is kept and the destructor ends it.
            m_problem = "cupsd does not answer on its port";
        }

        fs::path m_root;
        int m_port = 0;
        pid_t m_pid = -1;
        std::string m_problem;
    };

    // Gives each test a scheduler and a desktop of its own. The scheduler comes first because its
    // port is needed for CUPS_SERVER, which has to be set before the desktop starts and libcups
    // may look for its server.
    class CupsQueue : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_root = freshFolder("cups");
            m_scheduler = std::make_unique<PrivateScheduler>(m_root);
            if (!m_scheduler->problem().empty())
                GTEST_SKIP() << "no private CUPS scheduler: " << m_scheduler->problem();
            // Read by libcups the first time it looks for its server.
            setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(m_scheduler->port())).c_str(), 1);
            std::string error;
            ASSERT_TRUE(desktop::startDesktop({ 640, 480, 24, {}, (m_root / "spool-files").string(), true }, error));
            // Set only after the desktop has started. TearDown also runs when SetUp was skipped or
            // failed, and must not end a desktop that never began.
            m_started = true;
        }
        void TearDown() override
        {
            // Taken down in the reverse order of the start: the desktop while its scheduler still
            // answers, then cupsd, and last the folder that cupsd writes to.
            if (m_started)
                desktop::endDesktop();
            m_scheduler.reset();
            fs::remove_all(m_root);
        }

        // A one-page document with a black square, sent to `queue`.
        int print(const char* queue, const DEVMODE& mode)
        {
            HDC dc = CreateDC(nullptr, queue, nullptr, &mode);
            EXPECT_TRUE(dc) << queue;
            DOCINFO info { 10, "CUPS test", nullptr };
            StartDoc(dc, &info);
            StartPage(dc);
            PatBlt(dc, 100, 100, 200, 200, BLACKNESS);
            EndPage(dc);
            // The result of EndDoc is what the tests judge: above 0 for a job that was sent,
            // SP_ERROR for one that was refused. It is kept in a variable so that the device
            // context can be deleted before returning.
            const int ended = EndDoc(dc);
            DeleteDC(dc);
            return ended;
        }

        fs::path m_root;
        std::unique_ptr<PrivateScheduler> m_scheduler;
        bool m_started = false;
    };

    TEST_F(CupsQueue, QueuesFollowTheFilePrinterAndGetTheJobWithItsOptions)
    {
        std::vector<std::string> names;
        for (const printer::PrinterSpec& spec : printer::availablePrinters())
            names.push_back(spec.name);
        // The built-in PDF printer comes first, then the queues. The queue that accepts no jobs is
        // listed too.
        EXPECT_EQ(names, (std::vector<std::string> { "PDF", "orventest", "refusing" }));

        // Landscape, Letter and two copies each differ from the description's default or the usual
        // single upright copy, so an option that got lost on the way would be noticed.
        DEVMODE mode = devModeFor("orventest", DMORIENT_LANDSCAPE, DMPAPER_LETTER, 2);
        ASSERT_GT(print("orventest", mode), 0);
        const auto& printed = printer::printedDocuments();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].printer, "orventest");
        // A document sent to a queue has a job number and no file of its own.
        EXPECT_FALSE(printed[0].file);
        ASSERT_TRUE(printed[0].job);
        EXPECT_GT(*printed[0].job, 0);
        EXPECT_EQ(printed[0].pages, 1) << "the queue makes the copies";

        // The filter writes its notes beside the device's file, job.pdf, which places them in
        // "out".
        const fs::path notes = m_root / "out/job-options.txt";
        // The job is run by the scheduler's own processes after EndDoc has returned, so the test
        // waits for the notes, up to 200 times 50 ms or about ten seconds. The filter flushes the
        // document before it opens them.
        for (int tries = 0; tries < 200 && !fs::exists(notes); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(notes)) << readAll(m_root / "log/error_log");
        const std::string options = readAll(notes);
        EXPECT_NE(options.find("copies=2\n"), std::string::npos) << options;
        // In IPP the value 4 stands for landscape.
        EXPECT_NE(options.find("orientation-requested=4"), std::string::npos) << options;
        EXPECT_NE(options.find("media=na_letter_8.5x11in"), std::string::npos) << options;
        EXPECT_EQ(readAll(m_root / "out/job.pdf").substr(0, 5), "%PDF-");
        auto info = pdfInfo((m_root / "out/job.pdf").string());
        // One page although two copies were asked for: the copies travel as a job option and are
        // not repeated in the document.
        EXPECT_EQ(info["Pages"], "1");
        // Letter is 612 by 792 points upright, so landscape turns it into 792 by 612.
        EXPECT_EQ(info["Page size"].substr(0, 13), "792 x 612 pts");
    }

    TEST_F(CupsQueue, AQueueThatRefusesTheJobIsReportedInAMessageBox)
    {
        DEVMODE mode = devModeFor("refusing", DMORIENT_PORTRAIT, DMPAPER_A4, 1);
        std::string caption;
        int ended = 0;
        // The message box holds up print until it is answered, so the answer has to come from a
        // step that runs while print is still under way. The step reads the caption first, because
        // Return closes the box.
        testsupport::runWithIdleSteps([&] { ended = print("refusing", mode); },
            { [&] {
                char text[64] = {};
                GetWindowText(GetActiveWindow(), text, sizeof text);
                caption = text;
                testsupport::injectKeyStroke(VK_RETURN);
            } },
            "the print manager's message box");
        // The refusal reaches the caller as the result of EndDoc, and the failed job is not
        // entered among the printed documents.
        EXPECT_EQ(ended, SP_ERROR);
        EXPECT_EQ(caption, "印刷マネージャ");
        EXPECT_TRUE(printer::printedDocuments().empty());
    }

}
}
