// The memory of a large project the main window lets go: closed with New,
// replaced by another project, or refused as no project. Nothing sized by
// its texts may stay held (their saved bytes, the list's rows, the
// document's room for them), read from what the allocator has handed out;
// and the process gives the freed memory back to the system rather than
// keeping it, read from the resident size the system counts, with a
// generous bound.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "../animation/project_test_support.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "ui/menu.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;
namespace fs = std::filesystem;

namespace {

// The resident size of this process in bytes, as the system counts it; -1
// when it cannot be read.
std::int64_t Resident()
{
    std::ifstream statm("/proc/self/statm");
    std::string line;
    if (!std::getline(statm, line))
        return -1;
    // "size resident shared ...", in pages.
    const char* const end = line.data() + line.size();
    std::int64_t size = 0, resident = 0;
    auto got = std::from_chars(line.data(), end, size);
    if (got.ec != std::errc() || got.ptr == end)
        return -1;
    got = std::from_chars(got.ptr + 1, end, resident);
    if (got.ec != std::errc())
        return -1;
    return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

// The bytes the allocator has handed out and not had back, in every arena:
// what the process still holds, whether the system counts its pages or not.
std::int64_t InUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

constexpr std::int64_t kMiB = 1024 * 1024;

// Many texts in a file, inside a "quillet" element (a project) or inside
// another one (an XML file that is no project).
std::string ManyTexts(const char* outer, int count)
{
    std::string xml = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<" + std::string(outer)
        + " version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
          "<text_data width=\"550\" height=\"400\" fps=\"12\" >\n<text_items>\n";
    for (int i = 0; i < count; ++i)
        xml += "<text_item txt=\"Forty letters of text in a row, number " + std::to_string(i)
            + "\" fnt_name=\"DejaVu Sans\" font_size=\"24\" color=\"0\" alpha=\"255\" x=\"20\" y=\"180\" "
              "duration=\"1000\" >\n<text_fx name=\"[None]\" >\n<text_fx name=\"[None]\" />\n</text_fx>\n"
              "</text_item>\n";
    xml += "</text_items>\n</text_data>\n</" + std::string(outer) + ">\n</xml>\n";
    return xml;
}

class ProjectMemoryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(LoadMenuBar());
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        qltest::WriteAll(large, ManyTexts("quillet", kTexts));
        qltest::WriteAll(small, ManyTexts("quillet", 1));
        qltest::WriteAll(other, ManyTexts("other", kTexts));
    }
    void TearDown() override
    {
        main.reset();
        AppTest::TearDown();
    }

    // The file's path as the application takes it.
    static Path At(const fs::path& file) { return Path(Utf8ToWide(file.string())); }

    static constexpr int kTexts = 40000;
    std::unique_ptr<MainWindow> main;
    // Names beyond ASCII, as a user's may be.
    const fs::path large = scratch / "große Sammlung.qlt";
    const fs::path small = scratch / "kleine Sammlung.qlt";
    const fs::path other = scratch / "keine Sammlung.xml";
};

TEST_F(ProjectMemoryTest, ALargeProjectLetGoLeavesItsMemoryToTheSystem)
{
    struct Case {
        const char* what;
        // Lets the large project go; returns the resident size while it was
        // still held.
        std::function<std::int64_t()> let_go;
    } cases[] = {
        {"refused as no project",
            [&] {
                // The alert is up while the file's tree is still read.
                std::int64_t held = -1;
                Headless().Script([&] {
                    held = Resident();
                    ClickControl(FrontButton(L"OK"));
                });
                EXPECT_FALSE(main->OpenProject(At(other)));
                EXPECT_EQ(Headless().Pending(), 0u);
                return held;
            }},
        {"closed with New",
            [&] {
                EXPECT_TRUE(main->OpenProject(At(large)));
                EXPECT_EQ(main->GetDocument().ItemCount(), kTexts);
                const std::int64_t held = Resident();
                EXPECT_TRUE(main->New());
                EXPECT_EQ(main->GetDocument().ItemCount(), 0);
                return held;
            }},
        {"replaced by a small project",
            [&] {
                EXPECT_TRUE(main->OpenProject(At(large)));
                const std::int64_t held = Resident();
                EXPECT_TRUE(main->OpenProject(At(small)));
                EXPECT_EQ(main->GetDocument().ItemCount(), 1);
                return held;
            }},
    };
    // The window with nothing read yet: each case is held to this, so that
    // memory one case kept cannot hide what the next one keeps.
    ASSERT_TRUE(main->New());
    const std::int64_t before = Resident();
    const std::int64_t in_use_before = InUse();
    ASSERT_GT(before, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t held = c.let_go();
        const std::int64_t after = Resident();
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's allocator keeps freed memory in quarantine, out
        // of the system allocator's hands: the sizes say nothing here.
        (void)held;
        (void)after;
        (void)in_use_before;
#else
        // Anything kept for each text costs at least a pointer: less than
        // half of that per text leaves room only for what does not grow
        // with the project.
        EXPECT_LT(InUse() - in_use_before, std::int64_t(kTexts) * 4)
            << "held by the allocator before " << in_use_before << " bytes, now " << InUse();
        // The file took tens of megabytes; at most a quarter of that may
        // stay, which a few megabytes of caches made on the way fit into.
        ASSERT_GT(held - before, 16 * kMiB);
        EXPECT_LT(after - before, (held - before) / 4)
            << "before " << before / kMiB << " MiB, held " << held / kMiB << " MiB, after " << after / kMiB << " MiB";
#endif
    }
}

} // namespace
