// The strip's save at 1920 x 1080 with twenty windows open, at 24 and at
// 8 bits: ORVEN's capture of the whole screen and the writing of its
// bitmap file (the dialog aside), against a reference that converts the
// screen's own bits into the same rows with a plain loop and writes the
// same bytes with one fwrite. Checked once: both files hold the same
// bytes. Reported beside it: ImageMagick's convert writing a BMP of the
// same picture, as a whole process (its CPU time as a child), over ours.
#include "bench/ink/InkSession.h"
#include "bench/support/CpuRatio.h"
#include "capture/BitmapFile.h"
#include "capture/CaptureGlobals.h"
#include "frame/MainFrame.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The frame lets the program's tests reach its operations through this
// friend; the benchmark calls the capture the same way.
class MainFrameProbe {
public:
    static HGLOBAL captureScreen(CMainFrame& frame) { return frame.CaptureScreen(); }
};

using namespace inkbench;
using benchsupport::CpuRatio;
namespace fs = std::filesystem;

namespace {

constexpr int kRepetitions = 5;

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The screen's own bits, copied once: what a plain conversion starts from.
struct ScreenBits {
    std::vector<uint8_t> bits; // top row first, `widthBytes` a row
    int widthBytes = 0;
    int bitsPixel = 0;
    std::vector<RGBQUAD> colorTable;
};

ScreenBits readScreenBits()
{
    ScreenBits screen;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, kScreenWidth, kScreenHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, kScreenWidth, kScreenHeight, display, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAP info {};
    GetObject(bitmap, sizeof info, &info);
    screen.widthBytes = info.bmWidthBytes;
    screen.bitsPixel = info.bmBitsPixel;
    screen.bits.resize(size_t(info.bmWidthBytes) * kScreenHeight);
    GetBitmapBits(bitmap, LONG(screen.bits.size()), screen.bits.data());
    if (info.bmBitsPixel == 8) {
        PALETTEENTRY entries[256] {};
        GetSystemPaletteEntries(display, 0, 256, entries);
        for (const PALETTEENTRY& e : entries)
            screen.colorTable.push_back({ e.peBlue, e.peGreen, e.peRed, 0 });
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(display);
    return screen;
}

// The reference: headers, colour table and rows bottom up in one buffer,
// converted by a plain loop, and one fwrite of it.
void referenceSave(const ScreenBits& screen, std::vector<uint8_t>& file, const fs::path& path)
{
    int bitCount = screen.bitsPixel == 8 ? 8 : 24;
    size_t stride = size_t((bitCount * kScreenWidth + 31) / 32 * 4);
    size_t table = screen.colorTable.size() * 4;
    size_t offset = 14 + 40 + table;
    file.resize(offset + stride * kScreenHeight);
    BITMAPFILEHEADER fileHeader { 0x4D42, DWORD(file.size()), 0, 0, DWORD(offset) };
    BITMAPINFOHEADER header {};
    header.biSize = 40;
    header.biWidth = kScreenWidth;
    header.biHeight = kScreenHeight;
    header.biPlanes = 1;
    header.biBitCount = WORD(bitCount);
    header.biSizeImage = DWORD(stride * kScreenHeight);
    std::memcpy(file.data(), &fileHeader, 14);
    std::memcpy(file.data() + 14, &header, 40);
    if (table)
        std::memcpy(file.data() + 54, screen.colorTable.data(), table);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* source = screen.bits.data() + size_t(kScreenHeight - 1 - y) * screen.widthBytes;
        uint8_t* row = file.data() + offset + size_t(y) * stride;
        if (bitCount == 8) {
            for (int x = 0; x < kScreenWidth; ++x)
                row[x] = source[x];
        } else {
            int bytes = screen.bitsPixel / 8;
            for (int x = 0; x < kScreenWidth; ++x) {
                row[3 * x] = source[bytes * x];
                row[3 * x + 1] = source[bytes * x + 1];
                row[3 * x + 2] = source[bytes * x + 2];
            }
        }
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
}

bool oursSave(CMainFrame& frame, const fs::path& path)
{
    HGLOBAL hDIB = MainFrameProbe::captureScreen(frame);
    if (!hDIB)
        return false;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIB));
    DWORD headerBytes = header->biSize + g_dwColorTableSize;
    GlobalUnlock(hDIB);
    BitmapFileResult result = WriteBitmapFile(path.c_str(), &frame, hDIB, g_dwDIBSize, headerBytes);
    GlobalFree(hDIB);
    return result == BitmapFileResult::Saved;
}

int64_t childrenCpuNs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ns = [](const timeval& t) { return int64_t(t.tv_sec) * 1'000'000'000 + int64_t(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// convert IN -type T BMP3:OUT as a process of its own; its CPU time.
int64_t convertCpuNs(const fs::path& in, const fs::path& out, bool palette)
{
    std::string input = in.string(), output = "BMP3:" + out.string();
    std::string typeOption = "-type", type = palette ? "Palette" : "TrueColor";
    char program[] = "/usr/bin/convert";
    char* argv[] = { program, input.data(), typeOption.data(), type.data(), output.data(), nullptr };
    int64_t before = childrenCpuNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return childrenCpuNs() - before;
}

// The picture as a PPM file, for convert to read.
void writePpm(const std::vector<uint8_t>& bmp, const fs::path& path)
{
    BITMAPINFOHEADER header;
    std::memcpy(&header, bmp.data() + 14, 40);
    uint32_t offset;
    std::memcpy(&offset, bmp.data() + 10, 4);
    size_t stride = size_t((header.biBitCount * kScreenWidth + 31) / 32 * 4);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kScreenWidth << " " << kScreenHeight << "\n255\n";
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        const uint8_t* row = bmp.data() + offset + size_t(y) * stride;
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint8_t* bgr = header.biBitCount == 8 ? bmp.data() + 54 + 4 * row[x] : row + 3 * x;
            out.put(char(bgr[2])).put(char(bgr[1])).put(char(bgr[0]));
        }
    }
}

void SaveAgainstPlainWrite(benchmark::State& state)
{
    const int depth = int(state.range(0));
    fs::path dir = fs::temp_directory_path() / ("orven-savebench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    CpuRatio ratio;
    int64_t convertNs = 0;
    int converts = 0;
    std::string fault = "the save was not checked";
    InkSession session({}, depth);
    bool ran = session.run([&](HWND hWnd) {
        auto* frame = dynamic_cast<CMainFrame*>(AfxFindAttachedWindow(hWnd));
        if (!frame)
            return;
        // The screen as ORVEN's snapshot takes it: without the strip.
        ::ShowWindow(hWnd, SW_HIDE);
        ScreenBits screen = readScreenBits();
        ::ShowWindow(hWnd, SW_SHOWNA);
        std::vector<uint8_t> reference;
        referenceSave(screen, reference, dir / "reference.bmp");
        if (!oursSave(*frame, dir / "ours.bmp"))
            fault = "ORVEN did not save the screen";
        else if (std::vector<uint8_t> ours = fileBytes(dir / "ours.bmp");
                 ours != reference || fileBytes(dir / "reference.bmp") != reference) {
            size_t at = 0;
            while (at < ours.size() && at < reference.size() && ours[at] == reference[at])
                ++at;
            fault = "ORVEN's file and the reference's differ from byte " + std::to_string(at);
        } else
            fault.clear();
        if (!fault.empty())
            return;
        writePpm(reference, dir / "screen.ppm");
        for (auto _ : state) {
            ratio.timeOurs([&] { benchmark::DoNotOptimize(oursSave(*frame, dir / "ours.bmp")); });
            ratio.timeReference([&] { referenceSave(screen, reference, dir / "reference.bmp"); });
            if (converts < 3) {
                int64_t ns = convertCpuNs(dir / "screen.ppm", dir / "convert.bmp", depth == 8);
                if (ns > 0) {
                    convertNs += ns;
                    ++converts;
                }
            }
        }
    });
    if (!ran)
        state.SkipWithError(session.error().c_str());
    else if (!fault.empty())
        state.SkipWithError(fault.c_str());
    ratio.reportPerTurn(state, 1);
    if (converts > 0 && state.iterations() > 0) {
        double convertPerSave = double(convertNs) / converts;
        state.counters["convert_ns"] = convertPerSave;
        state.counters["convert_over_ours"] = convertPerSave / state.counters["ours_ns"].value;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(SaveAgainstPlainWrite)->Arg(24)->Arg(8)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
